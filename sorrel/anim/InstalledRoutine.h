#pragma once

#include "RoutineInstall.h"

#include <optional>

class TConfiguration;
class TRom;

// What runs the tileset animations of an open ROM, told by the six bytes at
// animate_tiles + 16.
enum class TInstalledRoutine {
    GameOwn, // the game's own per-tileset routines: Insert Routine is the next step
    Table, // the table routine
    Exact, // the extended routine (exact game timing)
    Unknown, // none of them
};

TInstalledRoutine RecognizeRoutine(TRom& rom, qint32 animateTiles);

// The extended routine's part 2, found through the pointer in part 1, and
// the counter lengths stored at its end. Empty when the extended routine is
// not installed or its pointer leads outside the file.
struct TExactRoutinePlace {
    qint32 Part2 = 0;
    TCounterLengths Lengths;
};
std::optional<TExactRoutinePlace> FindExactRoutine(TRom& rom, const TConfiguration& config);

// Stores new counter lengths in the installed extended routine; false (nothing
// written) when there is none.
bool WriteCounterLengths(TRom& rom, const TConfiguration& config, TCounterLengths lengths);
