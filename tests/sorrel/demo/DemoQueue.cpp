// SPDX-License-Identifier: GPL-2.0-or-later
#include "DemoQueue.h"

#include "DemoLayout.h"
#include "DemoRomImage.h"

// Each bed owns DEMO_BLOOM_TILES consecutive tiles after DEMO_BLOOM_TILE, and tiles are 32 bytes
// each, so bed 2 starts at DEMO_VRAM + (DEMO_BLOOM_TILE + 2 * DEMO_BLOOM_TILES) * 32.
quint32 BedVram(quint32 bed)
{
    return DEMO_VRAM + (DEMO_BLOOM_TILE + DEMO_BLOOM_TILES * bed) * 32;
}

// The copies are pushed in a fixed order (flower, water, shore, fountain, bloom, jet), because
// callers compare the whole vector with the queue and a different order would not compare equal.
// Flower, water and shore each fire on their own phase of a 16-frame cycle and step once per cycle
// (t >> 4).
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
    // The fountain fires every 8 frames and steps once per 8 frames.
    if (t % 8 == 0)
        copies.push_back({ frame(DEMO_FRAMES_FOUNTAIN, (t >> 3) % DEMO_FOUNTAIN_STEPS),
            vram(DEMO_FOUNTAIN_TILE), DEMO_FOUNTAIN_TILES * 32 });
    const quint32 bed = t % 8; // one bed a frame, each a step behind the one before
    // For t = 25 the bed is 1 and its step is (25 >> 3) - 1 = 2, so bed 1 shows the frame that bed
    // 0 showed 8 frames earlier.
    copies.push_back({ frame(DEMO_FRAMES_BLOOM, ((t >> 3) - bed) % DEMO_BLOOM_STEPS), BedVram(bed),
        DEMO_BLOOM_TILES * 32 });
    // The jet steps once per DEMO_JET_PHASE frames, on the frames where that period starts.
    if (t % DEMO_JET_PHASE == 0)
        copies.push_back({ frame(DEMO_FRAMES_JET, (t / DEMO_JET_PHASE) % DEMO_JET_STEPS), vram(DEMO_JET_TILE),
            DEMO_JET_TILES * 32 });
    return copies;
}

// The converted secondary table, sorted by slot: fountain and bed 0 (mask 7,
// slot 0), the jet (mask 12, slot 0), beds 1..7 (mask 7, slots 1..7). The
// scan stops at the first slot above timer AND mask.
std::vector<TQueued> ExpectedTableCopies(const QByteArray& rom, quint32 t)
{
    auto frame = [&](quint32 table, quint32 step) { return RomWord(rom, table + 4 * step); };
    std::vector<TQueued> copies;
    for (const TQueued& q : ExpectedCopies(rom, t))
        if (q.Destination < BedVram(0))
            copies.push_back(q); // the primary's animations and the fountain
    // Every bed uses the same step (t >> 3) & 7, so the beds change together; bed 0 goes before
    // the jet and the other beds after it, following the slot order described above.
    const quint32 bed = t & 7;
    if (bed == 0)
        copies.push_back({ frame(DEMO_FRAMES_BLOOM, (t >> 3) & 7), BedVram(0), DEMO_BLOOM_TILES * 32 });
    // The test is a bit test against DEMO_JET_PHASE, not the t % DEMO_JET_PHASE of ExpectedCopies,
    // and the step advances with t >> 4.
    if ((t & DEMO_JET_PHASE) == 0)
        copies.push_back({ frame(DEMO_FRAMES_JET, (t >> 4) % DEMO_JET_STEPS), DEMO_VRAM + DEMO_JET_TILE * 32,
            DEMO_JET_TILES * 32 });
    if (bed != 0)
        copies.push_back({ frame(DEMO_FRAMES_BLOOM, (t >> 3) & 7), BedVram(bed), DEMO_BLOOM_TILES * 32 });
    return copies;
}

std::vector<TQueued> QueuedCopies(const TGbaMachine& machine)
{
    std::vector<TQueued> queued;
    // The count byte is read again on every pass. Each entry is 12 bytes: source, destination and
    // size words.
    for (quint32 i = 0; i < machine.ReadByte(DEMO_RAM_QUEUE_COUNT); ++i) {
        const quint32 at = DEMO_RAM_QUEUE + 12 * i;
        queued.push_back({ machine.ReadWord(at), machine.ReadWord(at + 4), machine.ReadWord(at + 8) });
    }
    return queued;
}

void EnterFirstMap(TGbaMachine& machine, const QByteArray& rom)
{
    // Two lookups: the word at DEMO_MAP_GROUPS points to the first group's list, and that list's
    // first word points to map 0's header. RomWord masks each GBA pointer down to a file offset.
    const quint32 map0 = RomWord(rom, RomWord(rom, DEMO_MAP_GROUPS));
    machine.WriteWord(DEMO_RAM_MAP_HEADER, RomWord(rom, map0));
}
