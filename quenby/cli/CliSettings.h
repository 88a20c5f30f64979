#pragma once

#include "gfx/DoorDrawing.h"

#include <QString>
#include <optional>

// Quenby's settings as the command line reads them: the program's own
// Settings.ini, or the one in the folder --settings names. They are only read:
// a missing key counts as its default and is not written.

// Refuses (ERefused) a folder that does not exist.
void UseSettingsFolder(const QString& folder);

// The automatic backup before a change ("AutoBackup", on unless "0").
bool AutoBackupSetting();

// The built-in palette the window draws the game's doors with (the family's
// choice, "Palette", or the family's first), or the one asked for.
DoorPalette ChosenPalette(std::optional<int> paletteId, const QString& gameCode);
