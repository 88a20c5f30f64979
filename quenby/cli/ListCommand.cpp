// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/CliOutput.h"
#include "cli/CliRequest.h"
#include "cli/CliRom.h"
#include "cli/CliSettings.h"
#include "cli/Commands.h"
#include "doors/DoorTable.h"
#include "doors/DoorText.h"
#include "doors/MapTables.h"
#include "doors/RomFile.h"
#include "gfx/BuiltInPalettes.h"
#include "gfx/DoorArrangement.h"

#include <QJsonArray>

namespace {
// An empty pointer has no offset; JSON shows it as null.
QJsonValue OffsetValue(quint32 pointer)
{
    return pointer == EmptyPointer ? QJsonValue() : QJsonValue(PointerToOffset(pointer));
}

// The 8 palette numbers, or nothing for an empty pointer or one whose numbers
// do not lie inside the file (zeros read there are no numbers of the door).
std::optional<QByteArray> PaletteNumbers(const RomFile& rom, const DoorRecord& door)
{
    // Both checks come before the read: the door must have palette data, and all PaletteIndexSize
    // bytes must lie inside the file.
    if (!door.HasPaletteData() || !rom.Contains(PointerToOffset(door.PaletteDataPointer), PaletteIndexSize))
        return std::nullopt;
    return ReadPaletteIndex(rom, door.PaletteDataPointer);
}

QJsonObject DoorJson(int number, qint64 entry, const DoorRecord& door, const DoorArrangement& shape,
    const std::optional<QByteArray>& palettes, const QJsonObject& drawnWith)
{
    // paletteNumbers stays null in JSON when there are no numbers.
    QJsonValue numbers;
    if (palettes) {
        QJsonArray array;
        // The cast through quint8 makes a byte such as 0xF0 give 240 rather than -16.
        for (char n : *palettes)
            array.append(int(quint8(n)));
        numbers = array;
    }
    return {
        { QStringLiteral("number"), number },
        { QStringLiteral("name"), DoorListName(number) },
        { QStringLiteral("entryOffset"), entry },
        { QStringLiteral("tileNumber"), door.TileNumber },
        { QStringLiteral("doorType"), door.DoorType },
        { QStringLiteral("graphicsPointer"), qint64(door.GraphicsPointer) },
        { QStringLiteral("graphicsOffset"), OffsetValue(door.GraphicsPointer) },
        { QStringLiteral("paletteDataPointer"), qint64(door.PaletteDataPointer) },
        { QStringLiteral("paletteDataOffset"), OffsetValue(door.PaletteDataPointer) },
        { QStringLiteral("paletteNumbers"), numbers },
        { QStringLiteral("shape"), QStringLiteral("%1x%2").arg(shape.BlocksWide).arg(shape.BlocksHigh) },
        { QStringLiteral("blockBytes"), shape.AnimationBytes() },
        { QStringLiteral("drawnWith"), drawnWith },
    };
}

// "game 2, 7 (2D4A94, 2D4BA4)" or "FRLG Palette 0".
QString DrawnWithText(const DoorColors& colors)
{
    // A built-in choice is shown by its palette name. Colours from the game show the palette rows
    // they use and both tileset offsets, in upper-case hexadecimal.
    if (!colors.FromGame)
        return BuiltInPaletteName(colors.BuiltInId);
    QStringList rows;
    for (int row : colors.UsedRows())
        rows << QString::number(row);
    return QStringLiteral("game %1 (%2, %3)")
        .arg(rows.join(QStringLiteral(", ")), QString::number(colors.PrimaryTileset, 16).toUpper(),
            QString::number(colors.SecondaryTileset, 16).toUpper());
}

QString DoorLine(int number, qint64 entry, const DoorRecord& door, const std::optional<QByteArray>& palettes,
    const QString& drawnWith)
{
    QStringList numbers;
    if (palettes)
        for (char n : *palettes)
            numbers << QString::number(quint8(n));
    // The negative widths pad each field on the right, so the columns line up under the header
    // printed in RunList.
    return QStringLiteral("%1  %2  %3  %4  %5  %6  %7  %8")
        .arg(DoorNumberText(number), -5)
        .arg(QString::number(entry, 16).toUpper(), -7)
        .arg(HexText(door.TileNumber), -4)
        .arg(HexText(door.DoorType), -4)
        .arg(PointerText(door.GraphicsPointer), -8)
        .arg(PointerText(door.PaletteDataPointer), -8)
        .arg(palettes ? numbers.join(QLatin1Char(' ')) : QStringLiteral("-"), -15)
        .arg(drawnWith);
}
} // namespace

void RunList(const CliRequest& request, CliOutput& out)
{
    const RomFile rom(request.Rom);
    const DoorRomView view = ReadDoorRom(rom);
    SetRomFields(out, request.Rom, view);
    out.Line(QStringLiteral(
        "%1 (%2), door table at %3, %4 doors (hexadecimal as the window shows it; palette numbers decimal)")
                 .arg(view.Game.Name, view.GameCode, HexOffset(view.DoorTable))
                 .arg(view.DoorCount));
    out.Line(QStringLiteral("Door   Entry    Tile  Type  Graphics  Palette   Palette numbers  Drawn with"));
    // The map tables are walked once and used for every door's colours.
    const MapTables maps = MapTables::Walk(rom, view.Game);
    QJsonArray doors;
    // Doors are numbered from 1, as in "Door #01", and read at table index number - 1.
    for (int number = 1; number <= view.DoorCount; ++number) {
        const DoorRecord door = ReadDoor(rom, view.DoorTable, number - 1);
        const qint64 entry = DoorEntryOffset(view.DoorTable, number - 1);
        const auto palettes = PaletteNumbers(rom, door);
        // list takes no --palette, so each door's colours follow the settings: the game's palette
        // where the maps give one, otherwise the built-in choice.
        const DoorColors colors = ChosenDoorColors(std::nullopt, rom, view.Game, maps, door);
        doors.append(DoorJson(number, entry, door, DoorArrangementFor(view.Game, door.DoorType), palettes,
            DoorColorsJson(colors)));
        out.Line(DoorLine(number, entry, door, palettes, DrawnWithText(colors)));
    }
    out.Set(QStringLiteral("doors"), doors);
}
