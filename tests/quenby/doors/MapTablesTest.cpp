// SPDX-License-Identifier: GPL-2.0-or-later
// The walk over the map tables that tells which tilesets show a door's block:
// map bank table, group lists, headers, layouts and block data, each bounded.
#include "doors/MapTables.h"
#include "MapTablesBuilder.h"
#include "doors/GameInfo.h"
#include "doors/RomFile.h"

#include <functional>
#include <gtest/gtest.h>

namespace {
constexpr qint32 MapData = 0x400000; // beyond FireRed's map bank table
constexpr quint16 SecondaryBlock = 0x285; // FireRed: 640 and up are the secondary's
constexpr quint16 PrimaryBlock = 0x105;

// FireRed 1.0's tables: group 0 has maps A (P, S1), B (P, S2), C (P, S1);
// group 1 has D (P, S2). SecondaryBlock lies in A, B and C, PrimaryBlock
// only in D, 0x3FF in none.
struct FireRedMaps {
    RomBuilder rom { 0x10000 };
    qint32 primary = 0, secondary1 = 0, secondary2 = 0;
    MapTablesBuilder tables { rom, FireRed10MapGroups, MapData };

    FireRedMaps()
    {
        rom.GameCode("BPRE");
        primary = tables.Tileset(1, false);
        secondary1 = tables.Tileset(2, true);
        secondary2 = tables.Tileset(3, true);
        tables.Map(0, 4, 3, { 1, SecondaryBlock, 2 }, primary, secondary1);
        tables.Map(0, 2, 2, { SecondaryBlock }, primary, secondary2);
        tables.Map(0, 5, 1, { 7, 8, 9, 10, SecondaryBlock }, primary, secondary1);
        tables.Map(1, 3, 3, { PrimaryBlock, 4 }, primary, secondary2);
        tables.Finish();
    }
    MapTables Walk() const
    {
        const RomFile file = RomFile::FromBytes(rom.Image());
        return MapTables::Walk(file, *FindGame("BPRE", 0));
    }
};

TEST(MapTables, TheSecondaryMostMapsHoldingTheBlockUseIsTheDoors)
{
    const FireRedMaps game;
    const MapTables tables = game.Walk();
    ASSERT_EQ(tables.Maps().size(), 4);
    EXPECT_TRUE(tables.Problem().isEmpty()) << tables.Problem().toStdString();
    // Group 0's list runs straight into group 1's: map D is group 1's first, not group 0's fourth.
    EXPECT_EQ(tables.Maps()[3].Group, 1);
    EXPECT_EQ(tables.Maps()[3].Number, 0);

    const MetatileTilesets secondaryBlock = TilesetsOfMetatile(tables, SecondaryBlock);
    ASSERT_TRUE(secondaryBlock.Found);
    EXPECT_EQ(secondaryBlock.Secondary, game.secondary1);
    EXPECT_EQ(secondaryBlock.Primary, game.primary);
    EXPECT_EQ(secondaryBlock.MapsWithPair, 2);
    EXPECT_EQ(secondaryBlock.MapsWithMetatile, 3);

    // A primary block takes the secondary of the maps that hold it as well.
    const MetatileTilesets primaryBlock = TilesetsOfMetatile(tables, PrimaryBlock);
    ASSERT_TRUE(primaryBlock.Found);
    EXPECT_EQ(primaryBlock.Secondary, game.secondary2);
    EXPECT_EQ(primaryBlock.MapsWithMetatile, 1);

    EXPECT_FALSE(TilesetsOfMetatile(tables, 0x3FF).Found);
    // Block ids have 10 bits: a tile number beyond them is in no map.
    EXPECT_FALSE(TilesetsOfMetatile(tables, 0x400 | SecondaryBlock).Found);
}

TEST(MapTables, EachListedVersionKeepsItsMapBankTableWhereTheGameDoes)
{
    const struct {
        const char* code;
        int revision;
        qint32 groups;
    } versions[] = { { "AXVE", 0, Ruby10MapGroups }, { "BPRE", 0, FireRed10MapGroups },
        { "BPEE", 0, EmeraldMapGroups } };
    for (const auto& version : versions) {
        SCOPED_TRACE(version.code);
        RomBuilder rom(0x10000);
        rom.GameCode(version.code);
        MapTablesBuilder tables(rom, version.groups, 0x500000);
        const qint32 primary = tables.Tileset(1, false), secondary = tables.Tileset(2, true);
        tables.Map(0, 2, 2, { 0x1F0 }, primary, secondary);
        tables.Finish();
        const RomFile file = RomFile::FromBytes(rom.Image());
        const MapTables walked = MapTables::Walk(file, *FindGame(version.code, version.revision));
        EXPECT_EQ(walked.Maps().size(), 1);
        EXPECT_EQ(TilesetsOfMetatile(walked, 0x1F0).Secondary, secondary);
    }
    // A version Quenby does not list (another language) walks nothing and says why.
    RomBuilder german(0x1000);
    const RomFile file = RomFile::FromBytes(german.Image());
    const MapTables none = MapTables::Walk(file, *UnlistedVersion("BPED", 0));
    EXPECT_TRUE(none.Maps().isEmpty());
    EXPECT_FALSE(none.Problem().isEmpty());
}

qint32 OffsetAt(const RomBuilder& rom, qint32 site)
{
    const QByteArray& image = rom.Image();
    const quint32 word = quint32(quint8(image[site])) | quint32(quint8(image[site + 1])) << 8
        | quint32(quint8(image[site + 2])) << 16 | quint32(quint8(image[site + 3])) << 24;
    return qint32(word - 0x08000000);
}

// Map n (0..3, as FireRedMaps adds them) and its layout.
qint32 Header(const FireRedMaps& g, int map)
{
    return map < 3 ? OffsetAt(g.rom, g.tables.Lists[0] + 4 * map) : OffsetAt(g.rom, g.tables.Lists[1]);
}
qint32 LayoutOf(const FireRedMaps& g, int map)
{
    return OffsetAt(g.rom, Header(g, map));
}

// Damaged or hostile tables end the walk where they stop making sense: no
// read outside the file, no crash, no long stall.
TEST(MapTables, DamagedTablesEndTheWalk)
{
    struct Case {
        const char* name;
        std::function<void(FireRedMaps&)> damage;
        int maps; // what the walk still finds
    };
    const QList<Case> cases {
        { "groups table holds no pointer", [](FireRedMaps& g) { g.rom.Word(FireRed10MapGroups, 0x12345678); },
            0 },
        { "groups table points past the file's end",
            [](FireRedMaps& g) { g.rom.Word(FireRed10MapGroups, 0x0FFFFFF0); }, 0 },
        { "the first map has no blocks", [](FireRedMaps& g) { g.rom.Word(LayoutOf(g, 0), 0); }, 0 },
        { "a damaged pointer in group 0's list",
            [](FireRedMaps& g) { g.rom.Word(g.tables.Lists[0] + 8, 0xFFFFFFFF); }, 3 },
        { "a layout of 0x7FFFFFFF × 0x7FFFFFFF blocks",
            [](FireRedMaps& g) {
                g.rom.Word(LayoutOf(g, 1), 0x7FFFFFFF).Word(LayoutOf(g, 1) + 4, 0x7FFFFFFF);
            },
            2 },
        { "block data past the file's end",
            [](FireRedMaps& g) { g.rom.Word(LayoutOf(g, 2) + 0x0C, 0x08000000 + quint32(g.rom.Size()) - 2); },
            3 },
        { "no secondary tileset", [](FireRedMaps& g) { g.rom.Word(LayoutOf(g, 2) + 0x14, 0); }, 3 },
        { "a list of 5000 pointers to one map",
            [](FireRedMaps& g) {
                const qint32 list = g.rom.Size();
                for (int i = 0; i < 5000; ++i)
                    g.rom.Pointer(list + 4 * i, Header(g, 0));
                g.rom.Pointer(FireRed10MapGroups, list);
            },
            2 },
        { "every group the same list",
            [](FireRedMaps& g) {
                for (int group = 0; group < 300; ++group)
                    g.rom.Pointer(FireRed10MapGroups + 4 * group, g.tables.Lists[1]);
            },
            1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FireRedMaps game;
        c.damage(game);
        const MapTables tables = game.Walk();
        EXPECT_EQ(tables.Maps().size(), c.maps);
        if (c.maps == 0) {
            EXPECT_FALSE(tables.Problem().isEmpty());
        }
    }
}

// Maps of the largest size the walk takes, each with its own blocks: it stops
// once it has read far more than any game holds, and says so.
TEST(MapTables, AWalkThatWouldReadForeverStopsAndSaysWhy)
{
    RomBuilder rom(0x10000);
    rom.GameCode("BPRE");
    MapTablesBuilder tables(rom, FireRed10MapGroups, MapData);
    const qint32 primary = tables.Tileset(1, false), secondary = tables.Tileset(2, true);
    constexpr int Maps = 70;
    for (int i = 0; i < Maps; ++i)
        tables.Map(0, 256, 256, { quint16(i) }, primary, secondary);
    tables.Finish();
    const RomFile file = RomFile::FromBytes(rom.Image());
    const MapTables walked = MapTables::Walk(file, *FindGame("BPRE", 0));
    EXPECT_LT(walked.Maps().size(), Maps);
    EXPECT_GT(walked.Maps().size(), 0);
    EXPECT_TRUE(walked.Problem().contains(QStringLiteral("more maps than any game has")))
        << walked.Problem().toStdString();
}
} // namespace
