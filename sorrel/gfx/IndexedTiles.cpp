// SPDX-License-Identifier: GPL-2.0-or-later
#include "IndexedTiles.h"

#include <algorithm>

namespace {
constexpr int TilePixels = TGFX::TilePixels;
constexpr int TileBytes = TGFX::TileBytes;
} // namespace

// Each colour keeps only its low 24 bits (c & 0xFFFFFF), so the picture's palette carries no top
// byte. The 16 entries stay in order, so entry n is colour number n.
QList<TRgb32> PaletteEntries(const std::array<TRgb32, TPalette::ColorCount>& colors)
{
    QList<TRgb32> entries;
    for (TRgb32 c : colors)
        entries.append(c & 0xFFFFFFu);
    return entries;
}

void PutTiles(TIndexedPicture& picture, int left, int top, QByteArrayView tileBytes, int widthInTiles,
    int heightInTiles)
{
    for (int ty = 0; ty < heightInTiles; ++ty)
        for (int tx = 0; tx < widthInTiles; ++tx) {
            // Tiles lie one after another, 32 bytes each, in reading order. With widthInTiles 16,
            // tile (tx 1, ty 2) starts at (2 * 16 + 1) * 32 = 1056. The product is taken in
            // qint64.
            const qint64 start = (qint64(ty) * widthInTiles + tx) * TileBytes;
            for (int r = 0; r < TilePixels; ++r)
                for (int c = 0; c < TilePixels; ++c) {
                    // Each tile row is 4 bytes of two pixels each, and the even column is the low
                    // nibble: byte 0x3A gives column 0 colour 10 and column 1 colour 3.
                    const qint64 index = start + r * 4 + c / 2;
                    const quint8 b = index < tileBytes.size() ? quint8(tileBytes[index]) : 0;
                    const int x = left + tx * TilePixels + c;
                    const int y = top + ty * TilePixels + r;
                    // Pixels past the picture's edge are skipped, so a picture smaller than the
                    // tiles shows only their top-left part.
                    if (x < picture.Width && y < picture.Height)
                        picture.Set(x, y, c % 2 == 0 ? b & 0x0F : b >> 4);
                }
        }
}

void TakeTiles(const TIndexedPicture& picture, int left, int top, std::span<quint8> tileBytes,
    int widthInTiles, int heightInTiles)
{
    for (int ty = 0; ty < heightInTiles; ++ty)
        for (int tx = 0; tx < widthInTiles; ++tx) {
            const qint64 start = (qint64(ty) * widthInTiles + tx) * TileBytes;
            // Tiles are filled in reading order, so the first tile that starts past the end of
            // tileBytes ends the whole copy. 65536 bytes give 2048 tiles.
            if (start >= qint64(tileBytes.size()))
                return;
            for (int r = 0; r < TilePixels; ++r)
                for (int c = 0; c < TilePixels; c += 2) {
                    const qint64 index = start + r * 4 + c / 2;
                    const int x = left + tx * TilePixels + c;
                    const int y = top + ty * TilePixels + r;
                    // A byte whose pixel pair lies outside the picture, or beyond tileBytes, keeps
                    // its old value.
                    if (index >= qint64(tileBytes.size()) || x + 1 >= picture.Width || y >= picture.Height)
                        continue;
                    tileBytes[index] = quint8((picture.At(x, y) & 0x0F) | (picture.At(x + 1, y) & 0x0F) << 4);
                }
        }
}

TIndexedPicture FrameToIndexed(const TGFX& gfx, const std::array<TRgb32, TPalette::ColorCount>& colors)
{
    // A negative width or height counts as zero and gives an empty picture.
    const int w = std::max(gfx.WidthInTiles, 0);
    const int h = std::max(gfx.HeightInTiles, 0);
    TIndexedPicture picture(w * TilePixels, h * TilePixels, PaletteEntries(colors));
    PutTiles(picture, 0, 0, QByteArrayView(gfx.Data.data(), gfx.Data.size()), w, h);
    return picture;
}

void LoadFromIndexed(TGFX& gfx, const TIndexedPicture& picture)
{
    // Integer division drops the pixels beyond whole tiles: a 130 x 70 picture gives 16 x 8 tiles.
    gfx.WidthInTiles = picture.Width / TilePixels;
    gfx.HeightInTiles = picture.Height / TilePixels;
    // Data holds 2048 tiles; the rest of a larger picture is dropped, as for a bitmap.
    TakeTiles(picture, 0, 0, gfx.Data, gfx.WidthInTiles, gfx.HeightInTiles);
    // Data changed behind the tile cache, so the next DrawTile must redraw.
    gfx.ForceRedraw = true;
}
