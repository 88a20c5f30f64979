// SPDX-License-Identifier: GPL-2.0-or-later
#include "GameSets.h"

#include "rom/RomType.h"

namespace GameSets {
using namespace GameSymbol;

// Built once, on the first call, and handed out by reference. Each side gives its counter, maximum
// and callback addresses in that order.
const TGame& FireRed()
{
    // Table order: only the first entry is a primary, and the last secondary has no start-up
    // routine. pairs keeps its empty default.
    static const TGame game { "FireRed", "BPRE", TRomType::FireRedLeafGreen,
        { 0x03000FAE, 0x03000FB0, 0x03000FB8 }, { 0x03000FB2, 0x03000FB4, 0x03000FBC },
        { { fr_init_general, false }, { fr_init_celadon, true }, { fr_init_vermilion_gym, true },
            { fr_init_celadon_gym, true }, { fr_init_silph, true }, { fr_init_mt_ember, true },
            { 0, true } } };
    return game;
}

const TGame& Ruby()
{
    // Here the first two entries, general and building, are the primaries.
    static const TGame game { "Ruby", "AXVE", TRomType::RubySapphire, { 0x030006C2, 0x030006C4, 0x030006CC },
        { 0x030006C6, 0x030006C8, 0x030006D0 },
        { { rs_init_general, false }, { rs_init_building, false }, { rs_init_rustboro, true },
            { rs_init_mauville, true }, { rs_init_lavaridge, true }, { rs_init_ever_grande, true },
            { rs_init_pacifidlog, true }, { rs_init_cave, true }, { rs_init_bike_shop, true },
            { rs_init_underwater, true }, { rs_init_sootopolis_gym, true }, { rs_init_mauville_gym, true },
            { rs_init_elite_four, true }, { rs_init_petalburg, true }, { 0, true } } };
    return game;
}

namespace {
// Built in three passes: 75 secondaries with no routine, then start-up routines placed by tileset
// number, then the two primaries marked. Numbers missing from startups, such as 8 to 10, stay
// without code.
TGame MakeEmerald()
{
    TGame g { "Emerald", "BPEE", TRomType::Emerald, { 0x03000F36, 0x03000F38, 0x03000F40 },
        { 0x03000F3A, 0x03000F3C, 0x03000F44 }, std::vector<TTileset>(75, TTileset { 0, true }),
        { 1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14, 15, 17, 19, 30, 44, 46, 51, 58, 61, 65, 74 } };
    const std::pair<qint32, qint32> startups[] = { { 0, em_init_general }, { 1, em_init_petalburg },
        { 2, em_init_rustboro }, { 3, em_init_dewford }, { 4, em_init_slateport }, { 5, em_init_mauville },
        { 6, em_init_lavaridge }, { 7, em_init_fallarbor }, { 11, em_init_ever_grande },
        { 12, em_init_pacifidlog }, { 13, em_init_sootopolis }, { 14, em_init_bfo_west },
        { 15, em_init_bfo_east }, { 16, em_init_building }, { 19, em_init_cave }, { 30, em_init_bike_shop },
        { 44, em_init_underwater }, { 46, em_init_sootopolis_gym }, { 51, em_init_mauville_gym },
        { 58, em_init_elite_four }, { 61, em_init_battle_dome }, { 65, em_init_battle_pyramid } };
    // Every number in startups must be below 75, since operator[] does not check.
    for (const auto& [n, init] : startups)
        g.tilesets[size_t(n)].startup = init;
    // Tileset 0 (general) and tileset 16 (building) are the primaries.
    g.tilesets[0].secondary = g.tilesets[16].secondary = false;
    return g;
}
} // namespace

const TGame& Emerald()
{
    // A copy of MakeEmerald's result, made once on the first call.
    static const TGame game = MakeEmerald();
    return game;
}
} // namespace GameSets
