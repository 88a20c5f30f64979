// SPDX-License-Identifier: GPL-2.0-or-later
// Headers made from a recorded schedule: one phase test per place where the
// game's copies allow it, the shortest list that repeats, a list shared by
// places that show the same frames, and a refusal where no phase test fits.
#include "anim/ScheduleTables.h"
#include "anim/TimingMeasure.h"

#include <functional>
#include <gtest/gtest.h>

namespace ScheduleTablesCases {
// Destinations are read as tiles counted from this base, 32 bytes each. For example, VramStart +
// 744 * 32 is start tile 744.
constexpr quint32 VramStart = 0x06000000;

// A schedule of length m where copy(t) gives the copies for counter value t.
TTilesetSchedule Schedule(
    quint32 m, const std::function<std::vector<TEmulatedCopy>(quint32)>& copy, bool secondary = true)
{
    // Builds a recorded schedule for tileset 3 where Frames[t] = copy(t) for t from 0 to m - 1.
    TTilesetSchedule s;
    s.Tileset = 3;
    s.Secondary = secondary;
    s.Recorded = true;
    s.Length = m;
    for (quint32 t = 0; t < m; ++t)
        s.Frames << copy(t);
    return s;
}

// Gives each header the frame list its ListOf index names, in header order, as RoutineCopies takes
// them.
QList<QList<quint32>> FramesOf(const TScheduledTileset& ts, const QList<QList<quint32>>& lists)
{
    QList<QList<quint32>> frames;
    for (qint32 l : ts.ListOf)
        frames << lists[l];
    return frames;
}

// The headers run as the extended routine runs them give the schedule back.
void ExpectSameCopies(
    const TTilesetSchedule& s, const TScheduledTileset& ts, const QList<QList<quint32>>& lists)
{
    // Counter t must reproduce recorded frame (t + Start) mod Length. With Start 5 and Length 64,
    // counter 0 is checked against Frames[5] and counter 60 against Frames[1].
    for (quint32 t = 0; t < s.Length; ++t)
        ASSERT_EQ(RoutineCopies(ts.Headers, FramesOf(ts, lists), t, true),
            s.Frames[qsizetype((t + s.Start) % s.Length)])
            << "counter " << t;
}

TEST(ScheduleTables, ARemainderPhaseGetsTheModuloTestAndTheShortestList)
{
    // Copies 8 tiles (0x100 / 32) every 12 frames, cycling through 5 sources. 120 frames covers
    // that cycle twice. Since 12 is no all-ones mask, the header needs the modulo phase test, and
    // one list of 5 is the shortest that repeats.
    const auto s = Schedule(120, [](quint32 t) {
        return t % 12 == 0 ? std::vector<TEmulatedCopy> { { 0x08100000 + (t / 12) % 5 * 0x100,
                   VramStart + 744 * 32, 0x100 } }
                           : std::vector<TEmulatedCopy> {};
    });
    TScheduledTileset ts;
    QList<QList<quint32>> lists;
    ASSERT_TRUE(HeadersFromSchedule(s, ts, lists)) << ts.Problem.toStdString();
    ASSERT_EQ(ts.Headers.size(), 1);
    const TAnimHeader& h = ts.Headers[0];
    EXPECT_TRUE(h.Has(AnimFlag::hasModuloPhase));
    EXPECT_EQ(h.SpeedMask, 12);
    EXPECT_EQ(h.Slot, 0);
    EXPECT_TRUE(h.Has(AnimFlag::isModular));
    EXPECT_EQ(h.Steps, 5);
    EXPECT_EQ(h.StartTile, 744);
    EXPECT_EQ(h.TileAmount, 8);
    EXPECT_EQ(ts.Length, 120);
    ASSERT_EQ(lists.size(), 1);
    EXPECT_EQ(lists[0].size(), 5);
    ExpectSameCopies(s, ts, lists);
}

// Eight places, each a step behind the one before; two more places that
// show the same frames as the first share its list.
TEST(ScheduleTables, RotatedPlacesGetTheirOwnListsAndARepeatedListIsStoredOnce)
{
    // 256 frames hold 8 places × 32 steps. Place k sits at tile 640 + 4k and shows source (step -
    // k) & 7, a step behind place k - 1. The place at tile 960 is copied on slot 0's frames and
    // shows step & 7, the same as slot 0's place. That gives 9 headers over 8 lists.
    const auto s = Schedule(256, [](quint32 t) {
        std::vector<TEmulatedCopy> copies;
        const quint32 slot = t % 8, step = t / 8;
        copies.push_back(
            { 0x08100000 + ((step - slot) & 7) * 0x80, VramStart + (640 + 4 * slot) * 32, 0x80 });
        if (slot == 0)
            copies.push_back({ 0x08100000 + (step & 7) * 0x80, VramStart + 960 * 32, 0x80 });
        return copies;
    });
    TScheduledTileset ts;
    QList<QList<quint32>> lists;
    ASSERT_TRUE(HeadersFromSchedule(s, ts, lists)) << ts.Problem.toStdString();
    ASSERT_EQ(ts.Headers.size(), 9);
    EXPECT_EQ(lists.size(), 8) << "slot 0's place and the extra place show the same frames";
    for (const TAnimHeader& h : ts.Headers) {
        EXPECT_EQ(h.SpeedMask, 7);
        EXPECT_EQ(h.Speed, 3);
        EXPECT_EQ(h.Steps, 7);
        EXPECT_FALSE(h.Has(AnimFlag::hasModuloPhase));
    }
    EXPECT_EQ(ts.Headers.back().StartTile, 960) << "queued second in its frame, as the game does";
    ExpectSameCopies(s, ts, lists);
}

TEST(ScheduleTables, AStartOffsetAndThePrimaryCounterAreKept)
{
    // Copies happen where (t + 5) % 16 == 1 in counter terms, i.e. t % 16 == 12. That value is the
    // expected Slot.
    auto s = Schedule(64, [](quint32 t) {
        return t % 16 == 1 ? std::vector<TEmulatedCopy> { { 0x08100000 + t, VramStart + 32, 32 } }
                           : std::vector<TEmulatedCopy> {};
    });
    s.Start = 5;
    s.FollowsPrimaryCounter = true;
    TScheduledTileset ts;
    QList<QList<quint32>> lists;
    ASSERT_TRUE(HeadersFromSchedule(s, ts, lists)) << ts.Problem.toStdString();
    ASSERT_EQ(ts.Headers.size(), 1);
    EXPECT_EQ(ts.Headers[0].Slot, 12);
    EXPECT_TRUE(ts.Headers[0].Has(AnimFlag::usesPrimaryTimer));
    ExpectSameCopies(s, ts, lists);
}

TEST(ScheduleTables, WhatNoPhaseTestOrHeaderCanExpressIsRefused)
{
    // The refused cases are copies only at counters 0 and 1 of 640, one destination written twice
    // in a frame, a destination at 0x02000000 below VramStart, and a 30-byte copy that is not a
    // multiple of 32.
    const struct {
        const char* name;
        quint32 length;
        std::function<std::vector<TEmulatedCopy>(quint32)> copies;
    } cases[] = {
        { "copies only at 0 and 1 of a 640-frame counter", 640,
            [](quint32 t) {
                return t < 2 ? std::vector<TEmulatedCopy> { { 0x08100000, VramStart, 32 } }
                             : std::vector<TEmulatedCopy> {};
            } },
        { "the same place twice in one frame", 16,
            [](quint32) {
                return std::vector<TEmulatedCopy> { { 0x08100000, VramStart, 32 },
                    { 0x08100020, VramStart, 32 } };
            } },
        { "a destination outside VRAM", 16,
            [](quint32) {
                return std::vector<TEmulatedCopy> { { 0x08100000, 0x02000000, 32 } };
            } },
        { "a size that is no whole number of tiles", 16,
            [](quint32) {
                return std::vector<TEmulatedCopy> { { 0x08100000, VramStart, 30 } };
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TScheduledTileset ts;
        QList<QList<quint32>> lists;
        EXPECT_FALSE(HeadersFromSchedule(Schedule(c.length, c.copies), ts, lists));
        EXPECT_FALSE(ts.Problem.isEmpty());
    }
}

// A tileset whose code could not be run keeps its table headers.
TEST(ScheduleTables, AnUnrecordedTilesetKeepsItsTableHeaders)
{
    // An unrecorded schedule with a Problem keeps its table header, gets Length 256 and carries
    // the Problem through.
    TTilesetSchedule failed;
    failed.Tileset = 0;
    failed.Problem
        = QStringLiteral("Its start-up routine was stopped: It runs longer than 10000 instructions.");
    TAnimHeader h;
    h.SpeedMask = 15;
    h.Speed = 4;
    h.Steps = 3;
    h.AnimAmount = 1;
    const TScheduleTables tables = MakeScheduleTables({ failed }, { { h } });
    ASSERT_EQ(tables.Tilesets.size(), 1);
    EXPECT_FALSE(tables.Tilesets[0].FromSchedule);
    EXPECT_EQ(tables.Tilesets[0].Headers, TAnimHeaderArray { h });
    EXPECT_EQ(tables.Tilesets[0].Length, 256);
    EXPECT_EQ(tables.Tilesets[0].Problem, failed.Problem);
}
} // namespace ScheduleTablesCases
