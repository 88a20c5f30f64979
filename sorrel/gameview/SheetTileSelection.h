// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "GameVram.h"
#include "MetatileSheet.h"

#include <QList>
#include <QRect>
#include <QSet>

// One 8 x 8 place of the sheet: a quarter (0 top-left, 1 top-right,
// 2 bottom-left, 3 bottom-right) of a metatile.
struct TSheetSpot {
    int Metatile = -1; // index in the sheet; -1 for none
    int Quarter = 0;
    bool Valid() const { return Metatile >= 0; }
};

TSheetSpot SpotAt(const TMetatileSheet& sheet, QPoint pixel);
QRect SpotRect(const TMetatileSheet& sheet, TSheetSpot spot);

// The tiles a place shows: the bottom layer's, and the top layer's unless
// every pixel of it is transparent (colour 0), as the game draws it.
QList<int> TilesAt(const TMetatileSheet& sheet, const TGameVram& vram, TSheetSpot spot);

// A run of BG tiles: first ... first + amount - 1.
struct TTileRun {
    int First = 0;
    int Amount = 0;
    bool IsEmpty() const { return Amount <= 0; }
    int Last() const { return First + Amount - 1; }
};

// The places the user picked on the sheet (by dragging over tiles or by
// picking whole metatiles) and the run of tiles they show.
class TSheetTileSelection {
public:
    bool IsEmpty() const { return places.isEmpty(); }
    void Clear() { places.clear(); }
    // Every place whose 8 x 8 cell lies in cells (in tile cells of the sheet: pixel / 8).
    void AddCells(const TMetatileSheet& sheet, const QRect& cells);
    // Adds the metatile's four places, or removes them when all are selected.
    void ToggleMetatile(int metatile);
    bool Contains(TSheetSpot spot) const { return places.contains(Key(spot)); }
    QList<TSheetSpot> Spots() const;

    // The tiles the places show, in ascending order, each once.
    QList<int> Tiles(const TMetatileSheet& sheet, const TGameVram& vram) const;
    // From the lowest to the highest of them.
    TTileRun Run(const TMetatileSheet& sheet, const TGameVram& vram) const;

private:
    static int Key(TSheetSpot spot) { return spot.Metatile * 4 + spot.Quarter; }
    QSet<int> places;
};
