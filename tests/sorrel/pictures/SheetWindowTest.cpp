// SPDX-License-Identifier: GPL-2.0-or-later
#include "PanelFixture.h"
#include "PixelArtFixtures.h"

#include "anim/EditHistory.h"
#include "gfx/IndexedPng.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QImageReader>
#include <QMenu>

namespace {

// The game every test here starts from: SetUp loads it, and TheSheetButtonFollowsTheImageButtons
// later swaps in a game without animations.
constexpr int Three = AnimatedTestGame::ThreeAnimations;
// Filter index the file chooser hands back to pick the indexed PNG format; other calls pass 3 for
// an RGB picture with its palette file, or the default 1.
constexpr int Indexed = TSorrelMainForm::IndexedPngFilterIndex;

// Tileset 2's first animation: 3 steps of 12 tiles shown 4 x 3, speed 2;
// steps 0 and 2 share one frame. Palette 9 is all black.
class SheetWindow : public PanelTest {
protected:
    // Must equal the seed the loaded game's palettes were made from, since every preview check
    // rebuilds the expected picture from it; any other value fails those checks even when the
    // window is right.
    static constexpr int Seed = 12; // AnimatedTestGame::PaletteSeed(Three)

    // The base SetUp runs first so the window exists before Load opens the game; the sheets folder
    // is created here so that saves into it find their directory.
    void SetUp() override
    {
        PanelTest::SetUp();
        Load(Three);
        folder = programDir.Dir() + QStringLiteral("sheets/");
        QDir().mkpath(folder);
    }
    // The chooser's answer is queued before the action fires, because the action asks for its file
    // while it runs.
    void Trigger(const char* action, const QString& file, int filterIndex = 1)
    {
        chooser.FilterAnswers << TFileChoice { folder + file, filterIndex };
        window->findChild<QAction*>(QLatin1String(action))->trigger();
    }
    void SaveImage(const QString& file, int filterIndex)
    {
        chooser.FilterAnswers << TFileChoice { folder + file, filterIndex };
        Click("Cmd_SaveImage");
    }
    void LoadImage(const QString& file, int filterIndex)
    {
        chooser.FilterAnswers << TFileChoice { folder + file, filterIndex };
        Click("Cmd_LoadImage");
    }
    // Reads the file with the program's own reader; a non-indexed result only records a failure,
    // so callers still get a picture back and check its size themselves.
    TIndexedPicture ReadSheet(const QString& file) const
    {
        const TIndexedPngRead read = ReadIndexedPng(folder + file);
        EXPECT_EQ(read.Kind, TIndexedPngRead::TKind::Indexed) << read.Error.toStdString();
        return read.Picture;
    }
    // Steps 0 and 1 of the first animation still hold the game's original frames, and the
    // animation is not marked as edited.
    void ExpectNothingChanged()
    {
        EXPECT_EQ(FrameOf(0, 0), Frames()[0]);
        EXPECT_EQ(FrameOf(0, 1), Frames()[1]);
        EXPECT_FALSE(Anim(0).ImagesChanged);
    }
    // The frames as the test game stored them, which every test treats as the data before any load
    // or import.
    const QList<QByteArray>& Frames() const { return game.threeAnimations[0].frames; }

    QString folder;
};

TEST_F(SheetWindow, AnIndexedFrameRoundTripsEvenWithAnAllBlackPalette)
{
    // Palette 9 makes every colour black, so only a picture that keeps the colour numbers
    // themselves can bring the frame back; matching by colour could not tell the sixteen entries
    // apart.
    Frame()->Cbo_Palette->setCurrentIndex(9);
    SaveImage(QStringLiteral("frame"), Indexed);
    ASSERT_TRUE(messages.Messages.isEmpty()) << messages.Errors().join('\n').toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList { "frame.png" }) << "the palette is inside";
    const QImage seen(folder + "frame.png");
    EXPECT_EQ(seen.size(), QSize(32, 24));
    EXPECT_EQ(seen.colorCount(), 16);

    // Step 1 shows a frame other than step 0's, so finding step 0's frame there afterwards proves
    // the load wrote it.
    Bar("SBar_AnimStep")->setValue(1);
    LoadImage(QStringLiteral("frame.png"), Indexed);
    ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    EXPECT_EQ(FrameOf(0, 1), Frames()[0]);
    EXPECT_TRUE(Anim(0).ImagesChanged);
    // The preview is checked under palette 3 rather than the black one, where a wrong colour
    // number would show.
    Frame()->Cbo_Palette->setCurrentIndex(3);
    EXPECT_EQ(Picture("AnimImage"), ExpectedFrame(Frames()[0], 4, 3, 3, Seed));
}

