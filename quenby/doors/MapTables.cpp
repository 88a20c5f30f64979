// SPDX-License-Identifier: GPL-2.0-or-later
#include "doors/MapTables.h"

#include "doors/DoorRecord.h"
#include "doors/RomFile.h"

#include <QHash>
#include <QSet>
#include <optional>

namespace {
// gMapGroups of each listed version.
struct MapGroupsRow {
    const char* GameCode;
    int Revision;
    qint64 Offset;
};
// Holds the same 11 code and revision pairs as SupportedGames; any other version has no map groups
// offset.
constexpr MapGroupsRow MapGroupsTable[] = {
    { "AXVE", 0, 0x308588 },
    { "AXVE", 1, 0x3085A0 },
    { "AXVE", 2, 0x3085A0 },
    { "AXPE", 0, 0x308518 },
    { "AXPE", 1, 0x308530 },
    { "AXPE", 2, 0x308530 },
    { "BPRE", 0, 0x3526A8 },
    { "BPRE", 1, 0x352718 },
    { "BPGE", 0, 0x352688 },
    { "BPGE", 1, 0x3526F8 },
    { "BPEE", 0, 0x486578 },
};

// Map header: +0x00 layout pointer (0x1C bytes in all).
constexpr qint64 MapHeaderSize = 0x1C;
// Layout: +0x00 s32 width, +0x04 s32 height, +0x0C block data, +0x10
// primary and +0x14 secondary tileset header.
constexpr qint64 LayoutReadSize = 0x18;
// Offsets of pointers within a layout; LayoutReadSize covers the last of them, 0x14 + 4 = 0x18.
constexpr qint64 LayoutBlocks = 0x0C;
constexpr qint64 LayoutPrimary = 0x10;
constexpr qint64 LayoutSecondary = 0x14;
constexpr qint64 TilesetHeaderSize = 0x18;
// A block is 16 bits and only the low 10 are kept as the metatile, so ids run 0 to 0x3FF.
constexpr quint16 BlockMetatileMask = 0x3FF;

// Far beyond the games (FireRed has 43 groups and about 430 maps, none
// wider or higher than a few hundred blocks), far below a long stall.
constexpr int MaxGroups = 256;
constexpr int MaxMapsInGroup = 1024;
constexpr int MaxMaps = 4096;
constexpr qint64 MaxLayoutSide = 1024;
constexpr qint64 MaxBlocksInMap = 0x10000;
// Counts only distinct block data: layouts sharing block data add to it once.
constexpr qint64 MaxBlocksInAll = 0x400000;

QString MapOffsetText(qint64 offset)
{
    return QStringLiteral("0x") + QString::number(offset, 16).toUpper();
}

// The file offset a word points to when count bytes from there lie in the file, else -1.
qint64 PointedBlock(const RomFile& rom, qint64 site, qint64 count)
{
    // A word below 0x08000000 gives a negative offset and is refused, as is one whose count bytes
    // run past the end of the file.
    const qint64 offset = PointerToOffset(rom.ReadWord(site));
    return offset >= 0 && rom.Contains(offset, count) ? offset : -1;
}

struct Layout {
    qint64 Blocks = -1;
    qint64 BlockCount = 0;
    qint64 Primary = -1;
    qint64 Secondary = -1;
};

// The layout a map header leads to, when everything it names lies in the file.
std::optional<Layout> PlausibleLayout(const RomFile& rom, qint64 header)
{
    if (!rom.Contains(header, MapHeaderSize))
        return std::nullopt;
    // The layout must hold 0x18 bytes, so that width, height and all three pointers can be read.
    const qint64 layout = PointedBlock(rom, header, LayoutReadSize);
    if (layout < 0)
        return std::nullopt;
    // Read as signed 32-bit, so a word of 0x80000000 or more becomes negative and fails the check
    // below.
    const qint64 width = qint32(rom.ReadWord(layout));
    const qint64 height = qint32(rom.ReadWord(layout + 4));
    // Each side from 1 to 1024, and no more than 0x10000 blocks in all: 256×256 passes, 512×256
    // does not.
    if (width < 1 || height < 1 || width > MaxLayoutSide || height > MaxLayoutSide || width * height > MaxBlocksInMap)
        return std::nullopt;
    Layout found;
    found.BlockCount = width * height;
    // Each block is 2 bytes, so the block data needs width × height × 2 bytes in the file.
    found.Blocks = PointedBlock(rom, layout + LayoutBlocks, found.BlockCount * 2);
    found.Primary = PointedBlock(rom, layout + LayoutPrimary, TilesetHeaderSize);
    found.Secondary = PointedBlock(rom, layout + LayoutSecondary, TilesetHeaderSize);
    // A layout is taken only when its block data and both tileset headers lie in the file.
    if (found.Blocks < 0 || found.Primary < 0 || found.Secondary < 0)
        return std::nullopt;
    return found;
}

std::bitset<MetatileIdCount> MetatilesOf(const RomFile& rom, const Layout& layout)
{
    std::bitset<MetatileIdCount> used;
    const QByteArray blocks = rom.Read(layout.Blocks, layout.BlockCount * 2);
    // Blocks are little-endian: bytes 0x05, 0x84 give 0x8405 and so metatile 0x005. The i + 1
    // bound drops a trailing odd byte.
    for (qint64 i = 0; i + 1 < blocks.size(); i += 2)
        used.set((quint8(blocks[i]) | quint8(blocks[i + 1]) << 8) & BlockMetatileMask);
    return used;
}
} // namespace

