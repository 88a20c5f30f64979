// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "MapList.h"

#include <QPoint>
#include <vector>

class TRomView;

// What is drawn around the map.
struct TMapFrameOptions {
    int Border = 0; // metatiles of border pattern (or connected maps) on every side
    bool Connections = false; // the connected maps' edges in place of the border
    static constexpr int MaxBorder = 64;
};

// The metatile numbers of the area shown: the map, the border pattern
// repeated around it from the map's top-left corner, and the edges of the
// connected maps at their offsets (in the order the map lists them, a later
// one over an earlier one), all in the game's numbering of the current
// tilesets. Block values keep their low ten bits.
class TMapGrid {
public:
    enum class TCell : quint8 { Backdrop, Map, Border, Connection };
    static constexpr int MetatileIdMask = 0x3FF;

    TMapGrid() = default;
    TMapGrid(const TRomView& rom, const TMapList& list, const TMapEntry& map, TMapFrameOptions options);

    int Columns() const { return columns; }
    int Rows() const { return rows; }
    int Margin() const { return margin; }
    // Metatile number at (x, y) of the grid; -1 where only the backdrop is.
    int MetatileAt(int x, int y) const { return metatiles[Index(x, y)]; }
    TCell KindAt(int x, int y) const { return kinds[Index(x, y)]; }
    // The connected map whose edge is at (x, y), or null.
    const TMapConnection* ConnectionAt(int x, int y) const;
    // Cells of the map itself start at (Margin, Margin).
    QPoint MapCell(int x, int y) const { return { x - margin, y - margin }; }

private:
    size_t Index(int x, int y) const { return size_t(y) * size_t(columns) + size_t(x); }
    void Put(int mapX, int mapY, int metatile, TCell kind, qint8 connection = -1);
    void FillBorder(const TRomView& rom, const TMapEntry& map);
    void FillConnection(const TRomView& rom, const TMapEntry& map, const TMapEntry& other, int index);
    void FillMap(const TRomView& rom, const TMapEntry& map);

    int columns = 0;
    int rows = 0;
    int margin = 0;
    std::vector<qint16> metatiles;
    std::vector<TCell> kinds;
    std::vector<qint8> connectionOf;
    QList<TMapConnection> connections;
};
