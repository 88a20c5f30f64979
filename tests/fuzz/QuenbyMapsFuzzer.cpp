// SPDX-License-Identifier: GPL-2.0-or-later
// The walk over a game's map tables that gives a door its tilesets. The base
// is FireRed 1.0's map bank table with a few maps and tilesets laid out as the
// game keeps them; the input's first two bytes pick a block (metatile) id,
// the rest patches the tables (offset, length, bytes).
// Properties:
//  - the walk ends, with at most 4096 maps, each group number below 256 and
//    each map's tileset headers inside the file;
//  - the tilesets chosen for the block are those of maps that hold it, the
//    counts are those of a plain count, and no other secondary is used by
//    more of the maps that hold it;
//  - the door's colours come from those tilesets, or from the built-in
//    palette with a reason.
#include "FuzzSupport.h"
#include "MapTablesBuilder.h"

#include "doors/GameInfo.h"
#include "doors/MapTables.h"
#include "doors/RomFile.h"
#include "gfx/DoorColors.h"

#include <QHash>
#include <algorithm>

namespace {
constexpr qint32 DataStart = FireRed10MapGroups + 0x100;

const QByteArray& BaseImage()
{
    static const QByteArray image = [] {
        RomBuilder rom(0x1000);
        rom.GameCode("BPRE");
        MapTablesBuilder tables(rom, FireRed10MapGroups, DataStart);
        const qint32 primary = tables.Tileset(1, false);
        const qint32 first = tables.Tileset(2, true), second = tables.Tileset(3, true);
        tables.Map(0, 3, 2, { 0x285, 1, 2 }, primary, first);
        tables.Map(0, 2, 2, { 0x285, 0x101 }, primary, second);
        tables.Map(1, 1, 3, { 0x101, 0x285 }, primary, first);
        tables.Map(2, 2, 1, { 7 }, primary, second);
        tables.Finish();
        return rom.Image();
    }();
    return image;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const quint16 block = quint16(data[0] | data[1] << 8);
    QByteArray image = BaseImage();
    const qint32 length = qint32(image.size()) - FireRed10MapGroups;
    for (size_t i = 2; i + 4 <= size;) {
        const qint32 offset = (data[i] | data[i + 1] << 8 | data[i + 2] << 16) % length;
        const qint32 count = std::min<qint32>({ qint32(data[i + 3]), qint32(size - i - 4), length - offset });
        image.replace(FireRed10MapGroups + offset, count, FuzzBytes(data + i + 4, size_t(count)));
        i += 4 + size_t(count);
    }
    const RomFile rom = RomFile::FromBytes(image);
    const GameInfo& game = *FindGame(QStringLiteral("BPRE"), 0);
    const MapTables tables = MapTables::Walk(rom, game);
    FUZZ_CHECK(tables.Maps().size() <= 4096, QString::number(tables.Maps().size()));

    int holding = 0;
    QHash<qint64, int> bySecondary;
    for (const MapTables::Map& map : tables.Maps()) {
        FUZZ_CHECK(map.Group >= 0 && map.Group < 256, QString::number(map.Group));
        FUZZ_CHECK(rom.Contains(map.Primary, 0x18) && rom.Contains(map.Secondary, 0x18),
            QStringLiteral("tilesets at %1, %2").arg(map.Primary, 0, 16).arg(map.Secondary, 0, 16));
        if (block < MetatileIdCount && map.Metatiles.test(block)) {
            ++holding;
            ++bySecondary[map.Secondary];
        }
    }
    const MetatileTilesets chosen = TilesetsOfMetatile(tables, block);
    FUZZ_CHECK(chosen.Found == (holding > 0), QString::number(holding));
    FUZZ_CHECK(chosen.MapsWithMetatile == holding,
        QStringLiteral("%1 of %2").arg(chosen.MapsWithMetatile).arg(holding));
    if (chosen.Found) {
        for (auto it = bySecondary.cbegin(); it != bySecondary.cend(); ++it)
            FUZZ_CHECK(it.value() <= bySecondary.value(chosen.Secondary),
                QStringLiteral("secondary %1 is used by more maps").arg(it.key(), 0, 16));
        FUZZ_CHECK(chosen.MapsWithPair >= 1 && chosen.MapsWithPair <= bySecondary.value(chosen.Secondary),
            QString::number(chosen.MapsWithPair));
    }

    const DoorColors colors
        = GameDoorColors(rom, game, tables, block, QByteArray::fromHex("0001070809000c0f"), 8, 7);
    if (colors.FromGame) {
        FUZZ_CHECK(chosen.Found && colors.PrimaryTileset == chosen.Primary
                && colors.SecondaryTileset == chosen.Secondary,
            colors.Description);
    } else {
        FUZZ_CHECK(colors.BuiltInId == 7 && colors.Description.startsWith(QStringLiteral("FRLG Palette 0: ")),
            colors.Description);
    }
    return 0;
}
