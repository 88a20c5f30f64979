// SPDX-License-Identifier: GPL-2.0-or-later
#include "PanelFixture.h"

#include <QComboBox>
#include <QTest>

namespace {

constexpr int One = AnimatedTestGame::OneAnimation;
constexpr int ThreeAnims = AnimatedTestGame::ThreeAnimations;

// Tileset 1's animation: 4 tiles arranged 2 x 2, two steps; palettes 7 to 15 are its own.
class TileEditor : public PanelTest {
protected:
    static constexpr int PaletteNr = 9;
    static constexpr int Seed = 11; // AnimatedTestGame::PaletteSeed(One)

    // Every test starts with the one-animation tileset loaded and palette 9 shown.
    void SetUp() override
    {
        PanelTest::SetUp();
        Load(One);
        Frame()->Cbo_Palette->setCurrentIndex(PaletteNr);
    }
    // Picks tile 3, the bottom right one, in the preview.
    void PickLastTile()
    {
        Press("AnimImage", { 9, 9 });
        Release("AnimImage", { 9, 9 });
    }
    void ChooseColor(int n)
    {
        // The colour swatches are found by the names Shp_Color0 to Shp_Color15, and a click
        // chooses colour n.
        QTest::mouseClick(Frame()->findChild<QWidget*>(QStringLiteral("Shp_Color%1").arg(n)), Qt::LeftButton);
    }
    // Paints at screen pixel (x, y) of Img_Tile with one click.
    void Paint(int x, int y)
    {
        Press("Img_Tile", { x, y });
        Release("Img_Tile", { x, y });
    }
    QByteArray Edited() const
    {
        // The working copy is one 8 x 8 tile at four bits per pixel, which is 32 bytes.
        return QByteArray(reinterpret_cast<const char*>(window->EditedTile().data()), 32);
    }
    // Tile 3 begins at 3 x 32 = 96 in frame 0.
    QByteArray OriginalTile3() const { return game.oneAnimation[0].frames[0].mid(96, 32); }
    // The alpha byte is added so the value compares with QImage::pixel.
    QRgb Color(int n) const { return 0xFF000000u | FixtureRgb(PaletteNr, n, Seed); }
};

TEST_F(TileEditor, EditModeLocksWhatCouldChangeTheTileAndStopsPlayback)
{
    // These controls could change the step or the picture under the tile being edited.
    const char* const lockedInEditMode[]
        = { "SBar_AnimStep", "Cmd_PlayAnim", "Cmd_SaveImage", "Cmd_LoadImage" };
    Click("Cmd_PlayAnim");
    Check("Chk_Edit")->setChecked(true);
    // Turning edit mode on stops playback and resets the button's text.
    EXPECT_FALSE(Timer()->isActive());
    EXPECT_EQ(Text("Cmd_PlayAnim"), QStringLiteral("Play Anim"));
    for (const char* name : lockedInEditMode)
        EXPECT_FALSE(Enabled(name)) << name;
    EXPECT_FALSE(Frame()->Cbo_Palette->isEnabled());
    EXPECT_FALSE(Enabled("Spin_AnimationNumber"));
    EXPECT_TRUE(Enabled("Cmd_ReloadTile"));
    EXPECT_TRUE(Enabled("Cmd_SaveTile"));
    Snapshot(QStringLiteral("tile-editor-edit-mode"));

    Check("Chk_Edit")->setChecked(false);
    for (const char* name : lockedInEditMode)
        EXPECT_TRUE(Enabled(name)) << name;
    EXPECT_TRUE(Frame()->Cbo_Palette->isEnabled());
    EXPECT_FALSE(Enabled("Spin_AnimationNumber")) << "one animation: nothing to choose";
    EXPECT_FALSE(Enabled("Cmd_ReloadTile"));
    EXPECT_FALSE(Enabled("Cmd_SaveTile"));

    // With three animations the choice comes back after edit mode.
    Load(ThreeAnims);
    // Even with three animations, edit mode locks the animation choice.
    Check("Chk_Edit")->setChecked(true);
    EXPECT_FALSE(Enabled("Spin_AnimationNumber"));
    Check("Chk_Edit")->setChecked(false);
    EXPECT_TRUE(Enabled("Spin_AnimationNumber"));
}

TEST_F(TileEditor, PaintingChangesTheWorkingCopyOnlyUntilSaveTile)
{
    PickLastTile();
    ChooseColor(12);
    // Without edit mode the tile image does not paint.
    Paint(20, 1);
    Check("Chk_Edit")->setChecked(true);
    EXPECT_EQ(Edited(), OriginalTile3());

    QByteArray expected = OriginalTile3();
    // Each tile pixel covers 6 screen pixels, so x = 20 gives column 20 / 6 = 3. The byte is (0 x
    // 8 + 3) / 2 = 1, and colour 12 is the nibble 0xC.
    Paint(3 * 6 + 2, 1); // pixel (3, 0): high nibble of byte 1
    expected[1] = char((expected[1] & 0x0F) | 0xC0);
    EXPECT_EQ(Edited(), expected);
    // 47 / 6 = 7 gives pixel (7, 7). Its byte is (7 x 8 + 7) / 2 = 31, and the odd column means
    // the high nibble.
    Paint(47, 47); // pixel (7, 7)
    expected[31] = char((expected[31] & 0x0F) | 0xC0);
    // 48 / 6 = 8 is one past the last column.
    Paint(48, 10); // right of the image: nothing
    EXPECT_EQ(Edited(), expected);
    // A drag that leaves the image to the left still paints column 0.
    ChooseColor(5);
    // (6, 13) gives (1, 2): byte 8, high nibble. The drag to (-5, 13) keeps row 2 and clamps to
    // column 0, the low nibble of byte 8. Row 19 / 6 = 3 then reaches byte 12, low nibble.
    Press("Img_Tile", { 6, 13 }); // pixel (1, 2)
    Move("Img_Tile", { -5, 13 });
    Move("Img_Tile", { -1, 19 });
    Release("Img_Tile", { -1, 19 });
    expected[8] = char(0x55);
    expected[12] = char((expected[12] & 0xF0) | 0x05);
    EXPECT_EQ(Edited(), expected);

    const QImage shown = Picture("Img_Tile");
    // The tile image is read back at one pixel per tile pixel.
    EXPECT_EQ(shown.pixel(3, 0), Color(12));
    EXPECT_EQ(shown.pixel(7, 7), Color(12));
    EXPECT_EQ(shown.pixel(0, 3), Color(5));
    EXPECT_EQ(Picture("Img_Tile_Small"), shown);
    EXPECT_EQ(FrameOf(0, 0), game.oneAnimation[0].frames[0]) << "the frame waits for Save Tile";
    EXPECT_FALSE(Anim(0).ImagesChanged);
    Snapshot(QStringLiteral("tile-editor-painted"));

    // Reload Tile throws the painting away.
    Click("Cmd_ReloadTile");
    EXPECT_EQ(Edited(), OriginalTile3());
    // In the 2 x 2 frame, tile 3 lies at (8, 8).
    EXPECT_EQ(Picture("Img_Tile"),
        ExpectedFrame(game.oneAnimation[0].frames[0], 2, 2, PaletteNr, Seed).copy(8, 8, 8, 8));

    ChooseColor(12);
    // Screen x 18 is column 3 again, so the same byte 1 changes as before.
    Paint(3 * 6, 0);
    Click("Cmd_SaveTile");
    QByteArray frame = game.oneAnimation[0].frames[0];
    frame[96 + 1] = char((frame[96 + 1] & 0x0F) | 0xC0);
    EXPECT_EQ(FrameOf(0, 0), frame) << "only the bytes of tile 3";
    EXPECT_EQ(FrameOf(0, 1), game.oneAnimation[0].frames[1]);
    EXPECT_TRUE(Anim(0).ImagesChanged);
    // Save Tile ends edit mode and unlocks the step bar.
    EXPECT_FALSE(Check("Chk_Edit")->isChecked());
    EXPECT_TRUE(Enabled("SBar_AnimStep"));
    EXPECT_EQ(Picture("AnimImage"), ExpectedFrame(frame, 2, 2, PaletteNr, Seed));
    EXPECT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
}

// Apply could take the painted step away or redraw the tile under the
// painting; it waits until edit mode ends.
TEST_F(TileEditor, ApplyWaitsForTheEndOfEditMode)
{
    Control<QScrollBar>("SBar_AnimStep")->setValue(1);
    PickLastTile();
    Check("Chk_Edit")->setChecked(true);
    EXPECT_FALSE(Enabled("Cmd_Apply"));
    ChooseColor(12);
    Paint(3 * 6, 0);
    const QImage painted = Picture("Img_Tile");
    Control<QSpinBox>("Spin_AnimStep")->setValue(1);
    Click("Cmd_Apply");
    EXPECT_EQ(Picture("Img_Tile"), painted);
    EXPECT_EQ(Control<QScrollBar>("SBar_AnimStep")->value(), 1);

    Click("Cmd_SaveTile");
    QByteArray frame = game.oneAnimation[0].frames[1];
    frame[96 + 1] = char((frame[96 + 1] & 0x0F) | 0xC0);
    EXPECT_EQ(FrameOf(0, 1), frame) << "the painted step";
    EXPECT_EQ(FrameOf(0, 0), game.oneAnimation[0].frames[0]);
    // Step count and shown step stay as they were, so the save goes into step 1.
    EXPECT_EQ(state->Headers.at(0).StepCount(), 2);
    EXPECT_TRUE(Enabled("Cmd_Apply")) << "after edit mode";
}

TEST_F(TileEditor, LoadingAnimationsEndsEditMode)
{
    Check("Chk_Edit")->setChecked(true);
    // Loading another tileset clears edit mode and releases the locked controls.
    Load(ThreeAnims);
    EXPECT_FALSE(Check("Chk_Edit")->isChecked());
    EXPECT_FALSE(Enabled("Cmd_SaveTile"));
    EXPECT_TRUE(Enabled("SBar_AnimStep"));
    EXPECT_TRUE(Frame()->Cbo_Palette->isEnabled());

    // Removing the animation being edited: nothing is left to save the tile into.
    Select(2);
    Check("Chk_Edit")->setChecked(true);
    // Removing the third animation leaves two, and edit mode ends with it.
    Click("Cmd_Remove");
    EXPECT_FALSE(Check("Chk_Edit")->isChecked());
    EXPECT_FALSE(Enabled("Cmd_SaveTile"));
    EXPECT_EQ(state->Count, 2);
    EXPECT_TRUE(Enabled("Spin_AnimationNumber"));

    Check("Chk_Edit")->setChecked(true);
    // With no animations there is no step to show, so the step bar stays disabled.
    Load(AnimatedTestGame::NoAnimations);
    EXPECT_FALSE(Check("Chk_Edit")->isChecked());
    EXPECT_FALSE(Enabled("Cmd_SaveTile"));
    EXPECT_FALSE(Enabled("SBar_AnimStep"));
}

TEST(ImageFileName, TheChosenFilterGivesTheExtension)
{
    const QString save = QLatin1String(TSorrelMainForm::SaveImageFilter);
    const QString load = QLatin1String(TSorrelMainForm::LoadImageFilter);
    // The filter index picks a pattern whose extension replaces the last one in the name. Dots in
    // folder names are left alone. A name that already fits the pattern, even in upper case, is
    // kept. So are names under the all-files filter and names under an index past the end. The
    // extension's case comes from the pattern, as .DIB shows.
    const struct {
        const QString& filter;
        const char* chosen;
        int filterIndex;
        const char* result;
    } cases[] = {
        { save, "/d/frame.bmp", 3, "/d/frame.png" },
        { save, "/d/frame", 1, "/d/frame.bmp" },
        { save, "/d/frame.old.png", 2, "/d/frame.old.dib" },
        { save, "/my.dir/frame", 4, "/my.dir/frame.jpg" },
        { save, "/d/FRAME.PNG", 3, "/d/FRAME.PNG" },
        { save, "/d/frame.bmp", 5, "/d/frame.bmp" }, // all files
        { save, "/d/frame.bmp", 6, "/d/frame.png" }, // indexed PNG
        { save, "/d/frame.bmp", 7, "/d/frame.bmp" }, // no such filter
        { load, "/d/frame", 2, "/d/frame.DIB" },
        { load, "/d/frame.dib", 2, "/d/frame.dib" },
        { QStringLiteral("Images|*.png|Bitmaps|*.bmp"), "C:\\pics.v2\\frame", 2, "C:\\pics.v2\\frame.bmp" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TSorrelMainForm::GetFilenameFromDialog(c.filter, QLatin1String(c.chosen), c.filterIndex),
            QLatin1String(c.result))
            << c.chosen << " " << c.filterIndex;
}

} // namespace
