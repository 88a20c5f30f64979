// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "gfx/DoorColors.h"
#include "gfx/DoorDrawing.h"

#include <QJsonObject>

#include <QString>
#include <optional>

class MapTables;
class RomFile;
struct DoorRecord;
struct GameInfo;

// Quenby's settings as the command line reads them: the program's own
// Settings.ini, or the one in the folder --settings names. They are only read:
// a missing key counts as its default and is not written.

// Refuses (ERefused) a folder that does not exist.
void UseSettingsFolder(const QString& folder);

// The automatic backup before a change ("AutoBackup", on unless "0").
bool AutoBackupSetting();

// The built-in palette the window draws the game's doors with (the family's
// choice, "Palette", or the family's first), or the one asked for.
DoorPalette ChosenPalette(std::optional<int> paletteId, const GameInfo& game);

// The "GamePalette" setting's text (empty when missing).
QString GamePaletteSetting();

// --palette game: the game's own palette, whatever the settings say.
inline constexpr int GamePaletteRequest = 0;

// The colours the window draws door `door` with: the game's palette (from
// the tilesets of the maps that hold its block, else the built-in choice)
// when "GamePalette" is not "0", else the built-in choice; or what paletteId asks.
DoorColors ChosenDoorColors(std::optional<int> paletteId, const RomFile& rom, const GameInfo& game,
    const MapTables& maps, const DoorRecord& door);

// The colours as JSON: source ("game" or "built-in"), builtInPalette, name,
// primaryTileset and secondaryTileset (offsets or null), slots, description.
QJsonObject DoorColorsJson(const DoorColors& colors);
