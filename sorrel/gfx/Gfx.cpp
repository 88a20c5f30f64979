// SPDX-License-Identifier: GPL-2.0-or-later
#include "Gfx.h"

#include "ColorMatch.h"

#include "Lz77.h"

#include "rom/Errors.h"
#include "rom/Messages.h"

#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <memory>

TGFX::TGFX()
{
    // The cached tile starts black, before any tile is drawn.
    TileBitmap.fill(Qt::black);
}

void TGFX::Unpack(const TLanguageText& text)
{
    if (!Compressed)
        return;
    // The bytes the image needs, tiles × TileBytes, clamped to 0..DataSize.
    const qint64 expected = std::clamp<qint64>(qint64(WidthInTiles) * HeightInTiles * TileBytes, 0, DataSize);
    auto work = std::make_unique<TCompDaten>();
    std::copy(Data.begin(), Data.end(), work->Input.begin());
    work->Decompress(text);
    // Data holds 64 KiB; a larger result is cut there.
    const qint32 kept = std::min(work->Size, DataSize);
    std::copy_n(work->Output.begin(), kept, Data.begin());
    // A short decompressed result leaves the image's remaining bytes zero, so missing tiles show
    // colour 0.
    if (kept < expected)
        std::fill(Data.begin() + kept, Data.begin() + expected, 0);
    // Clearing the flag makes a second call do nothing.
    Compressed = false;
}

// Tiles that lie beyond Data (an image of more than 2048 tiles) read as colour 0.
quint8 TGFX::PixelValue(int tileNr, int row, int column) const
{
    // A row of 8 pixels takes 4 bytes, two pixels a byte. An even column is the low nibble and an
    // odd column the high nibble.
    const qint64 index = qint64(tileNr) * TileBytes + row * 4 + column / 2;
    if (index < 0 || index >= DataSize)
        return 0;
    const quint8 b = Data[index];
    return column % 2 == 0 ? (b & 0x0F) : (b >> 4);
}

void TGFX::PaintTile(
    QImage& target, int left, int top, int tileNr, const std::array<TRgb32, 16>& colors) const
{
    for (int r = 0; r < TilePixels; ++r) {
        // No bounds are checked here: the target must hold 8 × 8 pixels at left, top.
        auto* line = reinterpret_cast<QRgb*>(target.scanLine(top + r)) + left;
        for (int c = 0; c < TilePixels; ++c)
            line[c] = ToQRgb(colors[PixelValue(tileNr, r, c)]);
    }
}

void TGFX::Render(int paletteNr, const TPalette& palette)
{
    const int w = std::max(WidthInTiles, 0);
    const int h = std::max(HeightInTiles, 0);
    QImage image(w * TilePixels, h * TilePixels, QImage::Format_RGB32);
    // The palette number is masked to 0..15.
    const auto& colors = palette.Colors[paletteNr & 0x0F];
    for (int ty = 0; ty < h; ++ty)
        for (int tx = 0; tx < w; ++tx)
            PaintTile(image, tx * TilePixels, ty * TilePixels, ty * w + tx, colors);
    Bitmap = std::move(image);
}

void TGFX::DrawTileNr(int tileNr, int paletteNr, const TPalette& palette)
{
    // A width of at least 1 avoids division by zero.
    const int w = std::max(WidthInTiles, 1);
    DrawTile(tileNr % w, tileNr / w, palette, paletteNr);
}

void TGFX::DrawTile(int x, int y, const TPalette& palette, int paletteNr)
{
    // Repainting is skipped for the same tile and palette. Setting ForceRedraw makes the next call
    // repaint, for instance after Data has changed.
    if (x == CachedTileX && y == CachedTileY && paletteNr == CachedPaletteNr && !ForceRedraw)
        return;
    ForceRedraw = false;
    PaintTile(TileBitmap, 0, 0, y * WidthInTiles + x, palette.Colors[paletteNr & 0x0F]);
    CachedTileX = x;
    CachedTileY = y;
    CachedPaletteNr = paletteNr;
}

