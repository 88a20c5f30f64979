// SPDX-License-Identifier: GPL-2.0-or-later
#include "AnimatedWindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace {

// After a real load, Frame_Palette and the whole option panel follow the animation count together
// with the command buttons.
const char* const CountEnabled[] = { "Cmd_PlayAnim", "Frame_Palette", "SBar_Size", "Cmd_SaveImage",
    "Cmd_LoadImage", "Cmd_SaveAnimations", "Chk_Edit", "Cmd_Remove", "SBar_AnimStep", "SBar_Speed",
    "Spin_AnimStep", "Spin_AnimSlot", "Spin_StartTile", "Spin_TileAmount", "Chk_Rotation", "Chk_hasSpezPart",
    "Chk_isSpezPart", "Cmd_Apply" };
const char* const CountShown[]
    = { "AnimImage", "Grp_AnimPreview", "Shp_SelectedTile", "Img_Tile", "Img_Tile_Small" };

// Builds the exact text expected for a bad tileset number. The count it names comes from the
// settings, as the 91 in LoadAnimationsWithVersionSection shows.
QString LoadError(int anzTilesets)
{
    return QStringLiteral("Error on Loading Tileset data. Is this a valid Tileset number? This Rom have %1 "
                          "Tilesets in standard.")
        .arg(anzTilesets);
}

class LoadAnimations : public AnimatedWindowTest {
protected:
    // The preview shows the step's frame, and the tile images its tile 0.
    void ExpectDrawn(const QByteArray& frame, int width, int height, int palette, int seed) const
    {
        // ExpectedFrame renders the frame bytes as width x height tiles with the given palette
        // index and palette seed.
        const QImage expected = ExpectedFrame(frame, width, height, palette, seed);
        EXPECT_EQ(Picture("AnimImage"), expected);
        // The label has the same size as the image, so the preview is drawn at scale 1.
        EXPECT_EQ(Control("AnimImage")->size(), expected.size()) << "display size 1";
        // The top-left 8x8 pixels of the frame are tile 0, which both tile images must show.
        const QImage tile = expected.copy(0, 0, 8, 8);
        EXPECT_EQ(Picture("Img_Tile"), tile);
        EXPECT_EQ(Picture("Img_Tile_Small"), tile);
    }
};

TEST_F(LoadAnimations, TheNumberOfAnimationsSetsTheWindowsState)
{
    const struct {
        int tileset, count;
    } loads[] = { { AnimatedTestGame::ThreeAnimations, 3 }, { AnimatedTestGame::NoAnimations, 0 },
        { AnimatedTestGame::OneAnimation, 1 }, { AnimatedTestGame::ThreeAnimations, 3 } };
    auto* number = Control<QSpinBox>("Spin_AnimationNumber");
    for (const auto& l : loads) {
        SCOPED_TRACE(l.tileset);
        // Selecting the highest number first means the value 0 checked below proves that loading
        // resets the selection.
        Select(number->maximum());
        Load(l.tileset);
        ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
        const bool any = l.count > 0;
        EXPECT_EQ(state->Count, l.count);
        EXPECT_EQ(state->Tileset.Number, l.tileset);
        // The number box holds 0 to count - 1. For example, 3 animations give maximum 2, and 0
        // animations give maximum 0.
        EXPECT_EQ(number->maximum(), std::max(l.count - 1, 0));
        EXPECT_EQ(number->value(), 0);
        EXPECT_EQ(number->isEnabled(), l.count >= 2);
        // Selected is only defined when at least one animation exists.
        if (any) {
            EXPECT_EQ(state->Selected, 0);
        }
        for (const char* name : CountEnabled)
            EXPECT_EQ(Enabled(name), any) << name;
        for (const char* name : CountShown)
            EXPECT_EQ(!Control(name)->isHidden(), any) << name;
        EXPECT_EQ(!Control("Lbl_NoAnimations")->isHidden(), !any);
        EXPECT_FALSE(Enabled("Chk_Palette"));
        // Adding an animation and reloading stay possible even for a tileset with no animations.
        EXPECT_TRUE(Enabled("Cmd_Add"));
        EXPECT_TRUE(Enabled("Cmd_LoadAnimations"));
    }
    EXPECT_TRUE(messages.Messages.isEmpty());
}

