// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "LanguageText.h"
#include "Palette.h"

#include <QImage>
#include <array>
#include <span>

// An image of 4bpp GBA tiles (8 x 8 pixels, 32 bytes each, low nibble the
// left pixel) in a fixed 64 KiB buffer, stored tile after tile in reading order.
class TGFX {
public:
    static constexpr qint32 DataSize = 65536;
    static constexpr qint32 TileBytes = 32;
    static constexpr int TilePixels = 8;

    std::array<quint8, DataSize> Data {};
    qint32 WidthInTiles = 16;
    qint32 HeightInTiles = 32;
    QImage Bitmap; // target of Render, source of LoadFromBitmap
    QImage TileBitmap { 8, 8, QImage::Format_RGB32 }; // target of DrawTile
    qint32 CachedTileX = -1;
    qint32 CachedTileY = -1;
    qint32 CachedPaletteNr = -1;
    bool ForceRedraw = false; // set it after changing Data or palette colours behind the tile cache
    bool Compressed = false; // Data holds LZ77 data that Unpack expands

    TGFX();

    // Expands LZ77 data in place when Compressed, keeping what fits into Data
    // and zeroing the rest of the image area.
    void Unpack(const TLanguageText& text);

    // All W x H tiles into Bitmap, with palette paletteNr.
    void Render(int paletteNr, const TPalette& palette);
    void DrawTileNr(int tileNr, int paletteNr, const TPalette& palette);
    // One tile into TileBitmap, unless it shows that tile already.
    void DrawTile(int x, int y, const TPalette& palette, int paletteNr);

    // Copy one tile's 32 bytes out of or into Data (at most what dest or source holds).
    void ReadTile(int x, int y, std::span<quint8> dest) const;
    void WriteTile(int x, int y, std::span<const quint8> source);

    // Rebuilds W, H and the tiles from Bitmap by matching its colours against
    // palette paletteNr (even pixels take the highest matching colour number,
    // odd pixels the lowest; a colour not in the palette the nearest one,
    // counted in ApproximatedPixels, so that a JPEG keeps its picture).
    void LoadFromBitmap(int paletteNr, const TPalette& palette);
    qint64 ApproximatedPixels = 0; // of the last LoadFromBitmap

    // Reads a BMP, PNG or JPEG image and palette 0 of the ".pal" file beside it,
    // then LoadFromBitmap. Returns false when the palette file is missing (the
    // user has been told); an unreadable image raises EInOutError.
    bool LoadFromImageFile(const QString& name, const TLanguageText& text);

    // The palette file that belongs to an image file: its name with ".pal"
    // in place of the extension.
    static QString PaletteFileOf(const QString& imageName);

private:
    quint8 PixelValue(int tileNr, int row, int column) const;
    void PaintTile(QImage& target, int left, int top, int tileNr, const std::array<TRgb32, 16>& colors) const;
};
