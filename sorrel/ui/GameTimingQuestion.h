// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "anim/RoutineInstall.h"

#include <optional>

class QSettings;
class QWidget;

// Insert Routine's question which routine to write, preset to the answer
// last given for the same ROM file (kept in the user's settings, never in
// Sorrel.ini); another ROM starts at the table routine.
class TGameTimingQuestion {
public:
    static constexpr const char* Caption = "Insert Routine";
    static constexpr const char* Question = "Game timing: Table (standard) / Exact (extended routine)";
    static constexpr const char* TableChoice = "Table (standard)";
    static constexpr const char* ExactChoice = "Exact (extended routine)";
    static constexpr const char* Explanation
        = "Table: one 256-frame timer for both tilesets, the routine Sorrel has always written.\n"
          "Exact: a longer routine that counts each tileset the way the game does, so animations "
          "with other periods, rotations and offsets run exactly as in the game, also after the "
          "player crosses into a map with another tileset.";
    // Followed by a digest of the ROM file's absolute path.
    static constexpr const char* SettingGroup = "InsertRoutine/GameTimingOf";

    TGameTimingQuestion(QSettings& settings, QWidget* parent);

    // The user's choice for the ROM in romFile, remembered for it; empty when cancelled.
    std::optional<TGameTiming> Ask(const QString& romFile);

    TGameTiming Remembered(const QString& romFile) const;
    void Remember(const QString& romFile, TGameTiming timing);

private:
    static QString KeyOf(const QString& romFile);
    QSettings& settings;
    QWidget* parent;
};