TEST_F(LoadAnimations, SelectingAnAnimationFillsTheOptionPanelFromItsHeader)
{
    const struct {
        int tileset, animation;
        int steps, lastStep; // Spin_AnimStep, maximum of SBar_AnimStep
        bool widthPlus, widthMinus;
    } cases[] = {
        { AnimatedTestGame::ThreeAnimations, 0, 3, 2, true, true }, // 12 tiles: 4 x 3, modular 3 steps
        { AnimatedTestGame::ThreeAnimations, 1, 4, 3, false, true }, // 8 tiles: 8 x 1, Steps 3 is a mask
        { AnimatedTestGame::ThreeAnimations, 2, 1, 0, false, true }, // 3 tiles: 3 x 1, one step
        { AnimatedTestGame::ThreeAnimations, 0, 3, 2, true, true }, // back again
        { AnimatedTestGame::OneAnimation, 0, 2, 1, true, true }, // 4 tiles: 2 x 2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tileset << "/" << c.animation);
        // Consecutive cases on the same tileset reuse the one already loaded, so switching between
        // animations is tested without a reload.
        if (state->Tileset.Number != c.tileset)
            Load(c.tileset);
        // A selection starts at step 0.
        if (Control<QSpinBox>("Spin_AnimationNumber")->value() != c.animation)
            Control<QScrollBar>("SBar_AnimStep")->setValue(1);
        Select(c.animation);
        // The expected header values come from the fixture data that was written into the ROM for
        // this tileset and animation.
        const FixtureAnim& h
            = (c.tileset == AnimatedTestGame::OneAnimation ? game.oneAnimation
                                                           : game.threeAnimations)[c.animation]
                  .header;
        EXPECT_EQ(state->Selected, c.animation);
        EXPECT_EQ(state->Step, 0);
        EXPECT_EQ(Control<QScrollBar>("SBar_Speed")->value(), h.speed);
        EXPECT_EQ(Control<QSpinBox>("Spin_AnimStep")->value(), c.steps);
        EXPECT_EQ(Control<QScrollBar>("SBar_AnimStep")->maximum(), c.lastStep);
        EXPECT_EQ(Control<QScrollBar>("SBar_AnimStep")->value(), 0);
        EXPECT_EQ(Control<QSpinBox>("Spin_AnimSlot")->value(), h.slot);
        EXPECT_EQ(Control<QSpinBox>("Spin_StartTile")->value(), h.startTile);
        EXPECT_EQ(Control<QSpinBox>("Spin_TileAmount")->value(), h.tileAmount);
        // The four checkboxes reflect the header's flag bits: 0x04 rotation, 0x02 palette, 0x08
        // hasSpezPart and 0x10 isSpezPart.
        EXPECT_EQ(Control<QCheckBox>("Chk_Rotation")->isChecked(), (h.flags & 0x04) != 0);
        EXPECT_EQ(Control<QCheckBox>("Chk_Palette")->isChecked(), (h.flags & 0x02) != 0);
        EXPECT_EQ(Control<QCheckBox>("Chk_hasSpezPart")->isChecked(), (h.flags & 0x08) != 0);
        EXPECT_EQ(Control<QCheckBox>("Chk_isSpezPart")->isChecked(), (h.flags & 0x10) != 0);
        EXPECT_EQ(Enabled("Cmd_Width_Plus"), c.widthPlus);
        EXPECT_EQ(Enabled("Cmd_Width_Minus"), c.widthMinus);
    }
    EXPECT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
}

