// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "rom/RomType.h"

#include <QtGlobal>

// How many tiles, metatiles and palette slots the game gives the primary and
// the secondary tileset of a map. Tile and metatile numbers of the secondary
// start at the primary's count; its palettes fill the slots after the primary's.
struct TGameCounts {
    int PrimaryTiles = 512;
    int AllTiles = 1024;
    int PrimaryMetatiles = 512;
    int AllMetatiles = 1024;
    int PrimaryPalettes = 6;
    int AllPaletteSlots = 12;
};

TGameCounts GameCountsOf(TRomType romType);
