// SPDX-License-Identifier: GPL-2.0-or-later
#include "MapPlayback.h"

#include "gameview/MetatileDrawing.h"

#include "gfx/Colors.h"
#include "rom/Errors.h"

// Builds the lookup tables and then draws the whole picture once. cellsOf lists, for each metatile
// id, the cells that show it. usersOf lists, for each BG tile, the shown metatiles that use it.
// AdvanceTo later reads these tables to redraw only what a frame's copies touch.
TMapPlayback::TMapPlayback(
    TMapGrid grid, QList<TMetatile> metatiles, TGameVram vram, std::shared_ptr<const ITileCopySource> source)
    : grid(std::move(grid))
    , metatiles(std::move(metatiles))
    , vram(std::move(vram))
    , source(std::move(source))
{
    // Resizes the list to TGameVram::TileCount entries, so the atlas and cellsOf get one slot per
    // possible id; any added entries are default-constructed.
    this->metatiles.resize(TGameVram::TileCount);
    const TMapGrid& g = this->grid;
    // std::max(1, ...) keeps a grid with no columns or rows from producing a null image, which
    // would otherwise raise the error below.
    picture = QImage(std::max(1, g.Columns() * MetatilePixels), std::max(1, g.Rows() * MetatilePixels),
        QImage::Format_RGB32);
    atlas = QImage(MetatilePixels, int(this->metatiles.size()) * MetatilePixels, QImage::Format_RGB32);
    if (picture.isNull() || atlas.isNull())
        throw EDataError(QStringLiteral("The map's picture of %1 x %2 metatiles does not fit in memory.")
                             .arg(g.Columns())
                             .arg(g.Rows()));
    cellsOf.resize(size_t(this->metatiles.size()));
    usersOf.resize(TGameVram::TileCount);
    // Holds one flag per cell. The flags are all false between calls: RedrawMetatiles sets them
    // and clears them again while it collects rectangles.
    changedCells.assign(size_t(g.Columns()) * size_t(g.Rows()), false);
    // Cells are numbered y * columns + x, so with 20 columns the cell (3, 2) is 43. Cells with a
    // negative id show no metatile and are left out of cellsOf.
    for (int y = 0; y < g.Rows(); ++y)
        for (int x = 0; x < g.Columns(); ++x)
            if (const int id = g.MetatileAt(x, y); id >= 0)
                cellsOf[size_t(id)].append(y * g.Columns() + x);
    // Only metatiles that appear on the grid are entered in usersOf. Because ids are visited in
    // ascending order, the last() check lists each metatile once per tile, even when several of
    // its entries name the same tile.
    for (int id = 0; id < int(cellsOf.size()); ++id) {
        if (cellsOf[size_t(id)].isEmpty())
            continue;
        for (const TMetatileEntry& e : this->metatiles.at(id).Entries)
            if (QList<int>& users = usersOf[size_t(e.Tile())]; users.isEmpty() || users.last() != id)
                users.append(id);
    }
    DrawAll();
}

// Negative pixels are refused before dividing, because C++ division truncates toward zero: -5 / 16
// would give column 0. For example, pixel (35, 17) gives cell (2, 1).
QPoint TMapPlayback::CellAt(QPoint pixel) const
{
    if (pixel.x() < 0 || pixel.y() < 0)
        return { -1, -1 };
    const int x = pixel.x() / MetatilePixels;
    const int y = pixel.y() / MetatilePixels;
    if (x >= grid.Columns() || y >= grid.Rows())
        return { -1, -1 };
    return { x, y };
}

// Each metatile is drawn into a 16-pixel slot of a one-column atlas, so PutCell can copy from it
// row by row without composing the metatile again.
void TMapPlayback::DrawIntoAtlas(int id)
{
    DrawMetatile(atlas, QPoint(0, id * MetatilePixels), metatiles.at(id), vram);
}

