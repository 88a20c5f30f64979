#include "DemoQueue.h"

#include "DemoLayout.h"
#include "DemoRomImage.h"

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

std::vector<TQueued> QueuedCopies(const TGbaMachine& machine)
{
    std::vector<TQueued> queued;
    for (quint32 i = 0; i < machine.ReadByte(DEMO_RAM_QUEUE_COUNT); ++i) {
        const quint32 at = DEMO_RAM_QUEUE + 12 * i;
        queued.push_back({ machine.ReadWord(at), machine.ReadWord(at + 4), machine.ReadWord(at + 8) });
    }
    return queued;
}

void EnterFirstMap(TGbaMachine& machine, const QByteArray& rom)
{
    const quint32 map0 = RomWord(rom, RomWord(rom, DEMO_MAP_GROUPS));
    machine.WriteWord(DEMO_RAM_MAP_HEADER, RomWord(rom, map0));
}
