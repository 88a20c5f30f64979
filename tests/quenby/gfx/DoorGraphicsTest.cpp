// SPDX-License-Identifier: GPL-2.0-or-later
#include "gfx/BuiltInPalettes.h"
#include "gfx/DoorDrawing.h"
#include "gfx/GbaGraphics.h"

#include <gtest/gtest.h>

namespace {
// ScreenColor stores blue in the high byte and red in the low: 0x7CC7 has red 7, green 6 and blue
// 31, which gives 0xF83038, and ToQColor turns that into (56, 48, 248).
struct ColorCase {
    quint16 gba;
    ScreenColor screen;
};

TEST(GBAToRGBTest, EachComponentTimesEight)
{
    const ColorCase cases[] = {
        { 0x7FFF, 0xF8F8F8 },
        { 0x001F, 0x0000F8 },
        { 0x0000, 0 },
        { 0x03E0, 0x00F800 },
        { 0x7C00, 0xF80000 },
        { 0xFFFF, 0xF8F8F8 },
        { 0x7CC7, 0xF83038 },
        { 0x0421, 0x080808 },
    };
    for (const ColorCase& c : cases)
        EXPECT_EQ(GBAToRGB(c.gba), c.screen) << std::hex << c.gba;
    EXPECT_EQ(ToQColor(GBAToRGB(0x7CC7)), QColor(56, 48, 248));
}

TEST(BuildColorTableTest, RowsTakeConsecutiveWordsAndMissingWordsAreBlack)
{
    std::vector<quint16> words(20);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = quint16(i + 1);
    // Entry takes colour then row; row r holds words 16r to 16r + 15, so Entry(3, 1) is word 19
    // (value 20) and Entry(4, 1) is past the 20 words and reads 0.
    const ColorTable table = BuildColorTable(words);
    EXPECT_EQ(table.Entry(0, 0), GBAToRGB(1));
    EXPECT_EQ(table.Entry(15, 0), GBAToRGB(16));
    EXPECT_EQ(table.Entry(3, 1), GBAToRGB(20));
    EXPECT_EQ(table.Entry(4, 1), 0u);
    EXPECT_EQ(table.Entry(15, 15), 0u);
}

ColorTable DistinctColors()
{
    std::array<quint16, 16> words {};
    // Multiplying by 0x0421 puts i into all three components, so each colour number maps to its
    // own grey.
    for (int i = 0; i < 16; ++i)
        words[i] = quint16(i * 0x0421); // grey levels 0, 8, 16, …
    return BuildColorTable(words);
}

QImage Surface(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // The fill (1, 2, 3) marks pixels no draw touched.
    image.fill(QColor(1, 2, 3));
    return image;
}

TEST(DrawTileTest, LowNibbleIsTheLeftPixel)
{
    QByteArray tile(32, '\0');
    // 0x21 puts colour 1 in pixel 0 and colour 2 in pixel 1; the zero nibbles after that leave the
    // surface unchanged, so colour 0 is not painted.
    tile[0] = char(0x21);
    QImage surface = Surface(8, 8);
    DrawTile(surface, 0, tile, DistinctColors());
    EXPECT_EQ(surface.pixelColor(0, 0), ToQColor(GBAToRGB(1 * 0x0421)));
    EXPECT_EQ(surface.pixelColor(1, 0), ToQColor(GBAToRGB(2 * 0x0421)));
    EXPECT_EQ(surface.pixelColor(2, 0), QColor(1, 2, 3));
}

TEST(DrawTileTest, AllZeroTileDrawsNothing)
{
    QImage surface = Surface(64, 16);
    const QImage before = surface;
    DrawTile(surface, 3, QByteArray(32 * 8, '\0'), DistinctColors());
    EXPECT_EQ(surface, before);
}

TEST(DrawTileTest, TilesLieEightToARowAndRowsFollowByteOrder)
{
    QByteArray data(32 * 10, '\0');
    // Four bytes make a row, so byte 31 is row 7, pixels 6 and 7; 0xF0 gives pixel 7 colour 15 and
    // leaves pixel 6 as colour 0.
    data[32 * 9 + 31] = char(0xF0); // tile 9, row 7, right pixel of its last pair
    data[32 * 2 + 5] = char(0x03); // tile 2, row 1, column 2
    QImage surface = Surface(64, 16);
    DrawTile(surface, 9, data, DistinctColors());
    DrawTile(surface, 2, data, DistinctColors());
    // Eight tiles fill a 64-pixel row, so tile 9 starts at (8, 8) and tile 2 at (16, 0).
    EXPECT_EQ(surface.pixelColor(8 + 7, 8 + 7), ToQColor(GBAToRGB(15 * 0x0421)));
    EXPECT_EQ(surface.pixelColor(16 + 2, 1), ToQColor(GBAToRGB(3 * 0x0421)));
    EXPECT_EQ(surface.pixelColor(8 + 6, 8 + 7), QColor(1, 2, 3));
}

TEST(DrawTileTest, ShortDataAndSmallSurfacesAreSafe)
{
    QImage surface = Surface(8, 8);
    // Tile 5 of an 8 × 8 surface lies outside it, and 10 bytes hold none of tile 5; neither call
    // may change a pixel.
    DrawTile(
        surface, 5, QByteArray(10, char(0x11)), DistinctColors()); // outside the surface, beyond the data
    DrawTile(surface, 1023, QByteArray(), DistinctColors());
    EXPECT_EQ(surface, Surface(8, 8));
}

TEST(BuiltInPalettesTest, ThirteenBlocksOf32BytesFromTheTable)
{
    for (int id = 1; id <= BuiltInPaletteCount; ++id)
        EXPECT_EQ(LoadBuiltInPalette(id).size(), 32) << id;
    const auto rse0 = PaletteWords(LoadBuiltInPalette(1));
    EXPECT_EQ(rse0[1], 0x7FFF);
    EXPECT_EQ(rse0[15], 0x530E);
    const auto frlg4 = PaletteWords(LoadBuiltInPalette(11));
    EXPECT_EQ(frlg4[0], 0x001F);
    EXPECT_EQ(frlg4[15], 0x371A);
    const auto rgb = PaletteWords(LoadBuiltInPalette(13));
    EXPECT_EQ(rgb[2], 0x7CC7);
    EXPECT_EQ(rgb[15], 0x0390);
    // Ids run from 1 to BuiltInPaletteCount; ids 0 and 14 throw.
    EXPECT_THROW(LoadBuiltInPalette(0), std::out_of_range);
    EXPECT_THROW(LoadBuiltInPalette(14), std::out_of_range);
}

TEST(BuiltInPalettesTest, MenuNames)
{
    EXPECT_EQ(BuiltInPaletteName(1), "RSE Palette 0");
    EXPECT_EQ(BuiltInPaletteName(6), "RSE Palette 5");
    EXPECT_EQ(BuiltInPaletteName(7), "FRLG Palette 0");
    EXPECT_EQ(BuiltInPaletteName(12), "FRLG Palette 5");
    EXPECT_EQ(BuiltInPaletteName(13), "RGB Standard");
}

TEST(BuiltInPalettesTest, SettingTextGivesThePaletteId)
{
    // "0" and "1" both give 1, and text that is empty, out of range or not a number also gives 1.
    const std::pair<const char*, int> cases[] = { { "0", 1 }, { "", 1 }, { "1", 1 }, { "7", 7 }, { "13", 13 },
        { "14", 1 }, { "-3", 1 }, { "abc", 1 } };
    for (const auto& [text, id] : cases)
        EXPECT_EQ(PaletteIdFromSetting(text), id) << text;
}

TEST(DoorDrawingTest, PaletteSettingZeroDrawsWithRsePalette0)
{
    const DoorPalette palette = PrepareDoorPalette("0");
    EXPECT_EQ(palette.Id, 1);
    EXPECT_EQ(palette.Colors[1], QColor(248, 248, 248));
    EXPECT_EQ(palette.Table.Entry(8, 0), GBAToRGB(0x42F7));
    // Only row 0 holds the palette.
    EXPECT_EQ(palette.Table.Entry(1, 1), 0u); // the other rows are black
}

TEST(DoorDrawingTest, RgbStandardColour2)
{
    const DoorPalette palette = PrepareDoorPalette("13");
    EXPECT_EQ(palette.Colors[2], QColor(56, 48, 248));
}

TEST(DoorDrawingTest, EightTilesSideBySideThenEnlargedFourTimes)
{
    QByteArray graphics(24 * 32, '\0');
    for (int t = 0; t < 8; ++t)
        graphics[32 * t] = char(t + 1); // top-left pixel of tile t in colour t + 1
    graphics[32 * 8] = char(0x55); // tile 8 is not part of the preview
    const DoorPalette palette = PrepareDoorPalette("13");
    const QColor background(200, 100, 50);
    QImage scratch = NewScratchPicture(background, 64, 16);
    DrawDoorTiles(scratch, graphics, palette.Table);
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(scratch.pixelColor(8 * t, 0), palette.Colors[t + 1]) << t;
    EXPECT_EQ(scratch.pixelColor(1, 0), background);
    // (0, 8) is where DrawTile would put tile 8, so it staying background shows only eight tiles
    // are drawn.
    EXPECT_EQ(scratch.pixelColor(0, 8), background);

    const QImage preview = EnlargeDoorStrip(scratch);
    // Each pixel becomes a 4 × 4 square: 64 × 16 turns into 256 × 32, and (4, 0) comes from source
    // pixel (1, 0).
    EXPECT_EQ(preview.size(), QSize(256, 32));
    EXPECT_EQ(preview.pixelColor(3, 3), palette.Colors[1]);
    EXPECT_EQ(preview.pixelColor(4, 0), background); // no smoothing at the edge
    EXPECT_EQ(preview.pixelColor(7 * 32 + 3, 3), palette.Colors[8]);
}
}
