// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "GameVram.h"
#include "Metatiles.h"

#include <QImage>
#include <QList>
#include <QRect>

// The metatiles of a primary and a secondary tileset drawn side by side,
// Columns to a row, the secondary's from a new row; one pixel per pixel.
class TMetatileSheet {
public:
    static constexpr int Columns = 8;
    static constexpr int MetatilePixels = 16;

    TMetatileSheet(QList<TMetatile> primary, QList<TMetatile> secondary);

    int Count() const { return int(metatiles.size()); }
    int PrimaryCount() const { return primaryCount; }
    const TMetatile& At(int index) const { return metatiles.at(index); }
    // The game's number of a metatile of the sheet (the secondary's start at secondaryBase).
    int GameNumberOf(int index, int secondaryBase) const
    {
        return index < primaryCount ? index : secondaryBase + index - primaryCount;
    }
    QRect RectOf(int index) const;
    int IndexAt(QPoint pixel) const; // -1 outside every metatile
    QSize Size() const { return image.size(); }
    const QImage& Image() const { return image; }

    // Metatiles with an entry that names a tile in [first, end).
    QList<int> MetatilesShowing(int first, int end) const;
    void DrawAll(const TGameVram& vram);
    void Draw(int index, const TGameVram& vram);

private:
    QPoint PlaceOf(int index) const;

    QList<TMetatile> metatiles;
    int primaryCount = 0;
    int primaryRows = 0;
    std::array<QList<int>, TGameVram::TileCount> users; // tile -> metatiles that show it
    QImage image;
};