TEST_F(SheetWindow, TheIndexedFilterStillMatchesAnRgbPictureByColour)
{
    SaveImage(QStringLiteral("rgb.png"), 3); // RGB with its ".pal"
    Bar("SBar_AnimStep")->setValue(1);
    LoadImage(QStringLiteral("rgb.png"), Indexed);
    ASSERT_TRUE(messages.Messages.isEmpty()) << messages.Errors().join('\n').toStdString();
    EXPECT_EQ(FrameOf(0, 1), Frames()[0]);
}

TEST_F(SheetWindow, IndexedPicturesOfMoreThanSixteenColoursAreRefused)
{
    const struct {
        const char* file;
        int entries, colorNr;
        const char* message;
    } cases[] = {
        { "many.png", 32, 1, "The image has 32 colours in its palette" },
        { "beyond.png", 16, 17, "The image uses colour number 17 at pixel (2, 3)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        messages.Messages.clear();
        // Every pixel is colour 1 except (2, 3); in the first case that pixel is colour 1 too, so
        // only the 32-entry palette is at fault, while in the second the 16-entry palette is fine
        // and colour 17 lies beyond it.
        WriteQtIndexedPng(folder + c.file, 32, 24, c.entries, 2, 3, c.colorNr);
        LoadImage(QLatin1String(c.file), Indexed);
        // Errors were cleared at the top of the loop, so Load Image must add exactly one and
        // Import Sheet a second, both giving the same reason.
        ASSERT_EQ(messages.Errors().size(), 1);
        EXPECT_TRUE(messages.Errors()[0].startsWith(QLatin1String(c.message)))
            << messages.Errors()[0].toStdString();
        Trigger("Act_ImportSheet", QLatin1String(c.file));
        ASSERT_EQ(messages.Errors().size(), 2);
        EXPECT_TRUE(messages.Errors()[1].startsWith(QLatin1String(c.message)))
            << messages.Errors()[1].toStdString();
        ExpectNothingChanged();
    }
}

TEST_F(SheetWindow, ASheetExportsEveryStepAndAnEditedSheetImportsBack)
{
    Frame()->Cbo_Palette->setCurrentIndex(9); // equal colours do not matter
    Trigger("Act_ExportSheet", QStringLiteral("anim"));
    ASSERT_TRUE(messages.Messages.isEmpty()) << messages.Errors().join('\n').toStdString();
    const auto& asked = chooser.FilterQuestions.last();
    EXPECT_EQ(asked.Request.Filter, QLatin1String(TSorrelMainForm::IndexedPngFilter));
    EXPECT_TRUE(asked.Request.FileName.endsWith(QStringLiteral("/Tileset2_Anim0_Sheet")));

    TIndexedPicture sheet = ReadSheet(QStringLiteral("anim.png"));
    // Three steps side by side, each 32 pixels wide: 3 × 32 = 96 by 24.
    ASSERT_EQ(QSize(sheet.Width, sheet.Height), QSize(96, 24));
    // Pixel (1, 0) of tile 1 of step 1 sits at x = 32 + 8 + 1; tile 1 starts at byte 32 of the
    // 4-bit frame, and an odd pixel is the byte's high half, hence >> 4.
    EXPECT_EQ(sheet.At(32 + 9, 0), quint8(Frames()[1][32]) >> 4) << "step 1, tile 1, pixel 1";

    // A pixel artist recolours a few pixels of step 1.
    QByteArray edited = Frames()[1];
    for (int x : { 0, 3, 17 }) {
        sheet.Set(32 + x, 5, 14);
        // Byte of pixel (x, 5) in the frame: 32 bytes per tile, 4 per row, two pixels per byte.
        // For x = 17: tile 2 gives 64, row 5 gives 20, 17 % 8 / 2 = 0, so byte 84, and odd x takes
        // the high half.
        quint8& b = reinterpret_cast<quint8&>(edited[x / 8 * 32 + 5 * 4 + x % 8 / 2]);
        b = x % 2 == 0 ? quint8((b & 0xF0) | 14) : quint8((b & 0x0F) | 14 << 4);
    }
    ASSERT_EQ(WriteIndexedPng(sheet, folder + "edited.png"), QString());
    Bar("SBar_AnimStep")->setValue(1);
    Trigger("Act_ImportSheet", QStringLiteral("edited.png"));
    ASSERT_TRUE(messages.Messages.isEmpty()) << messages.Errors().join('\n').toStdString();
    // Steps 0 and 2 share step 0's frame and must keep it; only step 1 takes the edited pixels,
    // and only the first animation is marked as changed.
    EXPECT_EQ(FrameOf(0, 0), Frames()[0]);
    EXPECT_EQ(FrameOf(0, 1), edited);
    EXPECT_EQ(FrameOf(0, 2), Frames()[0]);
    EXPECT_TRUE(Anim(0).ImagesChanged);
    EXPECT_FALSE(Anim(1).ImagesChanged);
    Frame()->Cbo_Palette->setCurrentIndex(3);
    EXPECT_EQ(Picture("AnimImage"), ExpectedFrame(edited, 4, 3, 3, Seed)) << "the preview shows the import";

    // The whole import is one step of the history.
    const qsizetype steps = window->History().Size();
    ASSERT_TRUE(window->History().CanUndo());
    EXPECT_EQ(window->History().UndoStep().Name, QStringLiteral("Import Sheet"));
    window->Undo();
    ExpectNothingChanged();
    EXPECT_EQ(Picture("AnimImage"), ExpectedFrame(Frames()[1], 4, 3, 3, Seed));
    window->Redo();
    EXPECT_EQ(FrameOf(0, 1), edited);
    EXPECT_TRUE(Anim(0).ImagesChanged);
    EXPECT_EQ(window->History().Size(), steps);
}

TEST_F(SheetWindow, ASheetOfAnotherArrangementIsRefusedNamingBothSizes)
{
    Trigger("Act_ExportSheet", QStringLiteral("anim.png"));
    // Widening turns 4 × 3 into 6 × 2, so the needed sheet becomes 3 × 6 × 8 = 144 by 2 × 8 = 16
    // pixels, while the exported one is still 96 × 24.
    Click("Cmd_Width_Plus"); // 12 tiles now 6 x 2
    Trigger("Act_ImportSheet", QStringLiteral("anim.png"));
    EXPECT_EQ(messages.Errors(),
        QStringList {
            "The sheet is 96 × 24 pixels, but 3 steps of 6 × 2 tiles need a sheet of 144 × 16 pixels. "
            "Nothing was changed." });

    QImage rgb(96, 24, QImage::Format_RGB32);
    rgb.fill(Qt::white);
    rgb.save(folder + "rgb.png");
    Trigger("Act_ImportSheet", QStringLiteral("rgb.png"));
    ASSERT_EQ(messages.Errors().size(), 2);
    EXPECT_TRUE(messages.Errors()[1].startsWith(QStringLiteral("\"rgb.png\" is not an indexed PNG")));
    ExpectNothingChanged();
    EXPECT_FALSE(window->History().CanUndo()) << "a refused import is no step";
}

TEST_F(SheetWindow, TheGifShowsEveryStepAtTheGameSpeedAndTheChosenZoom)
{
    Frame()->Cbo_Palette->setCurrentIndex(3);
    Trigger("Act_ExportGif3", QStringLiteral("anim"));
    ASSERT_TRUE(messages.Messages.isEmpty()) << messages.Errors().join('\n').toStdString();
    EXPECT_EQ(chooser.FilterQuestions.last().Request.Filter, QLatin1String(TSorrelMainForm::GifFilter));

    QImageReader reader(folder + "anim.gif");
    EXPECT_EQ(reader.imageCount(), 3);
    EXPECT_EQ(reader.loopCount(), -1);
    for (int step : { 0, 1, 2 }) {
        const QImage frame = reader.read().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(reader.nextImageDelay(), 70) << "speed 2: 4 refreshes, 7 hundredths";
        // Steps 0 and 2 share one frame, so only step 1 expects the second; each is the preview
        // scaled three times, 32 × 24 to 96 × 72.
        const QImage expected = ExpectedFrame(Frames()[step == 1 ? 1 : 0], 4, 3, 3, Seed);
        EXPECT_EQ(frame, expected.scaled(96, 72)) << step;
    }
}

TEST_F(SheetWindow, TheSheetButtonFollowsTheImageButtons)
{
    auto* button = Control<QPushButton>("Cmd_AnimSheet");
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->geometry(), QRect(156, 248, 76, 26));
    EXPECT_FALSE(button->geometry().intersects(Control("Cmd_PlayAnim")->geometry()));
    EXPECT_FALSE(button->geometry().intersects(Control("Cmd_Width_Minus")->geometry()));
    Check("Chk_Edit")->setChecked(true);
    EXPECT_FALSE(button->isEnabled()) << "edit mode keeps the frames still";
    Check("Chk_Edit")->setChecked(false);
    EXPECT_TRUE(button->isEnabled());
    Load(AnimatedTestGame::NoAnimations);
    EXPECT_FALSE(button->isEnabled());
}

} // namespace
