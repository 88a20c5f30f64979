// SPDX-License-Identifier: GPL-2.0-or-later
#include "DemoDrawings.h"

#include "DemoCanvas.h"
#include "DemoLayout.h"

#include <QtEndian>
#include <cmath>
#include <numbers>

namespace {
constexpr double Tau = 2 * std::numbers::pi;

struct TRgb {
    int R, G, B; // 0..31
};

// A GBA colour is 15 bits, with red in bits 0-4, green in 5-9 and blue in 10-14, stored
// little-endian, and palette p starts at byte p * 32. For {5, 14, 5}: 5 + 14·32 + 5·1024 = 5573 =
// 0x15C5.
void PutPalette(QByteArray& block, int palette, std::initializer_list<TRgb> colours)
{
    int i = 0;
    for (const TRgb& c : colours) {
        const quint16 word = quint16(c.R | (c.G << 5) | (c.B << 10));
        qToLittleEndian(word, block.data() + palette * 32 + i * 2);
        ++i;
    }
}

// One palette serves every tileset and animation of the demo, so a frame
// looks right whichever palette the editor shows it with.
namespace Colour {
// These are indices into the palette DemoPalettes writes. Colours 5 to 7 have no name but are
// reached by adding to DeepBlue or Stone::Water.
constexpr quint8 DarkGreen = 1, Green = 2, LightGreen = 3, DeepBlue = 4, LightBlue = 8, White = 9, Sand = 10,
                 DarkSand = 11, Red = 12, LightRed = 13, Stone = 14, Yellow = 15;
}
namespace Ground {
constexpr quint8 Grass = Colour::Green, Tuft = Colour::DarkGreen, Path = Colour::Sand;
}
namespace Water {
constexpr quint8 Deep = Colour::DeepBlue, Light = Colour::LightBlue, Foam = Colour::White,
                 Sand = Colour::Sand, DarkSand = Colour::DarkSand, WetSand = Colour::DarkSand;
}
namespace Flower {
constexpr quint8 Grass = Colour::DarkGreen, Petal = Colour::Red, PetalLight = Colour::LightRed,
                 PetalDark = Colour::DarkGreen, Centre = Colour::Yellow, Stem = Colour::DarkGreen;
}
namespace Stone {
// Stone::Water is 5. The fountain adds up to 3 and the jet up to 2, so its water stays within
// colours 5 to 8.
constexpr quint8 Mortar = Colour::DarkSand, Brick = Colour::Stone, Water = Colour::DeepBlue + 1,
                 Spray = Colour::White;
}

// All 16 palettes get the same colours, so the 512-byte block is 16 copies of one palette.
QByteArray DemoPalettes()
{
    QByteArray block(512, '\0');
    for (int p = 0; p < 16; ++p)
        PutPalette(block, p,
            { { 0, 0, 0 }, { 5, 14, 5 }, { 8, 18, 7 }, { 13, 24, 10 }, { 3, 8, 18 }, { 5, 12, 23 },
                { 8, 17, 27 }, { 14, 22, 30 }, { 21, 27, 31 }, { 31, 31, 30 }, { 28, 25, 16 }, { 22, 18, 11 },
                { 28, 6, 6 }, { 31, 15, 13 }, { 16, 16, 18 }, { 31, 27, 6 } });
    return block;
}

int Clamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

QByteArray FrameOf(const TDemoCanvas& canvas)
{
    return canvas.ToTiles();
}
} // namespace

QByteArray DemoPrimaryPalettes()
{
    return DemoPalettes();
}

QByteArray DemoSecondaryPalettes()
{
    return DemoPalettes();
}

QByteArray DemoWaterFrame(int step)
{
    // 64 × 16 pixels is 8 × 2 tiles, the 16 water tiles.
    TDemoCanvas c(64, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x) {
            // The first wave moves 4 pixels a step over a 32-pixel period, and the second 2 units
            // a step over 16. After the 8 steps both have come round, so the loop has no seam.
            const double v = 0.55 * std::sin(Tau * (x + 4 * step) / 32.0)
                + 0.35 * std::sin(Tau * (x * 0.5 - y + 2 * step) / 16.0) + 0.1 * DemoNoise(x, y, 7);
            // Below the foam level, v maps to colours 4 to 8. v = 0 gives lround(2.6) = 3, colour
            // 7, and v = -0.9 gives 0, colour 4.
            if (v > 0.78)
                c.Set(x, y, Water::Foam);
            else
                c.Set(x, y,
                    quint8(Clamp(int(std::lround((v + 1) * 2.6)) + Water::Deep, Water::Deep, Water::Light)));
        }
    return FrameOf(c);
}

