// SPDX-License-Identifier: GPL-2.0-or-later
// The copies the installed routine makes frame by frame, and the tileset
// view's picture following them.
#include "gameview/RecordedSchedule.h"
#include "gameview/TableRoutineSchedule.h"
#include "gameview/TilesetPlayback.h"

#include <gtest/gtest.h>

namespace {
// A frame of `tiles` tiles, every pixel colour `colour`.
TFrame SolidFrame(int tiles, int colour)
{
    return std::make_shared<QByteArray>(tiles * 32, char(colour | colour << 4));
}

TAnimHeader Header(
    quint8 speed, quint8 mask, quint8 slot, quint16 startTile, quint16 steps, bool modular = false)
{
    TAnimHeader h;
    h.Speed = speed;
    h.SpeedMask = mask;
    h.Slot = slot;
    h.StartTile = startTile;
    h.Steps = steps;
    h.TileAmount = 1;
    h.Set(AnimFlag::isModular, modular);
    return h;
}

// Step j of each animation fills its tile with colour 1 + j.
void Add(TSideTable& side, const TAnimHeader& h)
{
    side.Headers.append(h);
    TAnimData d;
    for (int j = 0; j < h.StepCount(); ++j)
        d.Frames.append(SolidFrame(1, 1 + j));
    side.Anims.append(d);
    side.Count = int(side.Headers.size());
}

struct TCopySeen {
    TTileCopy::TSide Side;
    int Animation, Step, Destination;
    bool operator==(const TCopySeen&) const = default;
};

QList<TCopySeen> Seen(const ITileCopySource& source, qint64 frame)
{
    QList<TCopySeen> seen;
    for (const TTileCopy& c : source.CopiesAt(frame))
        seen.append({ c.Side, c.Animation, c.Step, c.Destination });
    return seen;
}

constexpr auto P = TTileCopy::TSide::Primary;
constexpr auto S = TTileCopy::TSide::Secondary;

class RoutineSchedule : public ::testing::Test {
protected:
    void SetUp() override
    {
        Add(primary, Header(4, 15, 0, 10, 3)); // 4 steps by AND mask, every 16 frames on phase 0
        Add(primary, Header(4, 15, 1, 20, 5, true)); // 5 steps by modulo, on phase 1
        Add(secondary, Header(3, 7, 0, 700, 1)); // 2 steps, every 8 frames
    }
    TSideTable primary, secondary;
};

TEST_F(RoutineSchedule, TheTableRoutineRunsEachHeaderOnItsPhaseWithOneTimerOf256)
{
    const TTableRoutineSchedule table(primary, secondary, false);
    EXPECT_EQ(Seen(table, 16), (QList<TCopySeen> { { P, 0, 1, 10 }, { S, 0, 0, 700 } }))
        << "timer 16: phase 0, counter 1; the secondary's counter 2 AND 1";
    EXPECT_EQ(Seen(table, 17), (QList<TCopySeen> { { P, 1, 1, 20 } }));
    EXPECT_EQ(Seen(table, 24), (QList<TCopySeen> { { S, 0, 1, 700 } }));
    EXPECT_TRUE(Seen(table, 18).isEmpty());
    EXPECT_EQ(Seen(table, 256 + 48), Seen(table, 48)) << "the timer wraps at 256";
    EXPECT_EQ(Seen(table, 81), (QList<TCopySeen> { { P, 1, 0, 20 } })) << "counter 5 mod 5";
}

TEST_F(RoutineSchedule, AHeaderWithAHigherSlotAheadStopsTheScan)
{
    primary.Headers.swapItemsAt(0, 1);
    primary.Anims.swapItemsAt(0, 1);
    const TTableRoutineSchedule table(primary, {}, false);
    EXPECT_TRUE(Seen(table, 16).isEmpty()) << "slot 1 ahead of slot 0 hides it at phase 0";
    EXPECT_EQ(Seen(table, 17), (QList<TCopySeen> { { P, 0, 1, 20 } }));
}

TEST_F(RoutineSchedule, TheExtendedRoutineHasACounterPerSideModuloPhasesAndThePrimaryTimer)
{
    primary.CounterLength = 48;
    secondary.CounterLength = 10;
    TAnimHeader jet = Header(0, 12, 0, 720, 5, true);
    jet.Set(AnimFlag::hasModuloPhase, true);
    Add(secondary, jet);
    TAnimHeader follower = Header(3, 7, 0, 730, 1);
    follower.Set(AnimFlag::usesPrimaryTimer, true);
    // Behind the jet, which is not on phase 0 at every frame: a separate table keeps the scan simple.
    TSideTable followers;
    Add(followers, follower);
    followers.CounterLength = 10;

    const TTableRoutineSchedule exact(primary, secondary, true);
    EXPECT_EQ(exact.TimerAt(P, 64), 16u);
    EXPECT_EQ(exact.TimerAt(S, 64), 4u);
    EXPECT_EQ(Seen(exact, 64), (QList<TCopySeen> { { P, 0, 1, 10 } })) << "primary timer 16; secondary 4";
    // Frame 60: primary timer 12 runs nothing; secondary timer 0 runs the header on mask 7, then the
    // jet (0 mod 12) with step 0.
    EXPECT_EQ(Seen(exact, 60), (QList<TCopySeen> { { S, 0, 0, 700 }, { S, 1, 0, 720 } }));
    // Frame 96: primary timer 0; secondary timer 6 (6 mod 12 is no phase of the jet).
    EXPECT_EQ(Seen(exact, 96), (QList<TCopySeen> { { P, 0, 0, 10 } }));

    const TTableRoutineSchedule primaryTimer({}, followers, true);
    EXPECT_EQ(Seen(primaryTimer, 16), (QList<TCopySeen> { { S, 0, 0, 730 } }))
        << "the primary timer 16 (counter 2), not the secondary's 6";
    EXPECT_TRUE(Seen(primaryTimer, 6).isEmpty());
}

TEST_F(RoutineSchedule, ThePictureFollowsTheScheduleFrameByFrame)
{
    // Metatile 0 shows primary tile 10, metatile 1 secondary tile 700; tile 20 is on none.
    QList<TMetatile> p(1), s(1);
    for (auto& e : p[0].Entries)
        e.Raw = 10;
    for (auto& e : s[0].Entries)
        e.Raw = 700;
    TGameVram vram;
    for (int c = 0; c < 16; ++c)
        vram.Palette.Colors[0][size_t(c)] = TRgb32(0x100 * c);
    auto source = std::make_shared<TTableRoutineSchedule>(primary, secondary, false);
    TTilesetPlayback playback(TMetatileSheet(p, s), vram, source);
    const auto shown = [&](int metatile) {
        return playback.Sheet().Image().pixel(playback.Sheet().RectOf(metatile).topLeft()) & 0xFFFFFF;
    };
    EXPECT_EQ(shown(0), 0u);

    for (qint64 frame = 1; frame <= 70; ++frame) {
        const QList<QRect> changed = playback.AdvanceTo(frame);
        const quint32 timer = quint32(frame % 256);
        // What the routine left in each tile by this frame: the last step copied.
        const bool primaryRan = (timer & 15) == 0;
        const bool secondaryRan = (timer & 7) == 0;
        if (primaryRan)
            EXPECT_EQ(shown(0), 0x100u * (1 + ((timer >> 4) & 3))) << "frame " << frame;
        if (secondaryRan)
            EXPECT_EQ(shown(1), 0x100u * (1 + ((timer >> 3) & 1))) << "frame " << frame;
        EXPECT_EQ(changed.size(), int(primaryRan) + int(secondaryRan))
            << "only what changes is redrawn; frame " << frame;
    }
    EXPECT_EQ(playback.Frame(), 70);
}

TEST_F(RoutineSchedule, AJumpAheadRunsTheFramesBetween)
{
    QList<TMetatile> p(1);
    for (auto& e : p[0].Entries)
        e.Raw = 10;
    TGameVram vram;
    for (int c = 0; c < 16; ++c)
        vram.Palette.Colors[0][size_t(c)] = TRgb32(c);
    TTilesetPlayback playback(
        TMetatileSheet(p, {}), vram, std::make_shared<TTableRoutineSchedule>(primary, TSideTable {}, false));
    playback.AdvanceTo(50); // the last copy to tile 10 was at 48: step 3
    EXPECT_EQ(playback.Sheet().Image().pixel(0, 0) & 0xFFFFFF, 4u);
}
} // namespace

