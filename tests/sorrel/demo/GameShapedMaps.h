// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Ruby- and Emerald-shaped ROMs with the demo's pictures: the games' tileset
// header layout and counts (512 tiles and metatiles a primary, palettes from
// slot 6 for the secondary), 2 x 2 borders, map names in region map entries
// where the game keeps them, and animation header tables with the table
// routine's signature, so the Map View plays them as after Insert Routine.
// The maps are made up after the games' own: they are no game data.
#include "RomBuilder.h"

namespace GameShapedMaps {
struct TShapedMap {
    const char* Name;
    int Width, Height;
};
// code: "AXVE" or "BPEE"; the first map is 0.0 and connected north to 0.1.
RomBuilder Build(const QByteArray& code, TShapedMap first, TShapedMap second);
} // namespace GameShapedMaps
