// SPDX-License-Identifier: GPL-2.0-or-later
#include "gfx/Gfx.h"
#include "AnimFixtures.h"
#include "GfxTestSupport.h"
#include "rom/Errors.h"

#include <QImage>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Palette p colour n = a distinct colour with all channel bits in use.
TPalette DistinctPalette()
{
    // Colour n steps every channel by a different amount through 0x102030 * (n + 1), and palette p
    // adds p to each channel; p = 0, n = 0 gives 0x102030 + 0x050003 = 0x152033.
    TPalette palette;
    for (int p = 0; p < 16; ++p)
        for (int n = 0; n < 16; ++n)
            palette.Colors[p][n]
                = (0x102030u * quint32(n + 1) + 0x010101u * quint32(p) + 0x050003u) & 0xFFFFFF;
    return palette;
}

QByteArray DataBytes(const TGFX& gfx, int count)
{
    // Copies the first count bytes of Data, for comparing tile bytes.
    return QByteArray(reinterpret_cast<const char*>(gfx.Data.data()), count);
}

class TileImage : public ::testing::Test {
protected:
    std::unique_ptr<TGFX> gfx = std::make_unique<TGFX>();
    TPalette palette = DistinctPalette();
};

TEST_F(TileImage, ConstructedState)
{
    EXPECT_EQ(gfx->WidthInTiles, 16);
    EXPECT_EQ(gfx->HeightInTiles, 32);
    // The -1 matches no tile, so the first DrawTile always draws.
    EXPECT_EQ(gfx->CachedTileX, -1);
    EXPECT_FALSE(gfx->Compressed);
    EXPECT_FALSE(gfx->ForceRedraw);
    EXPECT_TRUE(std::all_of(gfx->Data.begin(), gfx->Data.end(), [](quint8 b) { return b == 0; }));
}

TEST_F(TileImage, RenderPlacesNibblesTilesAndPalette)
{
    gfx->WidthInTiles = 2;
    gfx->HeightInTiles = 2;
    // A tile has 32 bytes and four bytes a row, and each byte holds two pixels with the left pixel
    // in the low nibble.
    gfx->Data[0] = 0x21; // tile 0, row 0: pixel 0 = 1, pixel 1 = 2
    // Tile 1 sits right of tile 0 in a 2-wide image, so its row-3 pixel 7 lands at x 15, y 3.
    gfx->Data[32 + 4 * 3 + 3] = 0xE0; // tile 1, row 3: pixel 7 = 14
    // Tile 3 is at tile (1, 1); the last byte of its row 7 holds pixels 6 and 7, drawn at x 14 and
    // 15, y 15.
    gfx->Data[96 + 31] = 0x5F; // tile 3, row 7: pixel 6 = 15, pixel 7 = 5
    gfx->Render(3, palette);
    const QImage& img = gfx->Bitmap;
    ASSERT_EQ(img.size(), QSize(16, 16));
    EXPECT_EQ(img.format(), QImage::Format_RGB32);
    auto colorAt = [&](int x, int y) { return FromQRgb(img.pixel(x, y)); };
    EXPECT_EQ(colorAt(0, 0), palette.Colors[3][1]);
    EXPECT_EQ(colorAt(1, 0), palette.Colors[3][2]);
    // Byte 1 was left at 0, so pixel 2 uses colour 0 of palette 3.
    EXPECT_EQ(colorAt(2, 0), palette.Colors[3][0]);
    EXPECT_EQ(colorAt(15, 3), palette.Colors[3][14]);
    EXPECT_EQ(colorAt(14, 15), palette.Colors[3][15]);
    EXPECT_EQ(colorAt(15, 15), palette.Colors[3][5]);
}

