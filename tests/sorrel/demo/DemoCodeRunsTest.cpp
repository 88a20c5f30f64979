// The demo game's own code, run instruction by instruction: what the editors
// read from it must also be what it does.
#include "DemoLayout.h"
#include "DemoRomImage.h"
#include "ThumbMachine.h"

#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace {
TEST(DemoCode, RemainderRoutineComputesTheUnsignedRemainder)
{
    TThumbMachine machine(DemoRom());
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
    EXPECT_EQ(machine.Call(DEMO_UMODSI3, 5, 0), 0u) << "division by zero";
}

TEST(DemoCode, MapHeaderLookupReadsTheMapBankTable)
{
    const QByteArray& rom = DemoRom();
    TThumbMachine machine(rom);
    for (quint32 bank : { 0u, 1u })
        for (quint32 map : { 0u, 1u }) {
            if (bank == 1 && map == 1)
                continue; // bank 1 has one map
            const quint32 expected = RomWord(rom, RomWord(rom, DEMO_MAP_GROUPS + 4 * bank) + 4 * map);
            EXPECT_EQ(machine.Call(DEMO_GET_MAP_HEADER, bank, map), expected) << bank << "." << map;
        }
}

struct TQueued {
    quint32 Source, Destination, Size;
    bool operator==(const TQueued&) const = default;
};
std::ostream& operator<<(std::ostream& os, const TQueued& q)
{
    return os << std::hex << "{" << q.Source << " -> " << q.Destination << ", " << q.Size << "}";
}

// What the demo's four animations should queue on timer value t.
std::vector<TQueued> ExpectedCopies(const QByteArray& rom, quint32 t)
{
    auto frame = [&](quint32 table, quint32 step) { return RomWord(rom, table + 4 * step); };
    auto vram = [](quint32 tile) { return DEMO_VRAM + tile * 32; };
    std::vector<TQueued> copies;
    if (t % 16 == 0)
        copies.push_back({ frame(DEMO_FRAMES_FLOWER, (t >> 4) % DEMO_FLOWER_STEPS), vram(DEMO_FLOWER_TILE),
            DEMO_FLOWER_TILES * 32 });
    if (t % 16 == 1)
        copies.push_back({ frame(DEMO_FRAMES_WATER, (t >> 4) % DEMO_WATER_STEPS), vram(DEMO_WATER_TILE),
            DEMO_WATER_TILES * 32 });
    if (t % 16 == 2)
        copies.push_back({ frame(DEMO_FRAMES_SHORE, (t >> 4) % DEMO_SHORE_STEPS), vram(DEMO_SHORE_TILE),
            DEMO_SHORE_TILES * 32 });
    if (t % 8 == 0)
        copies.push_back({ frame(DEMO_FRAMES_FOUNTAIN, (t >> 3) % DEMO_FOUNTAIN_STEPS),
            vram(DEMO_FOUNTAIN_TILE), DEMO_FOUNTAIN_TILES * 32 });
    return copies;
}

TEST(DemoCode, EachFrameQueuesTheAnimationsWhosePhaseHasCome)
{
    const QByteArray& rom = DemoRom();
    TThumbMachine machine(rom);
    // The current map is map 0 of bank 0: its header (in RAM) starts with the layout pointer.
    const quint32 map0 = RomWord(rom, RomWord(rom, DEMO_MAP_GROUPS));
    machine.WriteWord(DEMO_RAM_MAP_HEADER, RomWord(rom, map0));

    machine.Call(DEMO_INIT_TILESET_ANIMS);
    ASSERT_NE(machine.ReadWord(DEMO_RAM_CALLBACK1), 0u);
    ASSERT_NE(machine.ReadWord(DEMO_RAM_CALLBACK2), 0u);

    for (quint32 frame = 1; frame <= 600; ++frame) {
        machine.Call(DEMO_UPDATE_TILESET_ANIMS);
        const quint32 timer = frame % 256; // the counters run up to 256
        ASSERT_EQ(machine.ReadHalfword(DEMO_RAM_COUNTER1), timer);
        std::vector<TQueued> queued;
        for (quint32 i = 0; i < machine.ReadByte(DEMO_RAM_QUEUE_COUNT); ++i) {
            const quint32 at = DEMO_RAM_QUEUE + 12 * i;
            queued.push_back({ machine.ReadWord(at), machine.ReadWord(at + 4), machine.ReadWord(at + 8) });
        }
        ASSERT_EQ(queued, ExpectedCopies(rom, timer)) << "frame " << frame;
    }
}
} // namespace
