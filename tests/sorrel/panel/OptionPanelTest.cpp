// SPDX-License-Identifier: GPL-2.0-or-later
#include "PanelFixture.h"

#include "anim/HeaderEditing.h"

namespace {

// Shorthands for the two animation sets the tests load.
constexpr int Three = AnimatedTestGame::ThreeAnimations;
constexpr int One = AnimatedTestGame::OneAnimation;

class OptionPanel : public PanelTest { };

TEST_F(OptionPanel, TheSpeedSetsItsLabelTheTimerAndTheLimitsOfStepsAndSlot)
{
    // Until the speed first changes, the design's label and interval stay.
    EXPECT_EQ(Text("Lbl_Speed"), QStringLiteral("1x"));
    EXPECT_EQ(Timer()->interval(), 400);

    Load(Three);
    const struct {
        int speed;
        const char* label;
        int interval, stepMax, slotMax;
    } speeds[] = { { 1, "128x", 64, 32767, 1 }, { 2, "64x", 128, 16383, 3 }, { 3, "32x", 256, 8191, 7 },
        { 4, "16x", 512, 4095, 15 }, { 5, "8x", 1024, 2047, 31 }, { 6, "4x", 2048, 1023, 63 },
        { 7, "2x", 4096, 511, 127 }, { 8, "1x", 8192, 255, 255 } };
    for (const auto& s : speeds) {
        SCOPED_TRACE(s.speed);
        Bar("SBar_Speed")->setValue(s.speed);
        EXPECT_EQ(Text("Lbl_Speed"), QLatin1String(s.label));
        EXPECT_EQ(Timer()->interval(), s.interval);
        EXPECT_EQ(Spin("Spin_AnimStep")->maximum(), s.stepMax);
        EXPECT_EQ(Spin("Spin_AnimSlot")->maximum(), s.slotMax);
    }
    // The spin edits keep their values within the new limits.
    Spin("Spin_AnimSlot")->setValue(255);
    // Going from speed 8 to speed 3 lowers the slot limit to 7, and the spin's 255 falls with it.
    Bar("SBar_Speed")->setValue(3);
    EXPECT_EQ(Spin("Spin_AnimSlot")->value(), 7);
}

TEST_F(OptionPanel, TheSpeedInFramesAndSecondsAndTypedAsFrames)
{
    Load(Three);
    Bar("SBar_Speed")->setValue(3);
    EXPECT_EQ(Text("Lbl_Speed"), QStringLiteral("32x")) << "the design's value stays";
    // Speed s changes the picture every 2^s frames, so 8 frames at speed 3 and 256 at speed 8.
    EXPECT_EQ(Spin("Spin_SpeedFrames")->value(), 8);
    EXPECT_EQ(Text("Lbl_SpeedTime"), QStringLiteral("every 8 frames, 0.13 s"));
    Bar("SBar_Speed")->setValue(8);
    EXPECT_EQ(Text("Lbl_SpeedTime"), QStringLiteral("every 256 frames, 4.29 s"));

    // A frame count the routine can express moves the speed bar; Apply keeps it.
    QSpinBox* frames = Spin("Spin_SpeedFrames");
    // 32 frames is 2^5, which moves the bar to speed 5; Apply stores it with the mask 31, one less
    // than the frame count.
    frames->setValue(32);
    emit frames->editingFinished();
    EXPECT_EQ(Bar("SBar_Speed")->value(), 5);
    EXPECT_EQ(Text("Lbl_Speed"), QStringLiteral("8x"));
    Click("Cmd_Apply");
    EXPECT_EQ(Header(state->Selected).Speed, 5);
    EXPECT_EQ(Header(state->Selected).SpeedMask, 31);

    // One it cannot: the speed stays, and the status line says which counts it can.
    for (int typed : { 12, 1, 300 }) {
        SCOPED_TRACE(typed);
        frames->setValue(typed);
        emit frames->editingFinished();
        EXPECT_EQ(Bar("SBar_Speed")->value(), 5);
        EXPECT_EQ(frames->value(), 32);
        EXPECT_TRUE(window->StatusText().startsWith("The routine cannot change a picture every"))
            << window->StatusText().toStdString();
        EXPECT_TRUE(window->StatusText().contains("2, 4, 8, 16, 32, 64, 128 or 256 frames"));
    }
    EXPECT_FALSE(Spin("Spin_AnimSlot")->toolTip().isEmpty());
    EXPECT_TRUE(Bar("SBar_Speed")->toolTip().contains("every 2 frames"));
    Snapshot(QStringLiteral("speed-in-frames"));
}

TEST_F(OptionPanel, ApplyWritesThePanelIntoTheHeaderAndMarksItNothingReachesTheRom)
{
    Load(Three);
    Select(1); // speed 5, slot 9, 4 steps as a mask, 8 tiles, rotation and isSpezPart
    // Bits 0xC0 are not on the panel; Apply must carry them over untouched.
    state->Headers[1].Flags |= 0xC0; // bits the panel does not show
    // The file's bytes are kept to show that Apply changes only the loaded state.
    const QByteArray romBefore = ReadWholeFile(romPath);

    Bar("SBar_Speed")->setValue(6);
    Spin("Spin_AnimSlot")->setValue(17);
    Spin("Spin_StartTile")->setValue(100);
    Check("Chk_Rotation")->setChecked(false);
    Check("Chk_hasSpezPart")->setChecked(true);
    Check("Chk_isSpezPart")->setChecked(false);
    // Edits alone change nothing.
    EXPECT_EQ(Header(1).Slot, 9);
    Click("Cmd_Apply");

    const TAnimHeader& h = Header(1);
    // Speed 6 gives mask 63; steps stay 3 (four as a mask) and tiles 8; rotation and isSpezPart
    // are cleared and hasSpezPart set next to the kept 0xC0.
    EXPECT_EQ(h.Speed, 6);
    EXPECT_EQ(h.SpeedMask, 63);
    EXPECT_EQ(h.Slot, 17);
    EXPECT_EQ(h.StartTile, 100);
    EXPECT_EQ(h.Steps, 3);
    EXPECT_EQ(h.TileAmount, 8);
    EXPECT_EQ(h.Flags, 0xC0 | AnimFlag::hasSpezPart);
    EXPECT_EQ(h.FramesPtr, state->Headers[1].FramesPtr);
    const TAnimData& d = Anim(1);
    // Only the header is marked; the steps, size and pictures stay as they were, with their four
    // frames.
    EXPECT_TRUE(d.HeaderChanged);
    EXPECT_FALSE(d.StepsChanged);
    EXPECT_FALSE(d.SizeChanged);
    EXPECT_FALSE(d.ImagesChanged);
    EXPECT_EQ(d.Frames.size(), 4);
    EXPECT_FALSE(Anim(0).HeaderChanged) << "only the selected animation";
    EXPECT_FALSE(state->CountChanged);
    EXPECT_EQ(ReadWholeFile(romPath), romBefore);
    EXPECT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
}

// An extended header's modulo phase has a divisor the speed bar cannot show:
// Apply keeps it and changes the rest.
TEST_F(OptionPanel, ApplyKeepsTheDivisorOfAModuloPhase)
{
    Load(Three);
    Select(1);
    state->Headers[1].Flags |= AnimFlag::hasModuloPhase;
    // A mask of 12 is no power of two minus one, so no speed on the bar matches it; Apply must
    // keep mask and speed as they are and still write the slot.
    state->Headers[1].SpeedMask = 12;
    state->Headers[1].Speed = 0;
    Spin("Spin_AnimSlot")->setValue(5);
    Click("Cmd_Apply");
    EXPECT_EQ(Header(1).SpeedMask, 12);
    EXPECT_EQ(Header(1).Speed, 0);
    EXPECT_EQ(Header(1).Slot, 5);
    EXPECT_TRUE(Header(1).Has(AnimFlag::hasModuloPhase));
}

// Another program or the conversion may have written values the panel's
// limits would not let the user enter: Apply must not change them.
TEST_F(OptionPanel, LoadedValuesOutsideTheLimitsAreShownAndKeptOnlyEntriesAreHeldToThem)
{
    Load(Three);
    // At speed 5 the limits are 2047 steps and slot 31, so slot 40, start tile 2000 and 200 tiles
    // all exceed what the spins would accept.
    TAnimHeader& h = state->Headers[1]; // speed 5: at most 2047 steps and slot 31
    TAnimData& d = state->Anims[1];
    h.Slot = 40;
    h.StartTile = 2000;
    h.TileAmount = 200;
    h.Steps = 0;
    h.Set(AnimFlag::isModular, true);
    d.FrameSize = 200 * 32;
    d.FramePtrs.clear();
    d.Frames.clear();
    // Selecting another animation and back loads the panel from the edited header.
    Select(0);
    Select(1);
    EXPECT_EQ(Spin("Spin_AnimStep")->value(), 0);
    EXPECT_EQ(Spin("Spin_AnimSlot")->value(), 40);
    EXPECT_EQ(Spin("Spin_StartTile")->value(), 2000);
    EXPECT_EQ(Spin("Spin_TileAmount")->value(), 200);

    // Apply writes back the loaded values unchanged and marks neither steps nor size.
    Click("Cmd_Apply");
    EXPECT_EQ(h.Steps, 0);
    EXPECT_EQ(h.Slot, 40);
    EXPECT_EQ(h.StartTile, 2000);
    EXPECT_EQ(h.TileAmount, 200);
    EXPECT_EQ(d.FrameSize, 200 * 32);
    EXPECT_FALSE(d.SizeChanged);
    EXPECT_FALSE(d.StepsChanged);

    // What the user enters is held to the limits.
    const struct {
        const char* spin;
        int entered, held;
    } entries[] = { { "Spin_TileAmount", 150, 100 }, { "Spin_StartTile", 1999, 1023 },
        { "Spin_AnimSlot", 39, 31 }, { "Spin_AnimStep", 5000, 2047 } };
    // Once the user enters a value, the spin's maximum falls back to the limit and the entry is
    // held to it.
    for (const auto& e : entries) {
        SCOPED_TRACE(e.spin);
        Spin(e.spin)->setValue(e.entered);
        EXPECT_EQ(Spin(e.spin)->value(), e.held);
        EXPECT_EQ(Spin(e.spin)->maximum(), e.held);
    }
    // A new speed holds the loaded values to its limits as well.
    Select(0);
    Select(1);
    Bar("SBar_Speed")->setValue(3);
    EXPECT_EQ(Spin("Spin_AnimSlot")->value(), 7);
    EXPECT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
}

TEST_F(OptionPanel, TheStepCountIsStoredAsTheGameRunsIt)
{
    const struct {
        int steps;
        int stored;
        bool modular, changed;
    } cases[] = { { 4, 3, false, false }, { 2, 1, false, true }, { 5, 5, true, true }, { 1, 1, true, true },
        { 6, 6, true, true }, { 32, 31, false, true }, { 64, 64, true, true } };
    const QList<QByteArray>& frames = game.threeAnimations[1].frames; // 4 steps of 8 tiles
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        Load(Three); // reads the table and frames again
        Select(1);
        Spin("Spin_AnimStep")->setValue(c.steps);
        Click("Cmd_Apply");

        const TAnimHeader& h = Header(1);
        const TAnimData& d = Anim(1);
        EXPECT_EQ(h.Steps, c.stored);
        EXPECT_EQ(h.Has(AnimFlag::isModular), c.modular);
        EXPECT_EQ(d.StepsChanged, c.changed);
        EXPECT_FALSE(d.SizeChanged);
        ASSERT_EQ(d.Frames.size(), c.steps);
        ASSERT_EQ(d.FramePtrs.size(), c.steps);
        // The first four steps keep their frames and file pointers; added steps are 256 zero bytes
        // (8 tiles of 32 bytes) with no pointer yet.
        for (int j = 0; j < c.steps; ++j) {
            if (j < 4) {
                EXPECT_EQ(FrameOf(1, j), frames[j]) << j;
                EXPECT_NE(d.FramePtrs[j], 0u) << j;
            } else {
                EXPECT_EQ(FrameOf(1, j), QByteArray(256, '\0')) << j;
                EXPECT_EQ(d.FramePtrs[j], 0u) << j;
            }
        }
        // The step bar reaches the last step, one less than the count.
        EXPECT_EQ(Bar("SBar_AnimStep")->maximum(), c.steps - 1);
    }
}

