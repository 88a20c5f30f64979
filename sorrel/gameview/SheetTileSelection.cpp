// SPDX-License-Identifier: GPL-2.0-or-later
#include "SheetTileSelection.h"

#include <algorithm>

namespace {
constexpr int SpotPixels = 8;

// The top layer's colour 0 is transparent, so a top tile adds nothing to a place unless some pixel
// is non-zero.
bool ShowsAnything(const TGameVram& vram, int tile)
{
    for (int y = 0; y < SpotPixels; ++y)
        for (int x = 0; x < SpotPixels; ++x)
            if (vram.Pixel(tile, x, y) != 0)
                return true;
    return false;
}
} // namespace

TSheetSpot SpotAt(const TMetatileSheet& sheet, QPoint pixel)
{
    const int index = sheet.IndexAt(pixel);
    if (index < 0)
        return {};
    const QPoint inside = pixel - sheet.RectOf(index).topLeft();
    // The right half adds 1 and the bottom half adds 2. For example, pixel (20, 9) in the metatile
    // at (16, 0) is inside at (4, 9), which is quarter 2.
    return { index, (inside.x() >= SpotPixels ? 1 : 0) + (inside.y() >= SpotPixels ? 2 : 0) };
}

QRect SpotRect(const TMetatileSheet& sheet, TSheetSpot spot)
{
    const QPoint corner = sheet.RectOf(spot.Metatile).topLeft();
    // Quarter & 1 picks the column and Quarter >> 1 the row, undoing SpotAt's numbering.
    return { corner + QPoint((spot.Quarter & 1) * SpotPixels, (spot.Quarter >> 1) * SpotPixels),
        QSize(SpotPixels, SpotPixels) };
}

QList<int> TilesAt(const TMetatileSheet& sheet, const TGameVram& vram, TSheetSpot spot)
{
    if (!spot.Valid() || spot.Metatile >= sheet.Count())
        return {};
    const TMetatile& m = sheet.At(spot.Metatile);
    // The bottom tile is always listed. The top tile is added only when it differs and has a
    // visible pixel in the current VRAM.
    QList<int> tiles { m.Bottom(spot.Quarter).Tile() };
    const int top = m.Top(spot.Quarter).Tile();
    if (top != tiles.first() && ShowsAnything(vram, top))
        tiles.append(top);
    return tiles;
}

void TSheetTileSelection::AddCells(const TMetatileSheet& sheet, const QRect& cells)
{
    for (int y = cells.top(); y <= cells.bottom(); ++y)
        for (int x = cells.left(); x <= cells.right(); ++x) {
            // Each cell is sampled at its top-left pixel; cells outside every metatile give an
            // invalid spot and are skipped.
            const TSheetSpot spot = SpotAt(sheet, QPoint(x * SpotPixels, y * SpotPixels));
            if (spot.Valid())
                places.insert(Key(spot));
        }
}

void TSheetTileSelection::ToggleMetatile(int metatile)
{
    // The check runs before any change, so a partly selected metatile becomes fully selected
    // rather than flipping quarter by quarter.
    bool all = true;
    for (int q = 0; q < 4; ++q)
        all = all && places.contains(Key({ metatile, q }));
    for (int q = 0; q < 4; ++q)
        if (all)
            places.remove(Key({ metatile, q }));
        else
            places.insert(Key({ metatile, q }));
}

QList<TSheetSpot> TSheetTileSelection::Spots() const
{
    // A key is Metatile * 4 + Quarter, so sorting keys orders by metatile and then quarter, and k
    // / 4 and k % 4 undo it.
    QList<int> keys(places.cbegin(), places.cend());
    std::sort(keys.begin(), keys.end());
    QList<TSheetSpot> spots;
    for (int k : keys)
        spots.append({ k / 4, k % 4 });
    return spots;
}

QList<int> TSheetTileSelection::Tiles(const TMetatileSheet& sheet, const TGameVram& vram) const
{
    QList<int> tiles;
    for (const TSheetSpot& spot : Spots())
        tiles.append(TilesAt(sheet, vram, spot));
    std::sort(tiles.begin(), tiles.end());
    // Sorting and then unique leaves each tile once, since several places can show the same tile.
    tiles.erase(std::unique(tiles.begin(), tiles.end()), tiles.end());
    return tiles;
}

TTileRun TSheetTileSelection::Run(const TMetatileSheet& sheet, const TGameVram& vram) const
{
    const QList<int> tiles = Tiles(sheet, vram);
    if (tiles.isEmpty())
        return {};
    // The run spans every tile between the lowest and highest, selected or not. Tiles {5, 9} give
    // First 5, Amount 5.
    return { tiles.first(), tiles.last() - tiles.first() + 1 };
}
