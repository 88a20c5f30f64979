#pragma once

#include "TilesetPlayback.h"

#include "anim/AnimModel.h"

class TConfiguration;

// What runs the animations of the open ROM.
struct TRoutineTiming {
    bool Installed = false; // the table or the extended routine: the tables can be read
    bool Extended = false;
    quint16 PrimaryLength = 256; // the extended routine's counter lengths
    quint16 SecondaryLength = 256;
};

// The tileset view's picture of the loaded tileset (state.Tileset, with its
// animations as edited in state) and the tileset it is paired with (partner,
// -1 for none; its animations as the ROM holds them), drawn with the game's
// palettes and playing both sides' animations as the installed routine runs
// them (no animation before the routine is installed). Raises the ROM errors
// of loading the partner.
std::unique_ptr<TTilesetPlayback> BuildTilesetPlayback(const TConfiguration& config,
    const TTilesetAnimData& state, qint32 partner, const TRoutineTiming& timing);
