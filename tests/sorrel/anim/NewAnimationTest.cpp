// SPDX-License-Identifier: GPL-2.0-or-later
#include "anim/AnimModel.h"
#include "anim/AnimSpeed.h"
#include "anim/NewAnimation.h"

#include <gtest/gtest.h>

namespace {

// Each tile takes 32 bytes; writing the amount into the first byte makes runs of different lengths
// compare unequal.
QByteArray Tiles(int amount, char fill)
{
    QByteArray bytes(amount * 32, fill);
    bytes[0] = char(amount); // tells copies of different runs apart
    return bytes;
}

// Tileset 7 marked as secondary, standing for a loaded tileset that has no animations yet.
TTilesetAnimData LoadedSecondary()
{
    TTilesetAnimData state;
    state.Tileset.Number = 7;
    state.Tileset.Header.Secondary = 1;
    return state;
}

TEST(NewAnimation, StepsAreSeparateCopiesOfTheCurrentTiles)
{
    TTilesetAnimData state = LoadedSecondary();
    TNewAnimationRequest r;
    r.StartTile = 514;
    r.TileAmount = 2;
    r.Steps = 3;
    r.CurrentTiles = Tiles(2, 0x5A);
    r.PaletteSlot = 9;
    r.Speed = 3;
    r.Slot = 5;
    const TNewAnimation made = AddNewAnimation(state, r);
    ASSERT_TRUE(made.Made()) << made.Error.toStdString();
    EXPECT_EQ(made.Index, 0);
    EXPECT_EQ(made.PaletteSlot, 9);
    EXPECT_EQ(state.Count, 1);
    EXPECT_TRUE(state.CountChanged);

    const TAnimHeader& h = state.Headers.at(0);
    EXPECT_EQ(h.StartTile, 514);
    EXPECT_EQ(h.TileAmount, 2);
    // Three steps is not a power of two, so the header runs modular with Steps holding the count;
    // speed 3 gives the mask 2^3 - 1 = 7.
    EXPECT_EQ(h.StepCount(), 3);
    EXPECT_TRUE(h.Has(AnimFlag::isModular));
    EXPECT_EQ(h.Speed, 3);
    EXPECT_EQ(h.SpeedMask, 7);
    EXPECT_EQ(h.Slot, 5);

    const TAnimData& d = state.Anims.at(0);
    // Two tiles give 2 * 32 = 64 bytes per frame, and tile 514 lies at 0x06000000 + 514 * 32 =
    // 0x06004040 in VRAM.
    EXPECT_EQ(d.FrameSize, 64);
    EXPECT_EQ(d.VramAddress, 0x06000000u + 514 * 32);
    // The frame pointers stay zero because the frames have no place in the ROM yet.
    EXPECT_EQ(d.FramePtrs, QList<quint32>(3, 0));
    ASSERT_EQ(d.Frames.size(), 3);
    for (const TFrame& f : d.Frames)
        EXPECT_EQ(*f, r.CurrentTiles);
    // Each step must own its bytes, so that editing one step leaves the others alone.
    EXPECT_NE(d.Frames.at(0).get(), d.Frames.at(1).get());
    EXPECT_TRUE(d.ImagesChanged && d.StepsChanged && d.SizeChanged && d.HeaderChanged);
}

// Four steps is a power of two, so Steps is stored as the mask 3 rather than the count, and four
// tiles take the 2 by 2 shape.
TEST(NewAnimation, PowerOfTwoStepsRunThroughTheMask)
{
    TTilesetAnimData state = LoadedSecondary();
    TNewAnimationRequest r;
    r.TileAmount = 4;
    r.Steps = 4;
    r.CurrentTiles = Tiles(4, 1);
    ASSERT_TRUE(AddNewAnimation(state, r).Made());
    EXPECT_FALSE(state.Headers.at(0).Has(AnimFlag::isModular));
    EXPECT_EQ(state.Headers.at(0).Steps, 3);
    EXPECT_EQ(state.Anims.at(0).Width, 2);
    EXPECT_EQ(state.Anims.at(0).Height, 2);
}

// Each refusal must leave the state exactly as loaded, with no animation counted and no change
// flag set. "copy of another size" gives 32 bytes for two tiles, which need 64; "slot beyond the
// step" uses speed 2, which gives 4 frames per step, so slot 4 is out of range; 256 steps exceed
// MaxStepCount(8) = 255.
TEST(NewAnimation, RefusedRequestsChangeNothing)
{
    struct Case {
        const char* what;
        int start, amount, steps, bytes, palette, speed, slot;
    };
    const Case cases[] = {
        { "no tiles", 0, 0, 1, 0, 0, 4, 0 },
        { "past the last tile", 1020, 8, 1, 8 * 32, 0, 4, 0 },
        { "too many tiles", 0, 101, 1, 101 * 32, 0, 4, 0 },
        { "copy of another size", 0, 2, 1, 32, 0, 4, 0 },
        { "palette slot 16", 0, 1, 1, 32, 16, 4, 0 },
        { "speed 9", 0, 1, 1, 32, 0, 9, 0 },
        { "slot beyond the step", 0, 1, 1, 32, 0, 2, 4 },
        { "no steps", 0, 1, 0, 32, 0, 4, 0 },
        { "more steps than the speed holds", 0, 1, 256, 32, 0, 8, 0 },
    };
    for (const Case& c : cases) {
        TTilesetAnimData state = LoadedSecondary();
        TNewAnimationRequest r;
        r.StartTile = c.start;
        r.TileAmount = c.amount;
        r.Steps = c.steps;
        r.CurrentTiles = QByteArray(c.bytes, 0);
        r.PaletteSlot = c.palette;
        r.Speed = quint8(c.speed);
        r.Slot = quint8(c.slot);
        const TNewAnimation made = AddNewAnimation(state, r);
        EXPECT_FALSE(made.Made()) << c.what;
        EXPECT_FALSE(made.Error.isEmpty()) << c.what;
        EXPECT_EQ(state.Count, 0) << c.what;
        EXPECT_FALSE(state.CountChanged) << c.what;
    }
    // A default state stands for no tileset loaded; even a valid request is refused then.
    TTilesetAnimData none;
    TNewAnimationRequest r;
    r.CurrentTiles = Tiles(1, 0);
    EXPECT_FALSE(AddNewAnimation(none, r).Made()) << "no tileset loaded";
}

// The first byte of tile t is set to t, so each returned tile shows which tile of the slot it came
// from. The last argument, 512, is where a secondary tileset's tiles begin: secondary tile 514 is
// slot tile 514 - 512 = 2, while a primary's tile 5 is slot tile 5.
TEST(NewAnimation, TilesOfSlotFollowTheTilesetsPlaceInVram)
{
    TTilesetSlot slot;
    slot.Header.Secondary = 1;
    for (int t = 0; t < 16; ++t)
        slot.Tiles.Data[size_t(t) * 32] = quint8(t);
    const QByteArray tiles = TilesOfSlot(slot, 514, 2, 512);
    ASSERT_EQ(tiles.size(), 64);
    EXPECT_EQ(tiles.at(0), 2);
    EXPECT_EQ(tiles.at(32), 3);
    // Tiles 510 to 513 would cross below 512; a refused run gives an empty array rather than a
    // partial one.
    EXPECT_TRUE(TilesOfSlot(slot, 510, 4, 512).isEmpty()) << "a run into the primary's tiles";
    slot.Header.Secondary = 0;
    EXPECT_EQ(TilesOfSlot(slot, 5, 1, 512).at(0), 5);
    EXPECT_TRUE(TilesOfSlot(slot, 511, 2, 512).isEmpty()) << "a run into the secondary's tiles";
}

// Frames per step is 2^speed: 0 gives 1, 3 gives 8, 8 gives 256. The seconds are rounded to two
// places, 256 frames giving 4.29 s.
TEST(AnimSpeed, FramesAndSecondsOfEachSpeed)
{
    EXPECT_EQ(FramesPerStep(0), 1);
    EXPECT_EQ(FramesPerStep(3), 8);
    EXPECT_EQ(FramesPerStep(8), 256);
    EXPECT_EQ(FramesAndSeconds(8), "every 8 frames, 0.13 s");
    EXPECT_EQ(FramesAndSeconds(1), "every frame, 0.02 s");
    EXPECT_EQ(FramesAndSeconds(256), "every 256 frames, 4.29 s");
    EXPECT_EQ(MaxStepCount(1), 32767);
    EXPECT_EQ(MaxStepCount(8), 255);
    // With hasModuloPhase set, SpeedMask is the divisor, so 12 frames per step rather than 2^3 =
    // 8.
    TAnimHeader modulo;
    modulo.Set(AnimFlag::hasModuloPhase, true);
    modulo.SpeedMask = 12;
    modulo.Speed = 3;
    EXPECT_EQ(FramesPerStepOf(modulo), 12);
}

// Only powers of two up to 256 map back to a speed; 12, 512 and 0 do not. The extra arguments
// bound the speed, and with 1 to 8 a single frame is refused. The problem text names both
// neighbours when there are two and only 256 when the count lies above it.
TEST(AnimSpeed, FramesToSpeedWhereTheRoutineCanExpressIt)
{
    EXPECT_EQ(SpeedOfFrames(8), 3);
    EXPECT_EQ(SpeedOfFrames(1), 0);
    EXPECT_EQ(SpeedOfFrames(256), 8);
    EXPECT_EQ(SpeedOfFrames(1, 1, 8), std::nullopt);
    EXPECT_EQ(SpeedOfFrames(12), std::nullopt);
    EXPECT_EQ(SpeedOfFrames(512), std::nullopt);
    EXPECT_EQ(SpeedOfFrames(0), std::nullopt);
    EXPECT_TRUE(FramesProblem(16).isEmpty());
    EXPECT_EQ(FramesProblem(12, 1, 8),
        "The routine cannot change a picture every 12 frames: it can every 2, 4, 8, 16, 32, 64, 128 or 256 "
        "frames (nearest: 8 or 16).");
    EXPECT_TRUE(FramesProblem(300).endsWith("(nearest: 256)."));
    EXPECT_EQ(FramesProblem(1, 1, 8).left(47), "The routine cannot change a picture every frame");
}

} // namespace