TEST_F(TileImage, DrawTileCacheAndForceRedraw)
{
    // Tile number 17 in a 16-tile-wide image is column 17 % 16 = 1, row 17 / 16 = 1.
    gfx->Data[17 * 32] = 0x03; // tile (1, 1) of a 16-wide image
    gfx->DrawTileNr(17, 2, palette);
    EXPECT_EQ(gfx->CachedTileX, 1);
    EXPECT_EQ(gfx->CachedTileY, 1);
    EXPECT_EQ(gfx->CachedPaletteNr, 2);
    EXPECT_EQ(FromQRgb(gfx->TileBitmap.pixel(0, 0)), palette.Colors[2][3]);

    gfx->Data[17 * 32] = 0x04;
    gfx->DrawTile(1, 1, palette, 2);
    // The tile, row and palette number match the cached ones, so TileBitmap still shows the old
    // byte even though Data changed.
    EXPECT_EQ(FromQRgb(gfx->TileBitmap.pixel(0, 0)), palette.Colors[2][3]) << "same arguments: no redraw";
    gfx->ForceRedraw = true;
    gfx->DrawTile(1, 1, palette, 2);
    EXPECT_EQ(FromQRgb(gfx->TileBitmap.pixel(0, 0)), palette.Colors[2][4]);
    // A forced redraw clears the flag again.
    EXPECT_FALSE(gfx->ForceRedraw);
    // A different palette number does not match the cache, so the tile is redrawn without forcing.
    gfx->DrawTile(1, 1, palette, 5);
    EXPECT_EQ(FromQRgb(gfx->TileBitmap.pixel(0, 0)), palette.Colors[5][4]);
}

TEST_F(TileImage, ReadAndWriteTile)
{
    // With two tiles a row, tile (1, 1) is tile 3 and starts at byte 96.
    gfx->WidthInTiles = 2;
    const QByteArray tile = PatternBytes(32, 3);
    gfx->WriteTile(1, 1, std::span(reinterpret_cast<const quint8*>(tile.constData()), 32));
    EXPECT_EQ(DataBytes(*gfx, 128).mid(96), tile);
    EXPECT_EQ(DataBytes(*gfx, 96), QByteArray(96, '\0'));

    std::array<quint8, 64> buffer {};
    // ReadTile copies only 32 bytes, so byte 32 keeps the fill.
    buffer.fill(0xEE);
    gfx->ReadTile(1, 1, buffer);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(buffer.data()), 32), tile);
    EXPECT_EQ(buffer[32], 0xEE);
    std::array<quint8, 10> small {};
    // A smaller destination gets only as many bytes as it holds.
    gfx->ReadTile(1, 1, small);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(small.data()), 10), tile.left(10));
}

TEST_F(TileImage, TilesBeyondTheBufferStayInside)
{
    gfx->WidthInTiles = 8;
    // Data holds 2048 tiles of 32 bytes, which is 65536 bytes.
    gfx->HeightInTiles = 300; // 2400 tiles, Data holds 2048
    gfx->Data.fill(0x11);
    gfx->Render(0, palette);
    // Tile (7, 255) is tile 2047, the last one in Data.
    EXPECT_EQ(FromQRgb(gfx->Bitmap.pixel(63, 255 * 8 + 7)), palette.Colors[0][1]);
    EXPECT_EQ(FromQRgb(gfx->Bitmap.pixel(0, 256 * 8)), palette.Colors[0][0])
        << "tiles beyond Data draw as colour 0";
    gfx->DrawTile(0, 299, palette, 0);
    EXPECT_EQ(FromQRgb(gfx->TileBitmap.pixel(0, 0)), palette.Colors[0][0]);
    std::array<quint8, 32> tile {};
    tile.fill(0x22);
    // Tile 2047 ends on Data's last byte, 65535.
    gfx->WriteTile(7, 255, tile);
    gfx->WriteTile(0, 256, tile); // would end past Data
    EXPECT_EQ(gfx->Data[65535], 0x22);
    gfx->ReadTile(0, 299, tile);
    EXPECT_EQ(tile[0], 0x22) << "read beyond Data leaves the destination alone";
}

