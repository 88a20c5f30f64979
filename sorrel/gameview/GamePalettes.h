// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "PaletteSlotUse.h"
#include "TilesetPairing.h"

#include "anim/AnimModel.h"

class TConfiguration;
class TPalette;

// The game loads only the primary's first palettes (6, or 7 in FireRed/
// LeafGreen) and the secondary's after them: a secondary tileset is drawn
// with primary's palettes in the low slots. Loads them into palette; primary
// -1 leaves palette as it is. Raises ENotAPointer for a header without pointers.
void LoadPrimaryPalettesOfPair(const TConfiguration& config, qint32 primary, TPalette& palette);

// The loaded tileset's metatiles.
QList<TMetatile> MetatilesOf(const TConfiguration& config, const TTilesetSlot& tileset);

// The palette slots the metatiles draw an animation's tiles with, most used
// first; none for a palette animation.
QList<TPaletteSlotUse> PaletteSlotsOf(const QList<TMetatile>& metatiles, const TAnimHeader& header);

// The slot to show an animation with: the most used one, else 0.
int DefaultPaletteSlot(const QList<TPaletteSlotUse>& uses);

// The pairings the maps use with tileset n, the most used first.
QList<TTilesetPair> PairsOfTileset(const TConfiguration& config, qint32 n);

// The primary tileset the maps use most with secondary tileset n; -1 when
// no map layout pairs it (or n is a primary).
qint32 MostUsedPrimaryOf(const TConfiguration& config, qint32 n);
