// SPDX-License-Identifier: GPL-2.0-or-later
#include "AnimatedTestGame.h"

namespace {
// Separate bits, or-ed together into FixtureAnim::flags in the animation lists below.
constexpr quint8 Modular = 0x01, Palette = 0x02, Rotation = 0x04, HasSpezPart = 0x08, IsSpezPart = 0x10;

// 32 bytes per 8x8 tile at 4 bits a pixel, matching ExpectedFrame's tile * 32 offset; the seed
// makes each frame's pattern differ.
QByteArray FrameBytes(int tiles, int seed)
{
    return PatternBytes(tiles * 32, seed);
}

// Places the animations' frames and pointer tables, then their header table.
qint32 PlaceAnims(
    AnimFixtureBuilder& f, QList<AnimatedTestGame::Anim>& anims, const QList<QList<int>>& stepFrames)
{
    // Each distinct frame is placed once; stepFrames[i] gives, per step, the index of the frame to
    // point at, so {0, 1, 0} writes three pointers with the first and third equal.
    QList<FixtureAnim> headers;
    for (int i = 0; i < anims.size(); ++i) {
        QList<qint32> frameAt;
        for (const QByteArray& frame : anims[i].frames)
            frameAt << f.Frame(frame);
        QList<qint32> pointers;
        for (int k : stepFrames[i])
            pointers << frameAt[k];
        // Written back into the caller's list, so tests can read where each frame pointer table
        // went.
        anims[i].header.framesTable = f.FramePointerTable(pointers);
        headers << anims[i].header;
    }
    return f.AnimTable(headers);
}
} // namespace

AnimatedTestGame::AnimatedTestGame()
    : image(TestGame(InstalledSignature))
{
    AnimFixtureBuilder f(image, TRomType::FireRedLeafGreen);
    const MapChainLayout chain;
    // Four metatiles that show tile 0 with palette 0 (none of the animations'
    // tiles), their attributes right behind as in the games.
    const qint32 blocks = f.Place(QByteArray(64, '\0'));
    const qint32 attributes = f.Place(QByteArray(16, '\0'));

    // Two distinct four-tile frames, shown as two steps by PlaceAnims with {0, 1}.
    oneAnimation
        = { { { .speed = 3, .slot = 5, .startTile = 300, .steps = 1, .tileAmount = 4, .flags = Rotation },
            { FrameBytes(4, 1), FrameBytes(4, 2) } } };
    threeAnimations = {
        { { .speed = 2,
              .slot = 1,
              .startTile = 508,
              .steps = 3,
              .tileAmount = 12,
              .flags = Modular | HasSpezPart },
            { FrameBytes(12, 3), FrameBytes(12, 4) } },
        { { .speed = 5,
              .slot = 9,
              .startTile = 416,
              .steps = 3,
              .tileAmount = 8,
              .flags = IsSpezPart | Rotation },
            { FrameBytes(8, 5), FrameBytes(8, 6), FrameBytes(8, 7), FrameBytes(8, 8) } },
        { { .speed = 8, .slot = 200, .startTile = 1023, .steps = 0, .tileAmount = 3, .flags = Palette },
            { FrameBytes(3, 9) } },
    };

    // Seeds 10, 11 and 12 from PaletteSeed, so a test can rebuild each tileset's colours with
    // FixtureRgb.
    for (int n = 0; n < 3; ++n)
        paletteBlock[n] = f.PaletteBlock(PaletteSeed(n));
    const qint32 table1 = PlaceAnims(f, oneAnimation, { { 0, 1 } });
    // The first animation shows its first frame again as its third step.
    const qint32 table2 = PlaceAnims(f, threeAnimations, { { 0, 1, 0 }, { 0, 1, 2, 3 }, { 0 } });

    // Tileset 0 sets no anim field; tilesets 1 and 2 point at the tables placed above.
    f.TilesetHeader(TilesetHeaderAt(chain, NoAnimations),
        { .tiles = f.Tiles(PatternBytes(0x4000, 20), false),
            .palettes = paletteBlock[0],
            .blocks = blocks,
            .attr = attributes });
    f.TilesetHeader(TilesetHeaderAt(chain, OneAnimation),
        { .secondary = 1,
            .tiles = f.Tiles(PatternBytes(0x4000, 21), false),
            .palettes = paletteBlock[1],
            .blocks = blocks,
            .anim = table1,
            .attr = attributes });
    // The compressed flag goes with Tiles(..., true): only this tileset's tile data is stored
    // compressed.
    f.TilesetHeader(TilesetHeaderAt(chain, ThreeAnimations),
        { .compressed = 1,
            .tiles = f.Tiles(PatternBytes(0x4000, 22), true),
            .palettes = paletteBlock[2],
            .blocks = blocks,
            .anim = table2,
            .attr = attributes });
}

// For width 2, pixel (9, 3) lies in tile 0 * 2 + 9 / 8 = 1 and reads byte 1 * 32 + 3 * 4 + 1 / 2 =
// 44; x is odd, so the high nibble gives the colour index.
QImage ExpectedFrame(const QByteArray& frame, int width, int height, int palette, int seed)
{
    QImage image(width * 8, height * 8, QImage::Format_RGB32);
    for (int y = 0; y < height * 8; ++y)
        for (int x = 0; x < width * 8; ++x) {
            const int tile = (y / 8) * width + x / 8;
            const quint8 byte = quint8(frame.at(tile * 32 + (y % 8) * 4 + (x % 8) / 2));
            const int nibble = x % 2 == 0 ? byte & 0x0F : byte >> 4;
            // The alpha byte is forced to 0xFF so pixels compare equal with RGB32 images grabbed
            // from labels.
            image.setPixel(x, y, 0xFF000000u | FixtureRgb(palette, nibble, seed));
        }
    return image;
}
