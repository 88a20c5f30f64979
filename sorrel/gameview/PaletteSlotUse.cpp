// SPDX-License-Identifier: GPL-2.0-or-later
#include "PaletteSlotUse.h"

#include <algorithm>

QList<TPaletteSlotUse> PaletteSlotsUsed(const QList<TMetatile>& metatiles, int firstTile, int tileAmount)
{
    // PaletteSlot is Raw >> 12, so it is always 0 to 15 and fits this array.
    std::array<int, 16> uses {};
    for (const TMetatile& m : metatiles)
        for (const TMetatileEntry& e : m.Entries)
            if (e.Tile() >= firstTile && e.Tile() < firstTile + tileAmount)
                ++uses[size_t(e.PaletteSlot())];
    QList<TPaletteSlotUse> used;
    for (int slot = 0; slot < 16; ++slot)
        if (uses[size_t(slot)] > 0)
            used.append({ slot, uses[size_t(slot)] });
    // The counts were gathered in slot order, and stable_sort keeps that order among equal counts,
    // which puts the lower slot first.
    std::stable_sort(used.begin(), used.end(), [](const auto& a, const auto& b) { return a.Uses > b.Uses; });
    return used;
}
