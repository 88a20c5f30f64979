// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "TileCopySource.h"

#include "gfx/Palette.h"

#include <QByteArray>
#include <array>

// The BG tiles and palettes of the overworld as the game holds them while a
// primary and a secondary tileset are shown.
class TGameVram {
public:
    static constexpr int TileCount = 1024;
    static constexpr int TileBytes = 32;

    // Tiles first ... first + count - 1 from tiles (at most what it holds).
    void LoadTiles(int first, std::span<const quint8> tiles, int count);
    // Applies a copy; returns the BG tiles it changed as [first, end), or an
    // empty range. A palette copy sets paletteChanged.
    std::pair<int, int> Apply(const TTileCopy& copy, bool& paletteChanged);

    // The bytes of tiles first ... first + count - 1 (those within the 1024).
    QByteArray Tiles(int first, int count) const;
    // Colour number (0 ... 15) of pixel (x, y) of a tile.
    quint8 Pixel(int tile, int x, int y) const
    {
        const quint8 b = tiles[size_t(tile) * TileBytes + size_t(y) * 4 + size_t(x) / 2];
        return (x & 1) ? quint8(b >> 4) : quint8(b & 0x0F);
    }

    TPalette Palette;

private:
    std::array<quint8, TileCount * TileBytes> tiles {};
};