// Ruby and Sapphire break out of the switch to the return after it, which also serves any value
// outside the three enumerators.
TilesetSlots TilesetSlotsOf(GameFamily family)
{
    switch (family) {
    case GameFamily::FireRedLeafGreen:
        return { 640, 7, 13 };
    case GameFamily::Emerald:
        return { 512, 6, 13 };
    case GameFamily::RubySapphire:
        break;
    }
    return { 512, 6, 12 };
}

qint64 MapGroupsOffset(const GameInfo& game)
{
    for (const MapGroupsRow& row : MapGroupsTable)
        if (game.GameCode == QLatin1String(row.GameCode) && game.Revision == row.Revision)
            return row.Offset;
    // -1 for any version not in MapGroupsTable, which Walk turns into a problem.
    return -1;
}

MapTables MapTables::Walk(const RomFile& rom, const GameInfo& game)
{
    MapTables tables;
    const qint64 groups = MapGroupsOffset(game);
    if (groups < 0) {
        tables.problem = QStringLiteral("Quenby knows no map table of this version");
        return tables;
    }
    // A group's list of maps has no end mark: it ends at the first word that
    // leads to no plausible map, or where the next group's list begins.
    QList<qint64> lists;
    // Groups are taken in order, up to MaxGroups, until one whose list pointer, first map header
    // or first layout fails.
    for (int group = 0; group < MaxGroups; ++group) {
        const qint64 list = PointedBlock(rom, groups + 4 * qint64(group), 4);
        const qint64 first = list < 0 ? -1 : PointedBlock(rom, list, MapHeaderSize);
        if (first < 0 || !PlausibleLayout(rom, first))
            break;
        lists.append(list);
    }
    // Used to end a group's map list where another group's list starts, since the lists have no
    // end mark.
    const QSet<qint64> listStarts(lists.begin(), lists.end());
    QSet<qint64> seenHeaders;
    QHash<qint64, std::bitset<MetatileIdCount>> metatilesOfBlocks;
    qint64 blocksRead = 0;
    for (int group = 0; group < lists.size(); ++group) {
        const qint64 list = lists[group];
        for (int number = 0; number < MaxMapsInGroup; ++number) {
            const qint64 site = list + 4 * qint64(number);
            // Entry 0 is the list's own start, which is itself in listStarts, so the check begins
            // at the second entry.
            if (number > 0 && listStarts.contains(site))
                break;
            const qint64 header = PointedBlock(rom, site, MapHeaderSize);
            const std::optional<Layout> layout = header < 0 ? std::nullopt : PlausibleLayout(rom, header);
            if (!layout)
                break;
            // A header already read is skipped without ending the list, so later maps keep their
            // numbers within the group.
            if (seenHeaders.contains(header))
                continue;
            // Checked before the map is added, so tables.maps keeps what was read so far and the
            // problem says how many.
            if (tables.maps.size() >= MaxMaps || blocksRead + layout->BlockCount > MaxBlocksInAll) {
                tables.problem = QStringLiteral("the map table at %1 leads to more maps than any game has; "
                                                "only the first %2 were read")
                                     .arg(MapOffsetText(groups))
                                     .arg(tables.maps.size());
                return tables;
            }
            seenHeaders.insert(header);
            // Block data is read once per offset; maps sharing it reuse the bitset and add nothing
            // more to blocksRead.
            auto known = metatilesOfBlocks.constFind(layout->Blocks);
            if (known == metatilesOfBlocks.constEnd()) {
                blocksRead += layout->BlockCount;
                known = metatilesOfBlocks.insert(layout->Blocks, MetatilesOf(rom, *layout));
            }
            tables.maps.append({ group, number, layout->Primary, layout->Secondary, *known });
        }
    }
    // This also covers a walk whose first group already failed.
    if (tables.maps.isEmpty())
        tables.problem = QStringLiteral("the map table at %1 leads to no map").arg(MapOffsetText(groups));
    return tables;
}

