// SPDX-License-Identifier: GPL-2.0-or-later
#include "gfx/DoorColors.h"

#include "doors/DoorRecord.h"
#include "doors/GameInfo.h"
#include "doors/MapTables.h"
#include "doors/RomFile.h"
#include "gfx/BuiltInPalettes.h"

#include <QStringList>
#include <algorithm>

namespace {
// Tileset header: +0x01 isSecondary (0 or 1; other values mark compressed
// palettes), +0x08 pointer to 16 palettes of 16 colours.
constexpr qint64 TilesetIsSecondary = 0x01;
// The palettes pointer is a 4-byte word at +0x08, so a header must reach +0x0C to be read.
constexpr qint64 TilesetPalettesField = 0x08;
// 16 palettes × 16 colours × 2 bytes = 512 bytes.
constexpr qint64 TilesetPalettesSize = 16 * 32;

// Upper-case hex with a 0x prefix: 255 gives "0xFF".
QString TilesetOffsetText(qint64 offset)
{
    return QStringLiteral("0x") + QString::number(offset, 16).toUpper();
}

// One slot gives "3", a span gives "0-5".
QString SlotRange(int first, int last)
{
    return first == last ? QString::number(first) : QStringLiteral("%1-%2").arg(first).arg(last);
}
} // namespace

int DoorColors::RowOfTile(int tileInFrame) const
{
    // Built-in colours have no palette numbers, and a negative tile gets row 0. The modulo repeats
    // the numbers when a frame has more tiles than numbers.
    if (PaletteNumbers.isEmpty() || tileInFrame < 0)
        return 0;
    // The game shifts the number into a map entry's top four bits.
    return quint8(PaletteNumbers[tileInFrame % PaletteNumbers.size()]) & 0x0F;
}

ScreenColor DoorColors::Shown(int row, int colorNr) const
{
    // Only colorNr 0 itself shows the backdrop; 16 masks to colour 0 of the table. Row 17 with
    // colour 2 reads row 1, colour 2.
    return colorNr == 0 ? Backdrop : Table.Entry(colorNr & 0x0F, row & 0x0F);
}

std::array<ScreenColor, 16> DoorColors::ShownRow(int row) const
{
    std::array<ScreenColor, 16> colors {};
    for (int c = 0; c < 16; ++c)
        colors[c] = Shown(row, c);
    return colors;
}

int DoorColors::LastRow() const
{
    int last = 0;
    // A TilesPerFrame of 0 or less leaves 0.
    for (int t = 0; t < TilesPerFrame; ++t)
        last = qMax(last, RowOfTile(t));
    return last;
}

QList<int> DoorColors::UsedRows() const
{
    QList<int> rows;
    // qMax(1, …) always lists at least tile 0's row, so the list is never empty and UsedSlotsText
    // always has a part.
    for (int t = 0; t < qMax(1, TilesPerFrame); ++t)
        if (!rows.contains(RowOfTile(t)))
            rows.append(RowOfTile(t));
    std::sort(rows.begin(), rows.end());
    return rows;
}

QString DoorColors::UsedSlotsText() const
{
    if (!FromGame)
        return QStringLiteral("row 0");
    // Runs of three or more as "0-3": "slots 0-3, 7".
    const QList<int> rows = UsedRows();
    QStringList parts;
    // Rows 0, 1, 2, 3, 7 give "0-3, 7"; rows 1, 2 give "1, 2", since a run of two stays as single
    // numbers.
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype end = i;
        while (end + 1 < rows.size() && rows[end + 1] == rows[end] + 1)
            ++end;
        // end − i ≥ 2 means three or more consecutive rows.
        if (end - i >= 2) {
            parts << QStringLiteral("%1-%2").arg(rows[i]).arg(rows[end]);
        } else {
            for (qsizetype k = i; k <= end; ++k)
                parts << QString::number(rows[k]);
        }
        i = end + 1;
    }
    return (rows.size() == 1 ? QStringLiteral("slot ") : QStringLiteral("slots "))
        + parts.join(QStringLiteral(", "));
}

DoorColors BuiltInDoorColors(int id)
{
    DoorColors colors;
    colors.BuiltInId = id;
    // An id outside 1..13 raises std::out_of_range here, through LoadBuiltInPalette.
    const std::array<quint16, 16> words = PaletteWords(LoadBuiltInPalette(id));
    colors.Table = BuildColorTable(words);
    colors.Backdrop = GBAToRGB(words[0]);
    colors.Description = BuiltInPaletteName(id);
    return colors;
}