TEST_F(TileImage, ImportMatchesEvenHighestOddLowestUnknownNearest)
{
    // Palette 0 becomes greys from 0 to 0xF0F0F0; then colours 3 and 9 are made equal so that the
    // tie can be checked.
    for (int n = 0; n < 16; ++n)
        palette.Colors[0][n] = TRgb32(n * 0x101010);
    palette.Colors[0][3] = 0x445566;
    palette.Colors[0][9] = 0x445566;
    palette.Colors[0][15] = 0x0000F8;
    QImage img(16, 8, QImage::Format_RGB32);
    // 0x0101E0 is closest to 0x0000F8, colour 15.
    img.fill(ToQRgb(0x0101E0)); // in no palette entry, nearest to 15
    for (int x = 0; x < 4; ++x)
        img.setPixel(x, 0, ToQRgb(0x445566));
    img.setPixel(8, 0, ToQRgb(palette.Colors[0][12]));
    gfx->Bitmap = img;
    gfx->Data.fill(0x99);
    gfx->LoadFromBitmap(0, palette);
    EXPECT_EQ(gfx->WidthInTiles, 2);
    EXPECT_EQ(gfx->HeightInTiles, 1);
    // The byte holds odd x in its high nibble, so 3 from x = 1 over 9 from x = 0 gives 0x39; byte
    // 2 covers x = 4 and 5, both fill pixels, so it is 0xFF.
    EXPECT_EQ(gfx->Data[0], 0x39) << "even x takes 9, odd x takes 3";
    EXPECT_EQ(gfx->Data[1], 0x39);
    EXPECT_EQ(gfx->Data[2], 0xFF);
    // Pixel 8 is x 0 of tile 1, matching colour 12 in the low nibble; x 9 is fill, giving 15.
    EXPECT_EQ(gfx->Data[32], 0xFC) << "second tile starts at byte 32";
    // A 16 by 8 image is two tiles, 64 bytes.
    EXPECT_EQ(gfx->Data[64], 0x99) << "bytes beyond the image stay";
    // Of 128 pixels, only the four duplicate-colour pixels and pixel 8 match exactly.
    EXPECT_EQ(gfx->ApproximatedPixels, 16 * 8 - 5) << "every pixel but the five palette colours";
}

TEST_F(TileImage, ImportIgnoresPartialTiles)
{
    // Widths 130 and 135 still hold only 16 whole tiles, so the pixel at x = 128 in the partial
    // column is never imported.
    for (QSize size : { QSize(128, 64), QSize(130, 66), QSize(135, 71) }) {
        gfx->Bitmap = QImage(size, QImage::Format_RGB32);
        gfx->Bitmap.fill(ToQRgb(palette.Colors[1][6]));
        gfx->Bitmap.setPixel(128, 0, ToQRgb(palette.Colors[1][2]));
        gfx->LoadFromBitmap(1, palette);
        EXPECT_EQ(gfx->WidthInTiles, 16);
        EXPECT_EQ(gfx->HeightInTiles, 8);
        EXPECT_EQ(gfx->Data[0], 0x66);
        // 16 * 8 = 128 tiles; this is the last byte of the last tile.
        EXPECT_EQ(gfx->Data[128 * 32 - 1], 0x66);
    }
}

TEST_F(TileImage, ImportOfMoreThan2048TilesFillsOnlyData)
{
    gfx->Bitmap = QImage(8, 8 * 2100, QImage::Format_RGB32);
    gfx->Bitmap.fill(ToQRgb(palette.Colors[0][7]));
    gfx->LoadFromBitmap(0, palette);
    // The height counts every row of tiles, even though Data stops at 2048 tiles.
    EXPECT_EQ(gfx->HeightInTiles, 2100);
    EXPECT_EQ(gfx->Data[65535], 0x77);
}

class ImageExchange : public TileImage {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        gfx->WidthInTiles = 4;
        gfx->HeightInTiles = 3;
        // Four by three tiles is 12 tiles.
        const QByteArray frame = PatternBytes(12 * 32, 11);
        std::copy(frame.begin(), frame.end(), gfx->Data.begin());
    }

    // What the main window's export does: the rendered frame and the shown palette.
    QString Export(const QString& name, int paletteNr)
    {
        const QString path = dir.filePath(name);
        gfx->Render(paletteNr, palette);
        EXPECT_TRUE(gfx->Bitmap.save(path));
        // Only the shown palette is written, beside the image, where LoadFromImageFile looks for
        // it.
        palette.SaveToFile(TGFX::PaletteFileOf(path), paletteNr, paletteNr, BuiltInText);
        return path;
    }

    QTemporaryDir dir;
    MessageRecorder messages;
};

