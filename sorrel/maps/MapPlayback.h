// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "MapGrid.h"

#include "gameview/GameVram.h"
#include "gameview/Metatiles.h"
#include "gameview/TileCopySource.h"

#include <QImage>
#include <QRect>
#include <memory>
#include <vector>

// A map's picture over time: each metatile drawn once as the game composes
// it (gameview/MetatileDrawing), put at every cell that shows it, and redrawn
// with those cells where a frame's copies change its tiles.
class TMapPlayback {
public:
    static constexpr int MetatilePixels = 16;

    // metatiles: the game's numbering, 1024 of them (the primary's, then the
    // secondary's); vram: the tilesets' tiles and the game's palettes as loaded.
    // Raises EDataError when the picture cannot be had in memory.
    TMapPlayback(TMapGrid grid, QList<TMetatile> metatiles, TGameVram vram,
        std::shared_ptr<const ITileCopySource> source);

    const TMapGrid& Grid() const { return grid; }
    const TGameVram& Vram() const { return vram; }
    const QImage& Picture() const { return picture; }
    const TMetatile& Metatile(int id) const { return metatiles.at(id); }
    const ITileCopySource* Source() const { return source.get(); }
    qint64 Frame() const { return frame; }

    // Runs the game's frames up to frame (at most MaxCatchUp of them; a
    // longer jump runs only the last ones) and returns the picture's changed
    // rectangles, one per run of changed cells in a row.
    QList<QRect> AdvanceTo(qint64 frame);
    static constexpr qint64 MaxCatchUp = 4096;

    // The cell under a picture pixel, or (-1, -1).
    QPoint CellAt(QPoint pixel) const;

private:
    void DrawIntoAtlas(int id);
    void PutCell(int x, int y);
    void DrawAll();
    QList<QRect> RedrawMetatiles(const std::vector<bool>& changedIds);

    TMapGrid grid;
    QList<TMetatile> metatiles;
    TGameVram vram;
    std::shared_ptr<const ITileCopySource> source;
    qint64 frame = 0;
    QImage picture;
    QImage atlas; // metatile id at (0, 16 * id)
    std::vector<QList<int>> cellsOf; // metatile id -> cells (y * columns + x) that show it
    std::vector<QList<int>> usersOf; // BG tile -> metatile ids (shown on the grid) with an entry naming it
    std::vector<bool> changedCells;
};
