// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/CliSettings.h"

#include "cli/CliErrors.h"
#include "doors/DoorRecord.h"
#include "doors/GameInfo.h"
#include "doors/MapTables.h"
#include "doors/RomFile.h"
#include "gfx/BuiltInPalettes.h"
#include "gfx/DoorArrangement.h"
#include "gfx/PaletteChoice.h"
#include "support/Settings.h"

#include <QJsonArray>

#include <QDir>
#include <QFileInfo>

namespace {
// Reads from whatever file SettingsFilePath names at the time of the call, so UseSettingsFolder
// must run before any setting is read for the chosen folder to count.
QString SettingText(const char* key)
{
    // An empty default: ReadIni writes nothing back.
    return ReadIni(
        QString::fromLatin1(SettingsSection), QString::fromLatin1(key), QString(), SettingsFilePath());
}
} // namespace

void UseSettingsFolder(const QString& folder)
{
    if (folder.isEmpty())
        return;
    // Only the folder is checked, and a folder that is not a directory is refused before anything
    // is read; Settings.ini inside it need not exist.
    if (!QFileInfo(folder).isDir())
        throw ERefused(QStringLiteral("The settings folder \"%1\" does not exist.")
                           .arg(QDir::toNativeSeparators(folder)));
    SetSettingsFilePath(QDir(folder).filePath(QStringLiteral("Settings.ini")));
}

bool AutoBackupSetting()
{
    const QString text = SettingText(AutoBackupKey);
    // A missing or empty value falls back to AutoBackupDefault. Any text that toInt reads as
    // nonzero turns backups on, and text that is not a number reads as 0, which is off.
    return (text.isEmpty() ? QString::fromLatin1(AutoBackupDefault) : text).toInt() != 0;
}

DoorPalette ChosenPalette(std::optional<int> paletteId, const GameInfo& game)
{
    if (paletteId)
        return PrepareDoorPalette(QString::number(*paletteId));
    // Without an explicit id, PaletteIdForGame picks one from the general palette setting and the
    // setting of the game's palette family.
    const QString family = SettingText(FamilyPaletteKey(PaletteFamilyOf(game)));
    return PrepareDoorPalette(QString::number(PaletteIdForGame(game, SettingText(PaletteKey), family)));
}

QString GamePaletteSetting()
{
    return SettingText(GamePaletteKey);
}

DoorColors ChosenDoorColors(std::optional<int> paletteId, const RomFile& rom, const GameInfo& game,
    const MapTables& maps, const DoorRecord& door)
{
    const int tilesPerFrame = DoorArrangementFor(game, door.DoorType).TilesPerFrame();
    const auto builtInColors = [&](int id) {
        DoorColors colors = BuiltInDoorColors(id);
        colors.TilesPerFrame = tilesPerFrame;
        return colors;
    };
    // A requested id other than GamePaletteRequest is used directly as a built-in palette. With no
    // id at all, the game's colours are used only when the game palette setting chooses them.
    if (paletteId && *paletteId != GamePaletteRequest)
        return builtInColors(*paletteId);
    const int builtIn = ChosenPalette(std::nullopt, game).Id;
    if (!paletteId && !GamePaletteChosen(SettingText(GamePaletteKey)))
        return builtInColors(builtIn);
    const qint64 numbers = PointerToOffset(door.PaletteDataPointer);
    // The palette numbers are read only when the door points to some and all PaletteIndexSize
    // bytes lie in the ROM. Otherwise an empty array goes to GameDoorColors, with the built-in id
    // beside it.
    const bool hasNumbers = door.HasPaletteData() && rom.Contains(numbers, PaletteIndexSize);
    return GameDoorColors(rom, game, maps, door.TileNumber,
        hasNumbers ? rom.Read(numbers, PaletteIndexSize) : QByteArray(), tilesPerFrame, builtIn);
}

QJsonObject DoorColorsJson(const DoorColors& colors)
{
    QJsonArray slotList;
    if (colors.FromGame)
        for (int row : colors.UsedRows())
            slotList.append(row);
    // Fields that belong to the other source are null rather than left out, so the object always
    // has the same keys.
    const auto offset = [&](qint64 value) { return colors.FromGame ? QJsonValue(value) : QJsonValue(); };
    return {
        { QStringLiteral("source"), colors.FromGame ? QStringLiteral("game") : QStringLiteral("built-in") },
        { QStringLiteral("builtInPalette"), colors.FromGame ? QJsonValue() : QJsonValue(colors.BuiltInId) },
        { QStringLiteral("name"),
            colors.FromGame ? QStringLiteral("Game Palette") : BuiltInPaletteName(colors.BuiltInId) },
        { QStringLiteral("primaryTileset"), offset(colors.PrimaryTileset) },
        { QStringLiteral("secondaryTileset"), offset(colors.SecondaryTileset) },
        { QStringLiteral("slots"), colors.FromGame ? QJsonValue(slotList) : QJsonValue() },
        { QStringLiteral("description"), colors.Description },
    };
}