TEST(PaletteFileName, TakesThePlaceOfTheExtension)
{
    const struct {
        const char* image;
        const char* palette;
    } cases[] = {
        { "Tileset3_Anim0_Step2.bmp", "Tileset3_Anim0_Step2.pal" },
        { "/frames/x.jpeg", "/frames/x.pal" },
        { "x.jpg", "x.pal" },
        { "x.y.png", "x.y.pal" },
        { "/frames.old/x", "/frames.old/x.pal" },
        { "C:\\frames.old\\x", "C:\\frames.old\\x.pal" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TGFX::PaletteFileOf(QString::fromLatin1(c.image)).toStdString(), c.palette) << c.image;
}

TEST_F(ImageExchange, PngAndBmpRoundTripsAreExact)
{
    for (const char* name : { "Tileset3_Anim0_Step2.png", "frame.bmp" }) {
        // PNG and BMP are lossless and DistinctPalette gives every colour its own value, so each
        // pixel maps back to its nibble.
        const QString path = Export(name, 6);
        auto loaded = std::make_unique<TGFX>();
        ASSERT_TRUE(loaded->LoadFromImageFile(path, BuiltInText)) << name;
        EXPECT_EQ(loaded->WidthInTiles, 4);
        EXPECT_EQ(loaded->HeightInTiles, 3);
        EXPECT_EQ(DataBytes(*loaded, 12 * 32), DataBytes(*gfx, 12 * 32)) << name;
    }
    EXPECT_TRUE(messages.Messages.isEmpty());
}

TEST_F(ImageExchange, DibExtensionIsReadByContent)
{
    const QString bmp = Export("frame.bmp", 0);
    const QString dib = dir.filePath("copy.dib");
    // A .dib name is no known extension; the copy still loads because the format is found from the
    // file's content.
    ASSERT_TRUE(QFile::copy(bmp, dib));
    ASSERT_TRUE(QFile::copy(TGFX::PaletteFileOf(bmp), TGFX::PaletteFileOf(dib)));
    auto loaded = std::make_unique<TGFX>();
    ASSERT_TRUE(loaded->LoadFromImageFile(dib, BuiltInText));
    EXPECT_EQ(DataBytes(*loaded, 12 * 32), DataBytes(*gfx, 12 * 32));
}

TEST_F(ImageExchange, JpegIsRead)
{
    const QString path = dir.filePath("flat.jpg");
    QImage img(16, 8, QImage::Format_RGB32);
    // JPEG is lossy, so a flat fill is used and only the size is checked.
    img.fill(ToQRgb(0xF8F8F8));
    ASSERT_TRUE(img.save(path, "JPG", 100));
    TPalette pal;
    pal.Colors[0][4] = 0xF8F8F8;
    pal.SaveToFile(TGFX::PaletteFileOf(path), 0, 0, BuiltInText);
    ASSERT_TRUE(gfx->LoadFromImageFile(path, BuiltInText));
    EXPECT_EQ(gfx->WidthInTiles, 2);
    EXPECT_EQ(gfx->HeightInTiles, 1);
}

TEST_F(ImageExchange, MissingPaletteFileChangesNothing)
{
    const QString path = Export("frame.png", 0);
    QFile::remove(TGFX::PaletteFileOf(path));
    const QByteArray before = DataBytes(*gfx, 65536);
    // The image file exists but its palette file does not; loading fails, reports the error and
    // leaves Data and the size as they were.
    EXPECT_FALSE(gfx->LoadFromImageFile(path, BuiltInText));
    EXPECT_EQ(
        messages.Errors(), QStringList({ "The Palette file is missing.\n\r" + dir.filePath("frame.pal") }));
    EXPECT_EQ(DataBytes(*gfx, 65536), before);
    EXPECT_EQ(gfx->WidthInTiles, 4);
}

TEST_F(ImageExchange, UndecodableImageRaisesAndChangesNothing)
{
    const QString path = dir.filePath("broken.bmp");
    // The palette file exists but the image cannot be decoded, so an exception is raised instead
    // of a false return.
    WriteWholeFile(path, "not an image");
    palette.SaveToFile(TGFX::PaletteFileOf(path), 0, 0, BuiltInText);
    const QByteArray before = DataBytes(*gfx, 65536);
    EXPECT_THROW(gfx->LoadFromImageFile(path, BuiltInText), EInOutError);
    EXPECT_EQ(DataBytes(*gfx, 65536), before);
}

} // namespace
