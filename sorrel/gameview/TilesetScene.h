// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "TilesetPlayback.h"

#include "anim/AnimModel.h"
#include "anim/InstalledRoutine.h"

#include <optional>

class TConfiguration;

// What runs the animations of the open ROM.
struct TRoutineTiming {
    bool Installed = false; // the table or the extended routine: the tables can be read
    bool Extended = false;
    bool GameCode = false; // the game's own routines: their code is run to learn the copies
    quint16 PrimaryLength = 256; // the extended routine's counter lengths
    quint16 SecondaryLength = 256;
    std::optional<TExactRoutinePlace> Exact; // where each tileset's own length is read
    std::optional<quint16> LoadedLength; // the loaded tileset's length as edited, not yet saved
};

class TRom;
// The routine the ROM holds, and each side's counter length under it.
TRoutineTiming RoutineTimingOf(TRom& rom, const TConfiguration& config);

// The tileset view's picture of the loaded tileset (state.Tileset, with its
// animations as edited in state) and the tileset it is paired with (partner,
// -1 for none; its animations as the ROM holds them), drawn with the game's
// palettes and playing both sides' animations as the installed routine runs
// them, or, before Insert Routine, as the game's own code runs them. Raises the ROM errors
// of loading the partner.
std::unique_ptr<TTilesetPlayback> BuildTilesetPlayback(const TConfiguration& config,
    const TTilesetAnimData& state, qint32 partner, const TRoutineTiming& timing);