MetatileTilesets TilesetsOfMetatile(const MapTables& tables, quint16 metatile)
{
    MetatileTilesets result;
    // An id outside the bitset gives the result as default-constructed, with no map counted.
    if (metatile >= MetatileIdCount)
        return result;
    // Counted in the order the maps were met, so that a tie goes to the first.
    QList<qint64> secondaries;
    QHash<qint64, int> mapsWithSecondary;
    for (const MapTables::Map& map : tables.Maps()) {
        if (!map.Metatiles.test(metatile))
            continue;
        // The post-increment counts every map with the metatile and records the group and number
        // of the first one.
        if (result.MapsWithMetatile++ == 0) {
            result.FirstGroup = map.Group;
            result.FirstNumber = map.Number;
        }
        if (!mapsWithSecondary.contains(map.Secondary))
            secondaries.append(map.Secondary);
        ++mapsWithSecondary[map.Secondary];
    }
    if (secondaries.isEmpty())
        return result;
    // The secondary met in most maps with the metatile wins, the first met on a tie: maps A (S1,
    // P1), B (S2, P1) and C (S2, P2) give S2, with 2 maps.
    qint64 secondary = secondaries.front();
    for (qint64 candidate : secondaries)
        if (mapsWithSecondary[candidate] > mapsWithSecondary[secondary])
            secondary = candidate;
    // The primary is chosen only among maps with the metatile and the chosen secondary: for B and
    // C above, P1 and P2 tie at one map each and P1, met first, wins.
    QList<qint64> primaries;
    QHash<qint64, int> mapsWithPrimary;
    for (const MapTables::Map& map : tables.Maps()) {
        if (!map.Metatiles.test(metatile) || map.Secondary != secondary)
            continue;
        if (!mapsWithPrimary.contains(map.Primary))
            primaries.append(map.Primary);
        ++mapsWithPrimary[map.Primary];
    }
    // primaries is not empty, since the chosen secondary came from at least one map with the
    // metatile, which this loop meets again.
    qint64 primary = primaries.front();
    for (qint64 candidate : primaries)
        if (mapsWithPrimary[candidate] > mapsWithPrimary[primary])
            primary = candidate;
    result.Found = true;
    result.Primary = primary;
    result.Secondary = secondary;
    // MapsWithPair counts the maps that have the metatile and both chosen tilesets.
    result.MapsWithPair = mapsWithPrimary[primary];
    return result;
}