namespace {
// A schedule recorded from the game's own code drives the same picture.
TEST(RecordedSchedule, PlaysTheRecordedCopiesAndRepeatsThem)
{
    QByteArray rom(0x400, '\0');
    rom.replace(0x100, 32, QByteArray(32, char(0x33)));
    rom.replace(0x120, 32, QByteArray(32, char(0x55)));
    const TRecordedCopy step0 { 0x08000100, 0x06000000 + 10 * 32, 32 };
    const TRecordedCopy step1 { 0x08000120, 0x06000000 + 10 * 32, 32 };
    const TRecordedCopy outside { 0x08000400, 0x06000000, 32 }; // past the ROM's end
    const TRecordedCopy sprites { 0x08000100, 0x06010000, 32 }; // not the BG tiles
    auto source = std::make_shared<TRecordedSchedule>(
        QByteArrayView(rom), QList<QList<TRecordedCopy>> { { step0, outside, sprites }, {}, { step1 }, {} });
    ASSERT_EQ(source->CopiesAt(1).size(), 1);
    EXPECT_EQ(source->CopiesAt(1).first().Destination, 10);
    EXPECT_EQ(*source->CopiesAt(3).first().Source, QByteArray(32, char(0x55)));
    EXPECT_EQ(source->CopiesAt(5).size(), 1) << "the recording repeats";
    EXPECT_TRUE(source->CopiesAt(0).isEmpty());

    QList<TMetatile> p(1);
    for (auto& e : p[0].Entries)
        e.Raw = 10;
    TGameVram vram;
    for (int c = 0; c < 16; ++c)
        vram.Palette.Colors[0][size_t(c)] = TRgb32(c);
    TTilesetPlayback playback(TMetatileSheet(p, {}), vram, source);
    playback.AdvanceTo(1);
    EXPECT_EQ(playback.Sheet().Image().pixel(0, 0) & 0xFFFFFF, 3u);
    playback.AdvanceTo(4);
    EXPECT_EQ(playback.Sheet().Image().pixel(0, 0) & 0xFFFFFF, 5u);
    playback.AdvanceTo(5);
    EXPECT_EQ(playback.Sheet().Image().pixel(0, 0) & 0xFFFFFF, 3u);
}
} // namespace