TilesetPalettes ReadTilesetPalettes(
    const RomFile& rom, const GameInfo& game, qint64 primary, qint64 secondary)
{
    TilesetPalettes result;
    const TilesetSlots slotCounts = TilesetSlotsOf(game.Family);
    // Both tilesets pass the same checks. The first failure returns at once with Error set, and
    // Words may already hold the primary's slots.
    for (const bool isPrimary : { true, false }) {
        const qint64 tileset = isPrimary ? primary : secondary;
        if (!rom.Contains(tileset, TilesetPalettesField + 4)) {
            result.Error = QStringLiteral("the tileset at %1 lies outside the ROM file").arg(TilesetOffsetText(tileset));
            return result;
        }
        // A byte above 1 marks compressed palettes, which are not read.
        if (rom.ReadByte(tileset + TilesetIsSecondary) > 1) {
            result.Error
                = QStringLiteral("the tileset at %1 keeps its palettes compressed").arg(TilesetOffsetText(tileset));
            return result;
        }
        const qint64 palettes = PointerToOffset(rom.ReadWord(tileset + TilesetPalettesField));
        // A negative offset is refused along with one whose 512 bytes run past the file's end.
        if (palettes < 0 || !rom.Contains(palettes, TilesetPalettesSize)) {
            result.Error = QStringLiteral("the palettes of the tileset at %1 lie outside the ROM file")
                               .arg(TilesetOffsetText(tileset));
            return result;
        }
        // Each tileset fills only its share: slots below PrimaryPalettes come from the primary's
        // table, the rest up to PaletteSlots from the secondary's table at the same positions. Any
        // slots from PaletteSlots up stay 0.
        const int first = isPrimary ? 0 : slotCounts.PrimaryPalettes;
        const int end = isPrimary ? slotCounts.PrimaryPalettes : slotCounts.PaletteSlots;
        const QByteArray bytes = rom.Read(palettes, TilesetPalettesSize);
        // With a primary count of 6, words 0..95 come from the primary and words from 96 up to 16
        // × PaletteSlots come from the secondary.
        for (int i = 16 * first; i < 16 * end; ++i)
            result.Words[i] = quint16(quint8(bytes[2 * i]) | quint8(bytes[2 * i + 1]) << 8);
    }
    return result;
}

DoorColors GameDoorColors(const RomFile& rom, const GameInfo& game, const MapTables& maps, quint16 metatile,
    const QByteArray& paletteNumbers, int tilesPerFrame, int fallbackId)
{
    // The fallback is built first, so an invalid fallbackId raises std::out_of_range even when the
    // game palette would have been used.
    DoorColors fallback = BuiltInDoorColors(fallbackId);
    fallback.TilesPerFrame = tilesPerFrame;
    // Every failure returns the built-in colours with the reason in both Description and
    // FallbackReason, and FromGame stays false.
    const auto fallBack = [&](const QString& why) {
        fallback.Description = QStringLiteral("%1: %2").arg(BuiltInPaletteName(fallbackId), why);
        fallback.FallbackReason = why;
        return fallback;
    };
    const MetatileTilesets tilesets = TilesetsOfMetatile(maps, metatile);
    if (!tilesets.Found) {
        // With no maps loaded, the map tables' own problem is the reason; otherwise the reason
        // names the metatile in upper-case hex.
        const QString why = maps.Maps().isEmpty()
            ? maps.Problem()
            : QStringLiteral("no map holds block %1").arg(QString::number(metatile, 16).toUpper());
        return fallBack(why);
    }
    const TilesetPalettes palettes = ReadTilesetPalettes(rom, game, tilesets.Primary, tilesets.Secondary);
    if (!palettes.Error.isEmpty())
        return fallBack(palettes.Error);
    DoorColors colors;
    colors.FromGame = true;
    colors.BuiltInId = fallbackId;
    colors.TilesPerFrame = tilesPerFrame;
    colors.Table = BuildColorTable(palettes.Words);
    // Without palette numbers, every tile uses row 0 through a block of PaletteIndexSize zero
    // bytes.
    colors.PaletteNumbers = paletteNumbers.isEmpty() ? QByteArray(PaletteIndexSize, '\0') : paletteNumbers;
    colors.Backdrop = 0; // black
    colors.PrimaryTileset = tilesets.Primary;
    colors.SecondaryTileset = tilesets.Secondary;
    const TilesetSlots slotCounts = TilesetSlotsOf(game.Family);
    // The two counts, as the text reads, are the maps using this tileset pair out of all maps that
    // hold the metatile.
    colors.Description
        = QStringLiteral("Game palette: slots %1 of the primary tileset at %2, %3 of the "
                         "secondary at %4 (%5 of %6 maps with block %7)")
              .arg(SlotRange(0, slotCounts.PrimaryPalettes - 1), TilesetOffsetText(tilesets.Primary),
                  SlotRange(slotCounts.PrimaryPalettes, slotCounts.PaletteSlots - 1), TilesetOffsetText(tilesets.Secondary))
              .arg(tilesets.MapsWithPair)
              .arg(tilesets.MapsWithMetatile)
              .arg(QString::number(metatile, 16).toUpper());
    return colors;
}
