#pragma once

#include "anim/RoutineInstall.h"

#include <optional>

class QSettings;
class QWidget;

// Insert Routine's question which routine to write, preset to the answer
// last given (kept in the user's settings, never in Sorrel.ini).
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
    static constexpr const char* SettingKey = "InsertRoutine/GameTiming";

    TGameTimingQuestion(QSettings& settings, QWidget* parent);

    // The user's choice, remembered for next time; empty when cancelled.
    std::optional<TGameTiming> Ask();

    TGameTiming Remembered() const;
    void Remember(TGameTiming timing);

private:
    QSettings& settings;
    QWidget* parent;
};