QByteArray DemoShoreFrame(int step)
{
    TDemoCanvas c(64, 8);
    for (int x = 0; x < 64; ++x) {
        // The waterline swings 1.5 rows about row 4 and completes one period over the 5 steps. At
        // x = 0 and step 0, edge is 4: rows 0-2 are water, 3-4 foam, 5 wet sand and 6-7 sand.
        const double edge = 4 + 1.5 * std::sin(Tau * (x / 16.0 + step / double(DEMO_SHORE_STEPS)));
        for (int y = 0; y < 8; ++y) {
            if (y < edge - 1)
                c.Set(x, y, quint8(Water::Deep + 2 + int(DemoNoise(x, y, 3) * 3)));
            else if (y <= edge)
                c.Set(x, y, Water::Foam);
            else if (y <= edge + 1)
                c.Set(x, y, Water::WetSand);
            else
                c.Set(x, y, DemoNoise(x, y, 5) < 0.2 ? Water::DarkSand : Water::Sand);
        }
    }
    return FrameOf(c);
}

QByteArray DemoFlowerFrame(int step)
{
    TDemoCanvas c(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            c.Set(x, y, quint8(Flower::Grass + int(DemoNoise(x, y, 11) * 3)));
    // There is one sway value per step, for the flower's 4 steps, and the flower's centre shifts
    // by it.
    static const int sway[] = { 0, 1, 0, -1 };
    const double cx = 8 + sway[step % 4];
    const double cy = 7;
    // The stem bends less lower down: at row 15 its offset is 0, and at row 10 it is five sixths
    // of the sway.
    for (int y = 10; y < 16; ++y)
        c.Set(int(8 + sway[step % 4] * (15 - y) / 6.0), y, Flower::Stem);
    // Each petal is a dark disc with a smaller petal disc on it and a highlight up and to the
    // left. The ring turns 0.3 radians a step, and the centre is drawn last, over the petals.
    for (int k = 0; k < 5; ++k) {
        const double a = Tau * k / 5 + step * 0.3;
        const double px = cx + 3.2 * std::cos(a);
        const double py = cy + 3.2 * std::sin(a);
        c.FillCircle(px, py, 2.4, Flower::PetalDark);
        c.FillCircle(px, py, 1.9, Flower::Petal);
        c.FillCircle(px - 0.5, py - 0.5, 0.9, Flower::PetalLight);
    }
    c.FillCircle(cx, cy, 1.7, Flower::Centre);
    return FrameOf(c);
}

QByteArray DemoFountainFrame(int step)
{
    TDemoCanvas c(64, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 64; ++x) {
            // Bricks are 16 pixels wide, the lower half is offset by 8, and the bottom row is
            // mortar.
            const bool mortar = y == 7 || (x + (y < 4 ? 0 : 8)) % 16 == 0;
            c.Set(x, y, mortar ? Stone::Mortar : (DemoNoise(x, y, 13) < 0.8 ? Stone::Brick : Colour::Sand));
            if (x % 8 >= 2 && x % 8 <= 5) {
                // Columns 2 to 5 of each tile show water. Its spray row, where phase is 0, moves
                // up 2 rows a step; at step 0 it is row 0 of the first tile, so the 4 steps cover
                // all 8 rows. Other phases give colours 5 to 8.
                const int phase = (y + 2 * step + x / 8) % 8;
                c.Set(x, y, phase == 0 ? Stone::Spray : quint8(Stone::Water + (phase + x) % 4));
            }
        }
    return FrameOf(c);
}

QByteArray DemoBloomFrame(int step)
{
    TDemoCanvas c(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            c.Set(x, y, quint8(Flower::Grass + int(DemoNoise(x, y, 19) * 3)));
    // Step 4 gives cos(pi) = -1, so open is 1, while steps 0 and 8 give 0.
    const double open = (1 - std::cos(Tau * step / DEMO_BLOOM_STEPS)) / 2; // 0 closed .. 1 open
    const double cx = 8, cy = 8;
    for (int k = 0; k < 5; ++k) {
        // Starting at minus a quarter turn puts the first petal straight above the centre, as y
        // grows downward.
        const double a = Tau * k / 5 - Tau / 4;
        const double px = cx + (0.8 + 3.0 * open) * std::cos(a);
        const double py = cy + (0.8 + 3.0 * open) * std::sin(a);
        c.FillCircle(px, py, 1.4 + 1.1 * open, Flower::PetalDark);
        c.FillCircle(px, py, 0.9 + 1.0 * open, Flower::Petal);
    }
    c.FillCircle(cx, cy, 0.8 + 1.0 * open, Flower::Centre);
    return FrameOf(c);
}

QByteArray DemoJetFrame(int step)
{
    TDemoCanvas c(16, 16);
    // Rows 13 to 15 are the brick rim, and the water above cycles through colours 5 to 7 along the
    // diagonals.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            c.Set(x, y, y >= 13 ? Stone::Brick : quint8(Stone::Water + (x + y) % 3));
    // Step 2 gives top 6, and step 5 wraps back to 10.
    const int top = 12 - 2 * (step % DEMO_JET_STEPS) - 2; // rises from row 10 to row 2
    for (int y = top; y < 13; ++y)
        for (int x = 6; x < 10; ++x)
            c.Set(x, y, (x + y + step) % 3 == 0 ? Stone::Spray : Colour::LightBlue);
    c.FillCircle(8, top, 2.2, Stone::Spray);
    return FrameOf(c);
}

namespace {
void PlaceTiles(QByteArray& tiles, int firstTile, const QByteArray& frame)
{
    // The bytes from firstTile * 32 onward are replaced in place, one 32-byte tile for each frame
    // tile, taken in order.
    tiles.replace(firstTile * 32, frame.size(), frame);
}
} // namespace

QByteArray DemoPrimaryTiles()
{
    // The canvas is 16 tiles wide and 40 high, 640 tiles numbered as in VRAM. Rows 80 to 111 are
    // tile rows 10 to 13, the path tiles 160 to 223.
    TDemoCanvas c(128, 320);
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const double n = DemoNoise(x, y, 1);
            quint8 colour = quint8(Ground::Grass + int(n * 2));
            if (n > 0.93)
                colour = Ground::Tuft;
            if (y >= 80 && y < 112)
                colour = quint8(Ground::Path + int(n * 2));
            c.Set(x, y, colour);
        }
    c.FillRect(0, 0, 8, 8, 0); // tile 0 stays empty, as in the games
    QByteArray tiles = c.ToTiles();
    // Frames are placed as contiguous tiles, so water takes tiles 416 to 431, the shore 464 to 471
    // and the flower 508 to 511.
    PlaceTiles(tiles, DEMO_WATER_TILE, DemoWaterFrame(0));
    PlaceTiles(tiles, DEMO_SHORE_TILE, DemoShoreFrame(0));
    PlaceTiles(tiles, DEMO_FLOWER_TILE, DemoFlowerFrame(0));
    return tiles;
}

QByteArray DemoSecondaryTiles()
{
    // 384 tiles counted from 0, so a VRAM tile number minus 640 gives its place here.
    TDemoCanvas c(128, 192);
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const bool mortar = y % 8 == 7 || (x + ((y / 8) % 2) * 8) % 16 == 0;
            c.Set(x, y, mortar ? Stone::Mortar : (DemoNoise(x, y, 17) < 0.8 ? Stone::Brick : Colour::Sand));
        }
    QByteArray tiles = c.ToTiles();
    // The fountain at VRAM tile 672 lands at local tile 32. Bed i then gets step (8 - i) % 8,
    // which is (timer / 8 - i) % 8 when timer / 8 is 0: bed 0 gets step 0 and bed 1 gets step 7.
    PlaceTiles(tiles, DEMO_FOUNTAIN_TILE - 640, DemoFountainFrame(0));
    // Each bed starts at the step the game gives it first.
    for (int bed = 0; bed < DEMO_BLOOM_BEDS; ++bed)
        PlaceTiles(tiles, DEMO_BLOOM_TILE - 640 + DEMO_BLOOM_TILES * bed,
            DemoBloomFrame((DEMO_BLOOM_STEPS - bed) % DEMO_BLOOM_STEPS));
    PlaceTiles(tiles, DEMO_JET_TILE - 640, DemoJetFrame(0));
    return tiles;
}

