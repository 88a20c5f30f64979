// SPDX-License-Identifier: GPL-2.0-or-later
// A metatile drawn as the game composes it, against a picture the test
// builds pixel by pixel from the tiles.
#include "gameview/GameVram.h"
#include "gameview/MetatileDrawing.h"
#include "gameview/MetatileSheet.h"
#include "gfx/Colors.h"

#include <gtest/gtest.h>

namespace {
// A tile whose pixel (x, y) has colour (x + 2y) % 16 (so rows and columns are
// told apart), or, with holes, 0 on its left half.
std::array<quint8, 32> PatternTile(bool holes)
{
    std::array<quint8, 32> t {};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            int c = (x + 2 * y) % 16;
            if (c == 0)
                c = 1;
            if (holes && x < 4)
                c = 0;
            t[size_t(y * 4 + x / 2)] |= quint8(x % 2 ? c << 4 : c);
        }
    return t;
}

QRgb Colour(int slot, int c)
{
    return ToQRgb(TRgb32(0x010000 * (slot * 16) + 0x000100 * (c * 15) + 0x20));
}

class MetatileComposition : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int s = 0; s < 16; ++s)
            for (int c = 0; c < 16; ++c)
                vram.Palette.Colors[size_t(s)][size_t(c)] = Colours(s, c);
        vram.LoadTiles(1, PatternTile(false), 1); // a primary tile
        vram.LoadTiles(700, PatternTile(true), 1); // a secondary tile with holes
    }
    static TRgb32 Colours(int s, int c) { return FromQRgb(Colour(s, c)); }

    TGameVram vram;
};

quint16 MapEntry(int tile, int slot, bool h = false, bool v = false)
{
    return quint16(tile | (h ? 0x400 : 0) | (v ? 0x800 : 0) | (slot << 12));
}

// Pixel (x, y) of tile as colour number, read from the pattern rule.
int PatternPixel(bool holes, int x, int y)
{
    if (holes && x < 4)
        return 0;
    const int c = (x + 2 * y) % 16;
    return c == 0 ? 1 : c;
}

TEST_F(MetatileComposition, BothLayersFlipsAndASecondaryTileOverAPrimaryOne)
{
    TMetatile m;
    // Bottom: plain, H-flipped, V-flipped, both flipped, each with its own slot.
    // Top: the secondary tile (colour 0 transparent) over the first two quarters; the others empty.
    const std::array<quint16, 8> entries { MapEntry(1, 2), MapEntry(1, 3, true), MapEntry(1, 4, false, true),
        MapEntry(1, 5, true, true), MapEntry(700, 9), MapEntry(700, 10, true), MapEntry(0, 0),
        MapEntry(0, 0) };
    for (int i = 0; i < 8; ++i)
        m.Entries[size_t(i)].Raw = entries[size_t(i)];

    QImage drawn(20, 20, QImage::Format_RGB32);
    drawn.fill(Qt::magenta);
    DrawMetatile(drawn, QPoint(2, 3), m, vram);

    QImage expected(20, 20, QImage::Format_RGB32);
    expected.fill(Qt::magenta);
    const struct {
        int Slot;
        bool H, V;
    } bottom[4] = { { 2, false, false }, { 3, true, false }, { 4, false, true }, { 5, true, true } };
    for (int q = 0; q < 4; ++q)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const int sx = bottom[q].H ? 7 - x : x;
                const int sy = bottom[q].V ? 7 - y : y;
                QRgb pixel = Colour(bottom[q].Slot, PatternPixel(false, sx, sy));
                if (q < 2) {
                    const int tx = q == 1 ? 7 - x : x; // the top tile of quarter 1 is H-flipped
                    const int top = PatternPixel(true, tx, y);
                    if (top != 0)
                        pixel = Colour(q == 0 ? 9 : 10, top);
                }
                expected.setPixel(2 + (q % 2) * 8 + x, 3 + (q / 2) * 8 + y, pixel);
            }
    EXPECT_EQ(drawn, expected);
}

TEST_F(MetatileComposition, ColourZeroOfTheBottomLayerIsTheBackdrop)
{
    TMetatile m; // every entry tile 0, which is all colour 0
    m.Entries[0].Raw = MapEntry(0, 7);
    QImage drawn(16, 16, QImage::Format_RGB32);
    drawn.fill(Qt::magenta);
    DrawMetatile(drawn, QPoint(0, 0), m, vram);
    EXPECT_EQ(drawn.pixel(0, 0), Colour(0, 0));
    EXPECT_EQ(drawn.pixel(15, 15), Colour(0, 0));
}

TEST_F(MetatileComposition, TheSheetPutsTheSecondaryOnANewRowAndFindsMetatilesByTile)
{
    QList<TMetatile> primary(9), secondary(2);
    primary[8].Entries[5].Raw = MapEntry(1, 0);
    secondary[1].Entries[0].Raw = MapEntry(700, 9);
    TMetatileSheet sheet(primary, secondary);
    EXPECT_EQ(sheet.Size(), QSize(128, 48));
    EXPECT_EQ(sheet.RectOf(8), QRect(0, 16, 16, 16));
    EXPECT_EQ(sheet.RectOf(10), QRect(16, 32, 16, 16));
    EXPECT_EQ(sheet.IndexAt(QPoint(20, 40)), 10);
    EXPECT_EQ(sheet.IndexAt(QPoint(40, 20)), -1) << "after the primary's last metatile";
    EXPECT_EQ(sheet.IndexAt(QPoint(40, 40)), -1);
    EXPECT_EQ(sheet.MetatilesShowing(700, 701), (QList<int> { 10 }));
    EXPECT_EQ(sheet.MetatilesShowing(1, 2), (QList<int> { 8 }));
    EXPECT_EQ(sheet.GameNumberOf(10, 640), 641);
}
} // namespace
