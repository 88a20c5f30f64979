// SPDX-License-Identifier: GPL-2.0-or-later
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
    Exact, // the extended routine (exact game timing), either version
    Unknown, // none of them
};

TInstalledRoutine RecognizeRoutine(TRom& rom, qint32 animateTiles);

// The extended routine's part 2, found through the pointer in part 1, and
// the counter lengths stored at its end. Empty when the extended routine is
// not installed or its pointer leads outside the file.
struct TExactRoutinePlace {
    qint32 Part2 = 0;
    TCounterLengths Lengths; // each side's; a tileset's own length comes first where it has one
    bool FirstVersion = false; // one length per side only; SwitchToExact converts it
};
std::optional<TExactRoutinePlace> FindExactRoutine(TRom& rom, const TConfiguration& config);

// Stores new counter lengths in the installed extended routine; false (nothing
// written) when there is none.
bool WriteCounterLengths(TRom& rom, const TConfiguration& config, TCounterLengths lengths);

struct TTilesetHeader;
// The length tileset's counter wraps at under the installed extended routine:
// its own (tileset header bytes 2-3) where the routine reads one, else its side's.
quint16 TilesetCounterLength(const TExactRoutinePlace& place, const TTilesetHeader& header);
// Stores tileset n's own counter length (the extended routine of this version
// only; false, nothing written, otherwise).
bool WriteTilesetCounterLength(TRom& rom, const TConfiguration& config, qint32 tileset, quint16 length);