TEST_F(OptionPanel, FewerStepsMoveTheShownStepBackIntoRange)
{
    Load(Three);
    Select(1);
    // Step 3 is shown; with only two steps left the shown step becomes 1, the last one.
    Bar("SBar_AnimStep")->setValue(3);
    Spin("Spin_AnimStep")->setValue(2);
    Click("Cmd_Apply");
    EXPECT_EQ(state->Step, 1);
    EXPECT_EQ(Text("Lbl_AnimStep"), QStringLiteral("1"));
    const int seed = AnimatedTestGame::PaletteSeed(Three);
    EXPECT_EQ(Picture("AnimImage"), ExpectedFrame(game.threeAnimations[1].frames[1], 8, 1, 0, seed));
}

TEST_F(OptionPanel, AnotherTileAmountResizesEveryFrameAndWidensTheArrangement)
{
    Load(One); // 4 tiles arranged 2 x 2, two steps
    Frame()->Cbo_Palette->setCurrentIndex(9);
    Spin("Spin_TileAmount")->setValue(8);
    Click("Cmd_Apply");

    // 8 tiles of 32 bytes make a 256-byte frame: each old 128-byte frame gets 128 zero bytes, and
    // the 2 x 2 arrangement widens to 4 x 2, a 32 x 16 preview.
    const TAnimData& d = Anim(0);
    EXPECT_TRUE(d.SizeChanged);
    EXPECT_FALSE(d.StepsChanged);
    EXPECT_EQ(Header(0).TileAmount, 8);
    EXPECT_EQ(d.FrameSize, 256);
    for (int j = 0; j < 2; ++j)
        EXPECT_EQ(FrameOf(0, j), game.oneAnimation[0].frames[j] + QByteArray(128, '\0')) << j;
    EXPECT_EQ(d.Width, 4);
    EXPECT_EQ(d.Height, 2);
    EXPECT_EQ(
        Picture("AnimImage"), ExpectedFrame(FrameOf(0, 0), 4, 2, 9, AnimatedTestGame::PaletteSeed(One)));
    EXPECT_EQ(Control("AnimImage")->size(), QSize(32, 16));
    Snapshot(QStringLiteral("panel-tile-amount-8"));

    // Fewer tiles than the row is wide: no wider arrangement divides them, so it stays.
    Load(Three);
    Select(1); // 8 tiles, 8 x 1
    // 4 tiles in a row 8 wide: no arrangement wider than 4 divides them, so the width stays 8 and
    // each frame keeps its first 128 bytes.
    Spin("Spin_TileAmount")->setValue(4);
    Click("Cmd_Apply");
    EXPECT_EQ(Anim(1).Width, 8);
    EXPECT_EQ(Anim(1).Height, 1);
    EXPECT_EQ(FrameOf(1, 0), game.threeAnimations[1].frames[0].left(128));
    EXPECT_TRUE(Control<QPushButton>("Cmd_Width_Plus")->isEnabled());
    EXPECT_TRUE(Control<QPushButton>("Cmd_Width_Minus")->isEnabled());
    // No tiles at all is refused: the frames stay, and the width buttons still work without a fault.
    Spin("Spin_TileAmount")->setValue(0);
    Click("Cmd_Apply");
    EXPECT_EQ(messages.Errors(), QStringList { QLatin1String(TSorrelMainForm::ApplyNeedsTilesMessage) });
    EXPECT_EQ(FrameOf(1, 0), game.threeAnimations[1].frames[0].left(128));
    Click("Cmd_Width_Minus");
    Click("Cmd_Width_Plus");
    Press("AnimImage", { 1, 1 });
    Release("AnimImage", { 1, 1 });
    EXPECT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
}

