// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "AnimModel.h"

class TConfiguration;
class TRom;

// Before Insert Routine a tileset's animation pointer leads to the game's own
// code, not to a header table. What the conversion finds there can still be
// looked at: the headers Insert Routine would write, with the game's frames.
// Nothing of it can be saved until the routine is installed.
constexpr const char* ReadOnlyBeforeInsertMessage
    = "These animations are read from the game's own code; they cannot be changed before the "
      "table-driven routine is installed. Insert Routine is next.";

// Fills state.Count, Headers and Anims for the tileset loaded in
// state.Tileset from the conversion of its code. Headers whose frame table or
// frames are not in the file are left out (the conversion reads patterns of
// code, not what the game will do with them); returns how many were left out.
qint32 LoadConvertedAnimations(TRom& rom, const TConfiguration& config, TTilesetAnimData& state);
