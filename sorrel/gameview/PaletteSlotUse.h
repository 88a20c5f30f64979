// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Metatiles.h"

#include <QList>

// How often the tileset's metatile entries draw an animation's tiles with
// one palette slot.
struct TPaletteSlotUse {
    int Slot = 0;
    int Uses = 0;
    bool operator==(const TPaletteSlotUse&) const = default;
};

// The palette slots of the entries that name a tile in firstTile ...
// firstTile + tileAmount - 1, the most used first (equal counts: the lower
// slot first). Empty when no metatile shows those tiles.
QList<TPaletteSlotUse> PaletteSlotsUsed(const QList<TMetatile>& metatiles, int firstTile, int tileAmount);