// Steps that shared a frame still share it; an animation elsewhere that
// showed the same frame keeps it at its own size.
TEST(TileAmountChange, ResizedFramesBelongToTheirAnimation)
{
    // Two steps share one frame, which another animation also shows.
    const TFrame shared = std::make_shared<QByteArray>(QByteArray(64, '\x11'));
    TAnimHeader h;
    h.Steps = 2;
    h.TileAmount = 2;
    h.Flags = AnimFlag::isModular;
    TAnimData d;
    d.Frames = { shared, shared };
    d.FrameSize = 64;
    TAnimData other;
    other.Frames = { shared };
    other.FrameSize = 64;

    // Three tiles add 32 zero bytes; both steps still share the new frame, while the other
    // animation keeps its 64 bytes, so the frame is replaced rather than grown in place.
    SetTileAmount(h, d, 3);
    EXPECT_EQ(*d.Frames[0], QByteArray(64, '\x11') + QByteArray(32, '\0'));
    EXPECT_EQ(d.Frames[0], d.Frames[1]);
    EXPECT_EQ(other.Frames[0]->size(), 64);
    EXPECT_EQ(d.FrameSize, 96);
    EXPECT_EQ(h.TileAmount, 3);
}

TEST_F(OptionPanel, WidthButtonsStepThroughTheArrangementsThatDivideTheTileAmount)
{
    const int seed = AnimatedTestGame::PaletteSeed(Three);
    const QByteArray& frame = game.threeAnimations[0].frames[0]; // 12 tiles, 4 x 3
    // Checks the arrangement, which width buttons can be used and the preview drawn in that
    // arrangement.
    const auto expectShape = [&](int width, int height, bool plus, bool minus) {
        EXPECT_EQ(Anim(0).Width, width);
        EXPECT_EQ(Anim(0).Height, height);
        EXPECT_EQ(Control<QPushButton>("Cmd_Width_Plus")->isEnabled(), plus);
        EXPECT_EQ(Control<QPushButton>("Cmd_Width_Minus")->isEnabled(), minus);
        EXPECT_EQ(Picture("AnimImage"), ExpectedFrame(frame, width, height, 0, seed));
    };
    Load(Three);
    // 12 tiles divide as 1, 2, 3, 4, 6 or 12 wide: from 4, minus goes to 3, 2 and 1, where minus
    // turns off.
    Click("Cmd_Width_Minus");
    expectShape(3, 4, true, true);
    Click("Cmd_Width_Minus");
    expectShape(2, 6, true, true);
    Click("Cmd_Width_Minus");
    expectShape(1, 12, true, false);

    Load(Three);
    // Plus goes to 6 and 12, where plus turns off.
    Click("Cmd_Width_Plus");
    expectShape(6, 2, true, true);
    Click("Cmd_Width_Plus");
    expectShape(12, 1, false, true);
    EXPECT_FALSE(Anim(0).HeaderChanged) << "the arrangement is the preview's own";
}

