// SPDX-License-Identifier: GPL-2.0-or-later
#include "MapGrid.h"

#include "rom/RomView.h"

namespace {
// This is a remainder that stays in [0, length) for negative values too. Example: Wrapped(-1, 2)
// gives -1, then 1. The length must be positive.
int Wrapped(int value, int length)
{
    const int r = value % length;
    return r < 0 ? r + length : r;
}

int BlockAt(const TRomView& rom, qint32 blocks, int width, int x, int y)
{
    // Reads the row-major block array, two bytes per cell. A halfword that cannot be read counts
    // as 0, and the mask drops the bits above the metatile number.
    return rom.Halfword(qint64(blocks) + 2 * (qint64(y) * width + x)).value_or(0) & TMapGrid::MetatileIdMask;
}
} // namespace

// The grid is the map with margin cells on each side. The border is filled first, then the
// connections over it, then the map last, so the map's own cells always win.
TMapGrid::TMapGrid(const TRomView& rom, const TMapList& list, const TMapEntry& map, TMapFrameOptions options)
    : margin(std::clamp(options.Border, 0, TMapFrameOptions::MaxBorder))
{
    columns = map.Width + 2 * margin;
    rows = map.Height + 2 * margin;
    const size_t cells = size_t(columns) * size_t(rows);
    // Cells that no fill reaches keep -1 and Backdrop.
    metatiles.assign(cells, -1);
    kinds.assign(cells, TCell::Backdrop);
    connectionOf.assign(cells, -1);
    FillBorder(rom, map);
    if (options.Connections && margin > 0) {
        for (const TMapConnection& c : map.Connections) {
            const TMapEntry* other = list.Find(c.Group, c.Number);
            // A connection whose map is not in the list is skipped. The cap keeps every stored
            // index within the qint8 of connectionOf.
            if (other && connections.size() < MapBounds::MaxConnections) {
                connections.append(c);
                FillConnection(rom, map, *other, int(connections.size() - 1));
            }
        }
    }
    FillMap(rom, map);
}

const TMapConnection* TMapGrid::ConnectionAt(int x, int y) const
{
    const qint8 c = connectionOf[Index(x, y)];
    return c < 0 ? nullptr : &connections.at(c);
}

// Takes map coordinates. Cells that fall outside the grid are ignored, so the fills can loop over
// the whole margin without their own checks.
void TMapGrid::Put(int mapX, int mapY, int metatile, TCell kind, qint8 connection)
{
    const int x = mapX + margin;
    const int y = mapY + margin;
    if (x < 0 || y < 0 || x >= columns || y >= rows)
        return;
    metatiles[Index(x, y)] = qint16(metatile);
    kinds[Index(x, y)] = kind;
    connectionOf[Index(x, y)] = connection;
}

void TMapGrid::FillBorder(const TRomView& rom, const TMapEntry& map)
{
    // Without border data the cells stay backdrop. This also keeps Wrapped from dividing by a zero
    // size.
    if (map.BorderWidth <= 0 || map.BorderHeight <= 0 || map.Border == 0)
        return;
    // The pattern is anchored at the map's (0, 0). With a 2-by-2 border, x = -1 takes column 1.
    for (int y = -margin; y < map.Height + margin; ++y)
        for (int x = -margin; x < map.Width + margin; ++x)
            Put(x, y,
                BlockAt(rom, map.Border, map.BorderWidth, Wrapped(x, map.BorderWidth),
                    Wrapped(y, map.BorderHeight)),
                TCell::Border);
}

// The connected map's cells that fall into the margin on its side.
void TMapGrid::FillConnection(const TRomView& rom, const TMapEntry& map, const TMapEntry& other, int index)
{
    using TDirection = TMapConnection::TDirection;
    const TMapConnection& c = connections.at(index);
    // Where the connected map's top-left cell lies in the map's coordinates.
    qint64 left = 0, top = 0;
    switch (c.Direction) {
    case TDirection::North:
        // The other map lies above. With other.Height 20, top is -20, so its last row (oy 19)
        // lands at y = -1.
        left = c.Offset, top = -qint64(other.Height);
        break;
    case TDirection::South:
        left = c.Offset, top = map.Height;
        break;
    case TDirection::West:
        left = -qint64(other.Width), top = c.Offset;
        break;
    case TDirection::East:
        left = map.Width, top = c.Offset;
        break;
    // Dive and Emerge have no place beside the map.
    default:
        return;
    }
    for (int y = -margin; y < map.Height + margin; ++y)
        for (int x = -margin; x < map.Width + margin; ++x) {
            const qint64 ox = x - left;
            const qint64 oy = y - top;
            const bool outsideMap = x < 0 || y < 0 || x >= map.Width || y >= map.Height;
            // Only margin cells take the connected map, so it never covers the map itself.
            if (outsideMap && ox >= 0 && oy >= 0 && ox < other.Width && oy < other.Height)
                Put(x, y, BlockAt(rom, other.Blocks, other.Width, int(ox), int(oy)), TCell::Connection,
                    qint8(index));
        }
}

void TMapGrid::FillMap(const TRomView& rom, const TMapEntry& map)
{
    for (int y = 0; y < map.Height; ++y)
        for (int x = 0; x < map.Width; ++x)
            Put(x, y, BlockAt(rom, map.Blocks, map.Width, x, y), TCell::Map);
}