TEST_F(LoadAnimations, StepZeroIsDrawnWithTheFramesSelectedPalette)
{
    const int seed = AnimatedTestGame::PaletteSeed(AnimatedTestGame::ThreeAnimations);
    Load(AnimatedTestGame::ThreeAnimations);
    const auto& anims = game.threeAnimations;
    // Animation 0 is laid out as 4 x 3 tiles and drawn with palette 0 and the tileset's palette
    // seed.
    ExpectDrawn(anims[0].frames[0], 4, 3, 0, seed);
    Select(1);
    ExpectDrawn(anims[1].frames[0], 8, 1, 0, seed);

    // Another palette redraws what is shown; the next selection keeps it.
    Frame()->Cbo_Palette->setCurrentIndex(3);
    ExpectDrawn(anims[1].frames[0], 8, 1, 3, seed);
    Select(2);
    ExpectDrawn(anims[2].frames[0], 3, 1, 3, seed);

    // The secondary tileset brings palettes 7 to 15; palette 3 stays from the primary one.
    Frame()->Cbo_Palette->setCurrentIndex(9);
    // Palette 9 was chosen before the load, so the new tileset is drawn with it. Its colours
    // therefore come from the secondary seed, not the primary one.
    Load(AnimatedTestGame::OneAnimation);
    ExpectDrawn(game.oneAnimation[0].frames[0], 2, 2, 9, AnimatedTestGame::PaletteSeed(1));
    // The current paint colour is colour 0 of palette 9, taken from the newly loaded secondary
    // palettes.
    EXPECT_EQ(Frame()->GetColor(), FixtureRgb(9, 0, AnimatedTestGame::PaletteSeed(1)));
    Frame()->Cbo_Palette->setCurrentIndex(3);
    // Switching back to palette 3 uses the primary tileset's seed again.
    ExpectDrawn(game.oneAnimation[0].frames[0], 2, 2, 3, seed);
    EXPECT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
}

TEST_F(LoadAnimations, PaletteFrameEventsReachTheWindow)
{
    const int seed = AnimatedTestGame::PaletteSeed(AnimatedTestGame::ThreeAnimations);
    TFrame_Palette* frame = Frame();
    // Before any tileset is loaded, the palette frame is disabled.
    EXPECT_FALSE(frame->isEnabled());
    EXPECT_EQ(frame->parentWidget(), Control("Grp_TileEditing_Client"));
    EXPECT_EQ(frame->pos(), QPoint(4, 0));
    // The frame works directly on the state's palette, not on a copy.
    EXPECT_EQ(frame->Palette, &state->Palette);
    // In the tab order between the option panel and the tile buttons.
    const auto nextByTab = [](QWidget* w) {
        do
            w = w->nextInFocusChain();
        while (w->focusPolicy() == Qt::NoFocus);
        return w;
    };
    EXPECT_EQ(nextByTab(Control("Cmd_Apply")), frame->Cbo_Palette);
    EXPECT_EQ(nextByTab(frame->Cbo_Palette), Control("Cmd_ReloadTile"));

    QStringList events;
    // Each signal is recorded as text so that the order of the events can be compared. The colour
    // is written as six zero-padded hex digits.
    QObject::connect(frame, &TFrame_Palette::OnColorChange, [&](quint8 o, quint8 n, TRgb32 c) {
        events << QStringLiteral("color %1>%2 %3").arg(o).arg(n).arg(c, 6, 16, QLatin1Char('0'));
    });
    QObject::connect(frame, &TFrame_Palette::OnPaletteChange,
        [&](quint8 o, quint8 n) { events << QStringLiteral("palette %1>%2").arg(o).arg(n); });
    // Formats the expected fixture colour of palette p, colour c in the same way as the recorded
    // events.
    const auto color = [&](int p, int c) {
        return QStringLiteral("%1").arg(FixtureRgb(p, c, seed), 6, 16, QLatin1Char('0'));
    };

    Load(AnimatedTestGame::ThreeAnimations);
    ASSERT_TRUE(frame->isEnabled());
    // Loading shows the tileset's colours and reports them.
    EXPECT_EQ(events, QStringList({ "palette 0>0", "color 0>0 " + color(0, 0) }));
    EXPECT_EQ(window->PaintColor(), FixtureRgb(0, 0, seed));

    events.clear();
    // Clicking a colour swatch changes only the colour, and the window's paint colour follows it.
    QTest::mouseClick(frame->findChild<QWidget*>(QStringLiteral("Shp_Color12")), Qt::LeftButton);
    EXPECT_EQ(events, QStringList({ "color 0>12 " + color(0, 12) }));
    EXPECT_EQ(window->PaintColorNr(), 12);
    EXPECT_EQ(window->PaintColor(), FixtureRgb(0, 12, seed));

    events.clear();
    frame->Cbo_Palette->setCurrentIndex(3);
    // A palette change keeps colour index 12 and reports it again with its value from palette 3.
    // The preview is redrawn with the new palette.
    EXPECT_EQ(events, QStringList({ "palette 0>3", "color 12>12 " + color(3, 12) }));
    EXPECT_EQ(window->PaintColorNr(), 12);
    EXPECT_EQ(window->PaintColor(), FixtureRgb(3, 12, seed));
    EXPECT_EQ(Picture("AnimImage"), ExpectedFrame(game.threeAnimations[0].frames[0], 4, 3, 3, seed));

    // Loading a tileset without animations disables the palette frame again.
    Load(AnimatedTestGame::NoAnimations);
    EXPECT_FALSE(frame->isEnabled());
}