// Copies the cell's 16 rows from the atlas into the picture. A cell without a metatile is filled
// with colour 0 of palette 0. Both images are Format_RGB32, which makes the QRgb row pointers
// valid.
void TMapPlayback::PutCell(int x, int y)
{
    const int id = grid.MetatileAt(x, y);
    const QRgb backdrop = ToQRgb(vram.Palette.Colors[0][0]);
    for (int row = 0; row < MetatilePixels; ++row) {
        auto* target
            = reinterpret_cast<QRgb*>(picture.scanLine(y * MetatilePixels + row)) + x * MetatilePixels;
        if (id < 0) {
            std::fill_n(target, MetatilePixels, backdrop);
            continue;
        }
        const auto* from = reinterpret_cast<const QRgb*>(atlas.constScanLine(id * MetatilePixels + row));
        std::copy_n(from, MetatilePixels, target);
    }
}

// Redraws the atlas entries of the shown metatiles first and then every cell. It runs at
// construction and after any palette change, since colours can change anywhere.
void TMapPlayback::DrawAll()
{
    for (int id = 0; id < int(cellsOf.size()); ++id)
        if (!cellsOf[size_t(id)].isEmpty())
            DrawIntoAtlas(id);
    for (int y = 0; y < grid.Rows(); ++y)
        for (int x = 0; x < grid.Columns(); ++x)
            PutCell(x, y);
}

// A target at or before the current frame, or a missing source, draws nothing and never rewinds:
// frame only rises. A long jump runs only the last MaxCatchUp frames, so from frame 0 to 10000 it
// runs frames 5905 through 10000. Every tile in each copy's range [first, end) marks the metatiles
// that use it.
QList<QRect> TMapPlayback::AdvanceTo(qint64 to)
{
    if (to <= frame || !source) {
        frame = std::max(frame, to);
        return {};
    }
    std::vector<bool> changedIds(cellsOf.size(), false);
    bool any = false;
    bool paletteChanged = false;
    for (qint64 f = std::max(frame + 1, to - MaxCatchUp + 1); f <= to; ++f)
        for (const TTileCopy& copy : source->CopiesAt(f)) {
            const auto [first, end] = vram.Apply(copy, paletteChanged);
            for (int t = first; t < end; ++t)
                for (int id : usersOf[size_t(t)])
                    any = changedIds[size_t(id)] = true;
        }
    frame = to;
    // A palette write can change any colour, including the backdrop, so the whole picture is
    // redrawn and returned as one rectangle.
    if (paletteChanged) {
        DrawAll();
        return { picture.rect() };
    }
    if (!any)
        return {};
    return RedrawMetatiles(changedIds);
}

// Redraws each changed metatile in the atlas and at its cells, then scans each row into runs of
// changed cells. x goes up to columns as a sentinel, so a run that touches the right edge is still
// closed. With 5 columns and cells 1 and 2 changed in row y, the scan yields QRect(16, 16 * y, 32,
// 16).
QList<QRect> TMapPlayback::RedrawMetatiles(const std::vector<bool>& changedIds)
{
    const int columns = grid.Columns();
    for (int id = 0; id < int(changedIds.size()); ++id) {
        if (!changedIds[size_t(id)])
            continue;
        DrawIntoAtlas(id);
        for (int cell : cellsOf[size_t(id)]) {
            // Turns the cell number back into a column and row.
            PutCell(cell % columns, cell / columns);
            changedCells[size_t(cell)] = true;
        }
    }
    QList<QRect> runs;
    for (int y = 0; y < grid.Rows(); ++y) {
        int start = -1;
        for (int x = 0; x <= columns; ++x) {
            const bool changed = x < columns && changedCells[size_t(y * columns + x)];
            if (changed && start < 0)
                start = x;
            if (!changed && start >= 0) {
                runs.append(QRect(start * MetatilePixels, y * MetatilePixels, (x - start) * MetatilePixels,
                    MetatilePixels));
                start = -1;
            }
            if (changed)
                changedCells[size_t(y * columns + x)] = false;
        }
    }
    return runs;
}