TEST_F(OptionPanel, PlayStepsThroughTheAnimationOnEachTick)
{
    const int seed = AnimatedTestGame::PaletteSeed(Three);
    const QList<QByteArray>& frames = game.threeAnimations[1].frames;
    Load(Three);
    Select(1); // 4 steps
    Click("Cmd_PlayAnim");
    EXPECT_TRUE(Timer()->isActive());
    EXPECT_EQ(Text("Cmd_PlayAnim"), QStringLiteral("Stop Anim"));
    // At speed 5 the timer runs every 1024 ms, as in the speed table.
    EXPECT_EQ(Timer()->interval(), 1024) << "speed 5";
    for (int step : { 1, 2, 3, 0, 1 }) {
        SCOPED_TRACE(step);
        // Each tick moves on one step and wraps after the fourth; the bar, label, preview and
        // first tile follow.
        window->Timer_AnimTimer();
        EXPECT_EQ(state->Step, step);
        EXPECT_EQ(Bar("SBar_AnimStep")->value(), step);
        EXPECT_EQ(Text("Lbl_AnimStep"), QString::number(step));
        EXPECT_EQ(Picture("AnimImage"), ExpectedFrame(frames[step], 8, 1, 0, seed));
        EXPECT_EQ(Picture("Img_Tile"), ExpectedFrame(frames[step], 8, 1, 0, seed).copy(0, 0, 8, 8));
    }

    // Playback goes on with the next animation; one step keeps showing step 0.
    Select(2);
    EXPECT_TRUE(Timer()->isActive());
    window->Timer_AnimTimer();
    EXPECT_EQ(state->Step, 0);
    EXPECT_EQ(Picture("AnimImage"), ExpectedFrame(game.threeAnimations[2].frames[0], 3, 1, 0, seed));
    Click("Cmd_PlayAnim");
    EXPECT_FALSE(Timer()->isActive());
    EXPECT_EQ(Text("Cmd_PlayAnim"), QStringLiteral("Play Anim"));
}