TEST_F(LoadAnimations, LoadingStopsThePlayingPreview)
{
    Load(AnimatedTestGame::ThreeAnimations);
    auto* timer = window->findChild<QTimer*>(QStringLiteral("Timer_Anim"));
    ASSERT_NE(timer, nullptr);
    // The timer and button text are set directly to put the window into the playing state without
    // going through the play command.
    timer->start();
    Control<QPushButton>("Cmd_PlayAnim")->setText(QStringLiteral("Stop Anim"));
    Load(AnimatedTestGame::OneAnimation);
    EXPECT_FALSE(timer->isActive());
    // The load stops the timer and puts the button text back to its idle label.
    EXPECT_EQ(Control<QPushButton>("Cmd_PlayAnim")->text(), QStringLiteral("Play Anim"));
}

TEST_F(LoadAnimations, ABadTilesetNumberIsReportedAndChangesNothingShown)
{
    Load(AnimatedTestGame::ThreeAnimations);
    // Selecting animation 2 gives a selection that a failed load could visibly reset.
    Select(2);
    // Twice: a failed load must not count as the loaded tileset.
    for (int tileset : { AnimatedTestGame::NotATileset, AnimatedTestGame::NotATileset, 300 }) {
        SCOPED_TRACE(tileset);
        messages.Messages.clear();
        Load(tileset);
        // The error goes through the message sink, with the tileset count that the settings give.
        EXPECT_EQ(messages.Errors(), QStringList { LoadError(57) });
        EXPECT_TRUE(ErrorBoxes.isEmpty()) << "caught, not the default error box";
        EXPECT_EQ(state->Count, 3);
        EXPECT_EQ(Control<QSpinBox>("Spin_AnimationNumber")->value(), 2);
        EXPECT_EQ(Control<QSpinBox>("Spin_AnimationNumber")->maximum(), 2);
        EXPECT_FALSE(Control("Grp_AnimPreview")->isHidden());
        // The option panel still shows the values of the animation that was selected before the
        // failed load.
        EXPECT_EQ(Control<QSpinBox>("Spin_StartTile")->value(), 1023);
    }
    // A good number loads again.
    Load(AnimatedTestGame::OneAnimation);
    EXPECT_EQ(state->Count, 1);
    EXPECT_EQ(state->Tileset.Number, AnimatedTestGame::OneAnimation);
}

// Other failures go to the default error box and are not taken for a bad tileset number.
TEST_F(LoadAnimations, OtherErrorsReachTheDefaultErrorBox)
{
    // Valid header pointers, but the tiles (tileset 3) or the header table (tileset 4) lie past the file's
    // end.
    constexpr qint32 PastTheEnd = 0x01000000;
    RomBuilder image = game.image;
    // The builder appends new data after the end of the copied image, so the existing tilesets are
    // left as they were.
    AnimFixtureBuilder f(image, TRomType::FireRedLeafGreen, image.Size());
    const qint32 palettes = f.PaletteBlock();
    const qint32 tiles = f.Tiles(PatternBytes(0x4000, 1), false);
    // Tileset 3 has a tiles pointer past the end of the file, and tileset 4 has an animation table
    // pointer past the end.
    f.TilesetHeader(TilesetHeaderAt(MapChainLayout(), 3),
        { .tiles = PastTheEnd, .palettes = palettes, .blocks = palettes });
    f.TilesetHeader(TilesetHeaderAt(MapChainLayout(), 4),
        { .tiles = tiles, .palettes = palettes, .blocks = palettes, .anim = PastTheEnd });
    image.WriteTo(romPath);
    LoadRom(romPath);
    // OneAnimation is loaded first, so each failure below can be checked against a tileset that is
    // really loaded.
    Load(AnimatedTestGame::OneAnimation);

    // Tileset 3 twice: a tileset that failed to load is not taken for loaded, the next try reads it again.
    for (const int tileset : { 3, 4, 3 }) {
        SCOPED_TRACE(tileset);
        ErrorBoxes.clear();
        Load(tileset);
        // Exactly one default error box appears, and no bad-tileset message is sent.
        EXPECT_EQ(ErrorBoxes.size(), 1);
        EXPECT_TRUE(messages.Errors().isEmpty());
        // The tileset before stays loaded, as the window still shows it.
        EXPECT_EQ(state->Tileset.Number, AnimatedTestGame::OneAnimation);
        EXPECT_EQ(state->Count, 1);
        EXPECT_FALSE(Control("Grp_AnimPreview")->isHidden());
    }
}

