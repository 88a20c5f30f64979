// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "gfx/DoorAnimationFile.h"

#include <QString>
#include <optional>

// What one run of quenby-cli is asked to do, with every argument already
// checked for its form (numbers, extensions, options that go together).
struct CliRequest {
    QString Command; // "info", "list", "export", "import" or "resize"
    QString Rom;
    bool Json = false;
    QString SettingsFolder; // empty: the program's own settings

    int Door = 0; // export, import: 1-based, as the window's list counts
    QString File; // export: OUT, import: FILE
    DoorFileFormat Format = DoorFileFormat::Binary; // of File, by its extension
    std::optional<int> Palette; // export: built-in palette id, or 0 for the game's, instead of the setting's

    int Amount = 0; // resize
    std::optional<qint64> At; // resize --at
    bool Auto = false; // resize --auto
    std::optional<qint64> From; // resize --auto --from
    bool Force = false; // resize: overwrite bytes that are not free space

    // Writing commands.
    bool DryRun = false;
    enum class Backup { AsSettings, Always, Never };
    Backup BackupChoice = Backup::AsSettings;
};
