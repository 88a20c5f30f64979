// SPDX-License-Identifier: GPL-2.0-or-later
#include "anim/AnimDrawing.h"
#include "AnimLoadTestSupport.h"
#include "gfx/Colors.h"

namespace {

// Colour number of pixel (x, y) of a frame shown w tiles wide.
int PixelValue(const QByteArray& frame, int w, int x, int y)
{
    // Frames are laid out in tiles of 32 bytes, four bytes to a row of eight pixels, two pixels to
    // a byte. For example, in a frame 4 tiles wide, pixel (9,3) is in tile 1, byte 32 + 12 + 0 =
    // 44.
    const int tile = (y / 8) * w + x / 8;
    const quint8 b = quint8(frame[tile * 32 + (y % 8) * 4 + (x % 8) / 2]);
    // Even x takes the low nibble and odd x takes the high nibble.
    return x % 2 == 0 ? b & 0x0F : b >> 4;
}

// The fixture builds an "AXVE" secondary tileset 2 with one animation made of one 12-tile frame.
// Step 0 of that animation is copied into FrameGfx before each test.
class AnimDrawing : public AnimRomTest {
protected:
    void SetUp() override
    {
        Begin("AXVE");
        frame = PatternBytes(12 * 32, 21);
        const qint32 at = fixture->Frame(frame);
        const FixtureAnim anim {
            .framesTable = fixture->FramePointerTable({ at }), .steps = 0, .tileAmount = 12
        };
        fixture->TilesetHeader(HeaderAt(2),
            { .secondary = 1,
                .tiles = fixture->Tiles(PatternBytes(0x4000, 1), true),
                .palettes = fixture->PaletteBlock(4),
                .blocks = 0x1000,
                .anim = fixture->AnimTable({ anim }) });
        Open();
        LoadAll(2);
        CopyStepToFrameGfx(*state, 0, 0);
    }

    QByteArray frame;
};

TEST_F(AnimDrawing, FrameOfTwelveTilesAtZoomTwo)
{
    TStretchImage image;
    // Zoom 2 with palette 9: the 12 tiles are laid out 4 wide and 3 high, giving a 32×24 picture
    // shown at 64×48. Every pixel is checked against palette 9.
    DrawAnimFrame(*state, image, 0, 2, 9);
    EXPECT_EQ(image.Size, QSize(64, 48));
    ASSERT_EQ(image.Picture.size(), QSize(32, 24));
    EXPECT_EQ(state->FrameGfx.WidthInTiles, 4);
    EXPECT_EQ(state->FrameGfx.HeightInTiles, 3);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(FromQRgb(image.Picture.pixel(x, y)), FixtureRgb(9, PixelValue(frame, 4, x, y), 4))
                << x << "," << y;
}

TEST_F(AnimDrawing, FrameTileIntoTheTileImage)
{
    TStretchImage full, tile;
    DrawAnimFrame(*state, full, 0, 1, 7);
    tile.Picture = QImage(8, 8, QImage::Format_RGB32);
    // The last two arguments place the tile in tile units: (0,0) fills the 8×8 image, and (1,0)
    // below draws at x 8 and leaves x 0 to 7 white.
    DrawFrameTile(*state, tile, 6, 7, 0, 0); // column 2, row 1
    // Tile 6 of a frame 4 tiles wide covers pixels 16 to 23 and 8 to 15 of the full frame.
    EXPECT_EQ(tile.Picture.copy(), full.Picture.copy(16, 8, 8, 8));

    TStretchImage two;
    two.Picture = QImage(16, 8, QImage::Format_RGB32);
    two.Picture.fill(Qt::white);
    DrawFrameTile(*state, two, 6, 7, 1, 0);
    EXPECT_EQ(two.Picture.copy(8, 0, 8, 8), full.Picture.copy(16, 8, 8, 8));
    EXPECT_EQ(two.Picture.pixel(0, 0), qRgb(255, 255, 255));
}

TEST_F(AnimDrawing, CopiesBetweenStepAndFrameGfx)
{
    // SetUp copied 12*32 = 384 bytes into FrameGfx and set ForceRedraw.
    EXPECT_EQ(Bytes(state->FrameGfx, 384), frame);
    EXPECT_TRUE(state->FrameGfx.ForceRedraw);
    state->FrameGfx.Data[0] = 0xAB;
    // The reverse copy writes the edited byte into the step's frame and keeps the frame's 384-byte
    // size.
    CopyFrameGfxToStep(*state, 0, 0);
    EXPECT_EQ(quint8(state->Anims[0].Frames[0]->at(0)), 0xAB);
    EXPECT_EQ(state->Anims[0].Frames[0]->size(), 384);
}

} // namespace