// A modular header with Steps 0 has no frames: it is shown as an empty frame, not read beyond the list.
TEST_F(LoadAnimations, AnAnimationWithoutStepsShowsAnEmptyFrame)
{
    RomBuilder image = game.image;
    AnimFixtureBuilder f(image, TRomType::FireRedLeafGreen, image.Size());
    const qint32 palettes = f.PaletteBlock(5);
    // One animation whose frame pointer table is empty and whose Steps is 0, the modular case
    // described above.
    const qint32 table = f.AnimTable({ { .framesTable = f.FramePointerTable({}),
        .speed = 1,
        .steps = 0,
        .tileAmount = 4,
        .flags = 0x01 } });
    f.TilesetHeader(TilesetHeaderAt(MapChainLayout(), 5),
        { .tiles = f.Tiles(PatternBytes(0x4000, 1), false),
            .palettes = palettes,
            .blocks = palettes,
            .anim = table });
    image.WriteTo(romPath);
    LoadRom(romPath);
    // A tileset with real steps is loaded first, so the empty one has to replace a non-empty step
    // range.
    Load(AnimatedTestGame::ThreeAnimations);
    Load(5);
    ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    EXPECT_EQ(state->Count, 1);
    // The step range collapses to 0..0 and is never negative.
    EXPECT_EQ(Control<QScrollBar>("SBar_AnimStep")->maximum(), 0);
    EXPECT_EQ(Control<QScrollBar>("SBar_AnimStep")->minimum(), 0);
    // The expected image is 4 zero tiles of 32 bytes each, laid out as 2 x 2, with palette 0 and
    // the seed 5 that PaletteBlock(5) wrote.
    ExpectDrawn(QByteArray(4 * 32, '\0'), 2, 2, 0, 5);
}

class LoadAnimationsWithVersionSection : public LoadAnimations {
protected:
    IniSections Settings() const override
    {
        // Adds a version section that overrides the tileset count given in the error message.
        return FireRedSettings() << IniSection { "Version:BPR", { { "AnzTilesets", "91" } } };
    }
};

TEST_F(LoadAnimationsWithVersionSection, TheMessageNamesTheConfiguredTilesetCount)
{
    Load(AnimatedTestGame::NotATileset);
    EXPECT_EQ(messages.Errors(), QStringList { LoadError(91) });
    // No tileset was ever loaded, so the preview stays hidden.
    EXPECT_TRUE(Control("Grp_AnimPreview")->isHidden());
}

// Load Rom forgets the loaded tileset, so the same number is read from the new file.
TEST_F(LoadAnimations, AfterLoadRomTheSameTilesetIsReadAgain)
{
    const int n = AnimatedTestGame::ThreeAnimations;
    Load(n);
    RomBuilder changed = game.image;
    AnimFixtureBuilder f(changed, TRomType::FireRedLeafGreen, changed.Size());
    const qint32 otherColors = f.PaletteBlock(77);
    // Repoints the palettes pointer in tileset n's header to a new block made with seed 77, so a
    // reread gives a visibly different image.
    changed.Pointer(TilesetHeaderAt(MapChainLayout(), n) + 8, otherColors);
    changed.WriteTo(romPath);
    const QImage before
        = ExpectedFrame(game.threeAnimations[0].frames[0], 4, 3, 0, AnimatedTestGame::PaletteSeed(n));

    // The tileset number is unchanged and no new ROM was loaded, so the window keeps the palettes
    // it already holds.
    Load(n); // still loaded: its palettes are not read again
    EXPECT_EQ(Picture("AnimImage"), before);
    // Loading the ROM forgets the tileset, so the next Load of the same number reads the changed
    // palettes.
    LoadRom(romPath);
    Load(n);
    EXPECT_EQ(Picture("AnimImage"), ExpectedFrame(game.threeAnimations[0].frames[0], 4, 3, 0, 77));
    EXPECT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
}

} // namespace
