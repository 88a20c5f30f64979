// SPDX-License-Identifier: GPL-2.0-or-later
#include "MetatileSheet.h"

#include "MetatileDrawing.h"

#include <QSet>

// primaryRows rounds the primary count up to whole rows, so the secondary's metatiles always start
// on a fresh row. For example, 10 primary metatiles at 8 columns give (10 + 7) / 8 = 2 rows, and
// secondary index 10 sits at row 2, column 0.
TMetatileSheet::TMetatileSheet(QList<TMetatile> primary, QList<TMetatile> secondary)
    : primaryCount(int(primary.size()))
    , primaryRows((int(primary.size()) + Columns - 1) / Columns)
{
    metatiles = std::move(primary);
    metatiles.append(secondary);
    // Fills users, tile number to the sheet indices naming it. Since i only grows, checking the
    // last entry keeps each index once per tile even when one metatile names the same tile in
    // several entries.
    for (int i = 0; i < Count(); ++i)
        for (const TMetatileEntry& e : metatiles.at(i).Entries)
            if (users[size_t(e.Tile())].isEmpty() || users[size_t(e.Tile())].last() != i)
                users[size_t(e.Tile())].append(i);
    const int secondaryRows = (Count() - primaryCount + Columns - 1) / Columns;
    // At least one row tall, so the image has a size even when both lists are empty. DrawAll must
    // run before it shows any metatile.
    image = QImage(Columns * MetatilePixels, std::max(1, primaryRows + secondaryRows) * MetatilePixels,
        QImage::Format_RGB32);
    // Places without a metatile stay apart from any metatile's colours.
    image.fill(QColor(96, 96, 96));
}

QPoint TMetatileSheet::PlaceOf(int index) const
{
    // Secondary indices count from primaryRows. With 10 primaries, index 12 gives row 2 + 2 / 8 =
    // 2 and column 2 % 8 = 2, so its pixel is (32, 32).
    const int row = index < primaryCount ? index / Columns : primaryRows + (index - primaryCount) / Columns;
    const int column = index < primaryCount ? index % Columns : (index - primaryCount) % Columns;
    return { column * MetatilePixels, row * MetatilePixels };
}

QRect TMetatileSheet::RectOf(int index) const
{
    return { PlaceOf(index), QSize(MetatilePixels, MetatilePixels) };
}

// Inverts PlaceOf. With 10 primaries, a pixel at row 1, column 5 computes index 13, which is not
// below primaryCount, so the gap after the last primary returns -1.
int TMetatileSheet::IndexAt(QPoint pixel) const
{
    if (pixel.x() < 0 || pixel.y() < 0 || pixel.x() >= Columns * MetatilePixels)
        return -1;
    const int column = pixel.x() / MetatilePixels;
    const int row = pixel.y() / MetatilePixels;
    const int index
        = row < primaryRows ? row * Columns + column : primaryCount + (row - primaryRows) * Columns + column;
    const bool inPrimary = row < primaryRows && index < primaryCount;
    const bool inSecondary = row >= primaryRows && index < Count();
    return inPrimary || inSecondary ? index : -1;
}

// Clamps the range to the users table. The seen set drops indices shared by several tiles, and the
// result is sorted ascending.
QList<int> TMetatileSheet::MetatilesShowing(int first, int end) const
{
    QSet<int> seen;
    QList<int> found;
    for (int t = std::max(first, 0); t < std::min(end, TGameVram::TileCount); ++t)
        for (int i : users[size_t(t)])
            if (!seen.contains(i)) {
                seen.insert(i);
                found.append(i);
            }
    std::sort(found.begin(), found.end());
    return found;
}

void TMetatileSheet::DrawAll(const TGameVram& vram)
{
    for (int i = 0; i < Count(); ++i)
        Draw(i, vram);
}

void TMetatileSheet::Draw(int index, const TGameVram& vram)
{
    DrawMetatile(image, PlaceOf(index), metatiles.at(index), vram);
}
