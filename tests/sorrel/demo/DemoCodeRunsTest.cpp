// SPDX-License-Identifier: GPL-2.0-or-later
// The demo game's own code, run instruction by instruction: what the editors
// read from it must also be what it does.
#include "DemoLayout.h"
#include "DemoQueue.h"
#include "DemoRomImage.h"
#include "GbaMachine.h"

#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace {
// Runs the demo ROM's remainder routine on the emulated machine and compares it with C++ unsigned
// %, including dividends and divisors with the top bit set and divisors larger than the dividend.
TEST(DemoCode, RemainderRoutineComputesTheUnsignedRemainder)
{
    TGbaMachine machine(DemoRom());
    const std::pair<quint32, quint32> cases[] = {
        { 0, 1 },
        { 4, 5 },
        { 5, 5 },
        { 7, 5 },
        { 255, 5 },
        { 1000, 7 },
        { 0xFFFFFFFF, 3 },
        { 0xFFFFFFFF, 0x80000001 },
        { 0x80000000, 0x7FFFFFFF },
        { 123456789, 1 },
        { 17, 0x10000000 },
        { 0x9ABCDEF0, 0x12345 },
        { 0xF0000000, 0x0FFFFFFF },
    };
    for (const auto& [dividend, divisor] : cases)
        EXPECT_EQ(machine.Call(DEMO_UMODSI3, dividend, divisor), dividend % divisor)
            << dividend << " % " << divisor;
    // A zero divisor is expected to return 0 rather than trap.
    EXPECT_EQ(machine.Call(DEMO_UMODSI3, 5, 0), 0u) << "division by zero";
}

// The same cases for the quotient routine, compared with C++ unsigned /.
TEST(DemoCode, DivisionRoutineComputesTheUnsignedQuotient)
{
    TGbaMachine machine(DemoRom());
    const std::pair<quint32, quint32> cases[] = {
        { 0, 1 },
        { 4, 5 },
        { 5, 5 },
        { 143, 12 },
        { 144, 12 },
        { 255, 12 },
        { 0xFFFFFFFF, 3 },
        { 0xFFFFFFFF, 0x80000001 },
        { 0x80000000, 0x7FFFFFFF },
        { 123456789, 1 },
        { 17, 0x10000000 },
        { 0x9ABCDEF0, 0x12345 },
    };
    for (const auto& [dividend, divisor] : cases)
        EXPECT_EQ(machine.Call(DEMO_UDIVSI3, dividend, divisor), dividend / divisor)
            << dividend << " / " << divisor;
    EXPECT_EQ(machine.Call(DEMO_UDIVSI3, 5, 0), 0u) << "division by zero";
}

// The expected value goes through two tables: the bank's pointer at DEMO_MAP_GROUPS + 4 * bank,
// then the map's header pointer 4 * map past it.
TEST(DemoCode, MapHeaderLookupReadsTheMapBankTable)
{
    const QByteArray& rom = DemoRom();
    TGbaMachine machine(rom);
    for (quint32 bank : { 0u, 1u })
        for (quint32 map : { 0u, 1u }) {
            if (bank == 1 && map == 1)
                continue; // bank 1 has one map
            const quint32 expected = RomWord(rom, RomWord(rom, DEMO_MAP_GROUPS + 4 * bank) + 4 * map);
            EXPECT_EQ(machine.Call(DEMO_GET_MAP_HEADER, bank, map), expected) << bank << "." << map;
        }
}

// The first map is entered before the init routine, and the init is expected to install both
// callbacks before any frame runs.
TEST(DemoCode, EachFrameQueuesTheAnimationsWhosePhaseHasCome)
{
    const QByteArray& rom = DemoRom();
    TGbaMachine machine(rom);
    EnterFirstMap(machine, rom);

    machine.Call(DEMO_INIT_TILESET_ANIMS);
    ASSERT_NE(machine.ReadWord(DEMO_RAM_CALLBACK1), 0u);
    ASSERT_NE(machine.ReadWord(DEMO_RAM_CALLBACK2), 0u);

    // 600 frames cross the 256 wrap twice; frame 300, for example, must leave the counter at 44.
    for (quint32 frame = 1; frame <= 600; ++frame) {
        machine.Call(DEMO_UPDATE_TILESET_ANIMS);
        const quint32 timer = frame % 256; // the counters run up to 256
        ASSERT_EQ(machine.ReadHalfword(DEMO_RAM_COUNTER1), timer);
        // Each frame's queued copies are compared with those expected for that timer value, so a
        // missed or extra copy fails on the frame it happens.
        ASSERT_EQ(QueuedCopies(machine), ExpectedCopies(rom, timer)) << "frame " << frame;
    }
}
} // namespace