TEST_F(OptionPanel, TicksWithoutAnimationsChangeNothing)
{
    Load(Three);
    Select(1);
    Click("Cmd_PlayAnim");
    // Loading animations stops the timer, and a tick with nothing loaded moves nothing.
    Load(AnimatedTestGame::NoAnimations);
    EXPECT_FALSE(Timer()->isActive()) << "Load Animations stops playback";
    const int step = state->Step;
    window->Timer_AnimTimer();
    EXPECT_EQ(state->Step, step);
    EXPECT_EQ(Bar("SBar_AnimStep")->value(), step);
    EXPECT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    // Removing the last animation leaves the timer running; its ticks change nothing.
    Load(One);
    Click("Cmd_PlayAnim");
    // Removing the only animation leaves the timer on; its tick must leave the step bar at 0.
    Click("Cmd_Remove");
    ASSERT_EQ(state->Count, 0);
    EXPECT_TRUE(Timer()->isActive());
    window->Timer_AnimTimer();
    EXPECT_EQ(Bar("SBar_AnimStep")->value(), 0);
    EXPECT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
}

TEST_F(OptionPanel, TheMousePicksTilesOfThePreviewForTheTileEditor)
{
    const int seed = AnimatedTestGame::PaletteSeed(Three);
    const QImage frame = ExpectedFrame(game.threeAnimations[0].frames[0], 4, 3, 0, seed); // 4 x 3 tiles
    const auto tile = [&](int x, int y) { return frame.copy(x * 8, y * 8, 8, 8); };
    Load(Three);
    // At display size 2 each tile covers 16 x 16 pixels of the preview.
    Bar("SBar_Size")->setValue(2);
    const QPoint image = Control("AnimImage")->pos();

    // (17,9) is column 17 / 16 = 1, row 9 / 16 = 0; the outline sits one pixel outside the tile,
    // from 1 * 16 - 1 = 15, and is 16 + 2 = 18 wide.
    Press("AnimImage", { 17, 9 }); // column 1, row 0 at display size 2
    EXPECT_EQ(Control("Shp_SelectedTile")->geometry(), QRect(image.x() + 15, image.y() - 1, 18, 18));
    EXPECT_EQ(Picture("Img_Tile"), tile(1, 0));
    EXPECT_EQ(Picture("Img_Tile_Small"), tile(1, 0));

    // Holding the button selects tile after tile; outside the frame nothing changes.
    Move("AnimImage", { 40, 20 });
    EXPECT_EQ(Picture("Img_Tile"), tile(2, 1));
    // (70,20) is column 4 and (10,50) row 3, both outside the 4 x 3 tiles (64 x 48 pixels), so the
    // tile stays.
    Move("AnimImage", { 70, 20 });
    Move("AnimImage", { 10, 50 });
    EXPECT_EQ(Picture("Img_Tile"), tile(2, 1));
    EXPECT_EQ(Control("Shp_SelectedTile")->geometry(), QRect(image.x() + 31, image.y() + 15, 18, 18));
    Snapshot(QStringLiteral("panel-picked-tile"));
    Release("AnimImage", { 10, 20 });
    // After release, moving the mouse picks nothing.
    Move("AnimImage", { 1, 1 });
    EXPECT_EQ(Picture("Img_Tile"), tile(2, 1)) << "released";

    // The display size scales the image, the small tile and the outline around the selected tile.
    Bar("SBar_Size")->setValue(3);
    // At size 3 tiles are 24 pixels: the preview is 4 * 24 by 3 * 24, and the outline for tile
    // (2,1) starts at 47, 23 and is 26 wide.
    EXPECT_EQ(Text("Lbl_Size"), QStringLiteral("3x"));
    EXPECT_EQ(Control("AnimImage")->size(), QSize(96, 72));
    EXPECT_EQ(Control("Img_Tile_Small")->size(), QSize(24, 24));
    EXPECT_EQ(Control("Shp_SelectedTile")->geometry(), QRect(image.x() + 47, image.y() + 23, 26, 26));

    // In edit mode the preview leaves the selected tile alone.
    Check("Chk_Edit")->setChecked(true);
    // In edit mode a press on the preview does not pick a tile.
    Press("AnimImage", { 2, 2 });
    Release("AnimImage", { 2, 2 });
    Check("Chk_Edit")->setChecked(false);
    EXPECT_EQ(Picture("Img_Tile"), tile(2, 1));

    // Another animation starts at tile 0, and so does its outline.
    Select(1);
    // Tile 0 at size 3 puts the outline at (-1,-1) from the preview, 26 x 26.
    EXPECT_EQ(Control("Shp_SelectedTile")->geometry(), QRect(image.x() - 1, image.y() - 1, 26, 26));
    EXPECT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    Bar("SBar_Size")->setValue(4);
    Snapshot(QStringLiteral("panel-size-4"));
}

} // namespace