void TGFX::ReadTile(int x, int y, std::span<quint8> dest) const
{
    // A start outside Data does nothing. The copy stops at one tile, the end of dest, or the end
    // of Data, whichever comes first.
    const qint64 start = (qint64(x) + qint64(y) * WidthInTiles) * TileBytes;
    if (start < 0 || start >= DataSize)
        return;
    const qint64 count = std::min<qint64>({ TileBytes, qint64(dest.size()), DataSize - start });
    std::copy_n(Data.begin() + start, count, dest.begin());
}

void TGFX::WriteTile(int x, int y, std::span<const quint8> source)
{
    // Same bounds as ReadTile: source bytes past one tile or past Data are not written.
    const qint64 start = (qint64(x) + qint64(y) * WidthInTiles) * TileBytes;
    if (start < 0 || start >= DataSize)
        return;
    const qint64 count = std::min<qint64>({ TileBytes, qint64(source.size()), DataSize - start });
    std::copy_n(source.begin(), count, Data.begin() + start);
}

void TGFX::LoadFromBitmap(int paletteNr, const TPalette& palette)
{
    // The image size is rounded down to whole tiles. For example, 20 pixels wide gives 2 tiles,
    // and the last 4 columns are ignored.
    const QImage image = Bitmap.convertToFormat(QImage::Format_RGB32);
    WidthInTiles = image.width() / TilePixels;
    HeightInTiles = image.height() / TilePixels;
    const auto& colors = palette.Colors[paletteNr & 0x0F];
    ApproximatedPixels = 0;
    qint32 index = 0;
    for (int ty = 0; ty < HeightInTiles; ++ty)
        for (int tx = 0; tx < WidthInTiles; ++tx)
            for (int r = 0; r < TilePixels; ++r) {
                const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(ty * TilePixels + r));
                // Each byte packs two pixels. The left pixel matches as even and goes in the low
                // nibble, and the right pixel goes in the high nibble.
                for (int c = tx * TilePixels; c < (tx + 1) * TilePixels; c += 2) {
                    // Data holds 2048 tiles; the rest of a larger image is dropped.
                    if (index >= DataSize)
                        return;
                    const TColorMatch left = MatchPaletteColor(FromQRgb(line[c]), colors, true);
                    const TColorMatch right = MatchPaletteColor(FromQRgb(line[c + 1]), colors, false);
                    ApproximatedPixels += (left.Exact ? 0 : 1) + (right.Exact ? 0 : 1);
                    Data[index++] = quint8(left.ColorNr | right.ColorNr << 4);
                }
            }
}

// The image's extension, whatever its length ("x.jpeg" too), becomes ".pal".
QString TGFX::PaletteFileOf(const QString& imageName)
{
    // The dot must come after the last separator, so a dot in a folder name is ignored. For
    // example, "a.b/c" becomes "a.b/c.pal".
    const qsizetype folderEnd = std::max(imageName.lastIndexOf(u'/'), imageName.lastIndexOf(u'\\'));
    const qsizetype dot = imageName.lastIndexOf(u'.');
    return (dot > folderEnd ? imageName.left(dot) : imageName) + QStringLiteral(".pal");
}

bool TGFX::LoadFromImageFile(const QString& name, const TLanguageText& text)
{
    const QString paletteName = PaletteFileOf(name);
    // A missing palette file shows an error and returns false, leaving Bitmap and Data as they
    // were.
    if (!QFileInfo::exists(paletteName)) {
        ShowError(QStringLiteral("The Palette file is missing.\n\r") + paletteName);
        return false;
    }
    QImageReader reader(name);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    // An unreadable image raises EInOutError instead of returning false.
    if (image.isNull())
        throw EInOutError(QStringLiteral("Cannot read the image \"%1\": %2").arg(name, reader.errorString()));
    Bitmap = image.convertToFormat(QImage::Format_RGB32);
    TPalette filePalette;
    filePalette.LoadFromFile(paletteName, 0, 0, text);
    // Colours are matched against palette 0 of the palette read from the file.
    LoadFromBitmap(0, filePalette);
    return true;
}