// style % 3 picks the frame colour, 2 to 4. style % 4 picks the panel colour, 9 to 12, and the
// panel's light colour is one above it.
QByteArray DemoDoorGraphics(int style)
{
    // Colour numbers: outline, frame, panel, panel light, knob, inside.
    const quint8 outline = 14, frameColour = quint8(2 + style % 3), panel = quint8(9 + style % 4),
                 light = quint8(panel + 1), knob = 7, inside = 15;
    QByteArray all;
    for (int frame = 0; frame < 3; ++frame) {
        // 16 × 32 pixels is 2 × 4 tiles, 256 bytes a frame.
        TDemoCanvas c(16, 32);
        c.FillRect(0, 0, 16, 32, frameColour);
        c.FillRect(1, 2, 14, 30, outline);
        c.FillRect(2, 3, 12, 29, inside);
        // The panel narrows from 12 to 6 to 0 pixels, uncovering the inside colour. Stripes at
        // rows 5, 13, 21 and 29 are drawn only while the panel is wider than 2, and the last one
        // is clipped at the bottom.
        const int panelWidth = frame == 0 ? 12 : (frame == 1 ? 6 : 0);
        c.FillRect(2, 3, panelWidth, 29, panel);
        for (int y = 5; y < 31 && panelWidth > 2; y += 8)
            c.FillRect(3, y, panelWidth - 2, 5, light);
        if (frame == 0)
            c.FillCircle(11.5, 18.5, 1.2, knob);
        if (style % 2 == 1) // a window over the door
            c.FillRect(5, 0, 6, 2, light);
        all.append(c.ToTiles());
    }
    return all;
}
