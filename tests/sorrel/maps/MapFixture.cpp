// SPDX-License-Identifier: GPL-2.0-or-later
#include "MapFixture.h"

#include <QImage>
#include <QtEndian>

namespace MapFixture {
namespace {
// H and V are flip bits. E packs the tile number into bits 0-9, the flips into bits 10-11 and the
// palette slot into bits 12-15, as ReferencePicture unpacks them. For example, E(641, 8, H) is 641
// | 0x400 | 0x8000.
constexpr quint16 H = 0x400, V = 0x800;
quint16 E(int tile, int slot, quint16 flips = 0)
{
    return quint16(tile | flips | (slot << 12));
}

// Metatiles 0-3 of the primary and 640-643 of the secondary.
const quint16 PrimaryMetatileEntries[4][8] = {
    { E(0, 0), E(1, 0), E(2, 1), E(3, 1), E(0, 0), E(0, 0), E(0, 0), E(0, 0) },
    { E(1, 2, H), E(1, 2, V), E(2, 3, H | V), E(3, 4), E(2, 5, H), E(0, 0), E(1, 6, V), E(3, 6) },
    { E(640, 7), E(641, 8, H), E(2, 9), E(642, 10, V), E(3, 11), E(641, 12, H | V), E(0, 0), E(0, 0) },
    { E(3, 0), E(3, 0, H), E(3, 0, V), E(3, 0, H | V), E(1, 1), E(1, 2), E(1, 3), E(1, 4) },
};
// The secondary rows are reached as metatile numbers from PrimaryMetatiles on, as ReferencePicture
// picks them.
const quint16 SecondaryMetatileEntries[4][8] = {
    { E(642, 12), E(641, 11), E(640, 10), E(2, 9), E(641, 8, H), E(0, 0), E(0, 0), E(3, 7) },
    { E(0, 6), E(1, 5), E(2, 4), E(3, 3), E(640, 2), E(640, 1, H), E(640, 0, V), E(640, 12, H | V) },
    { E(1, 1), E(1, 1), E(1, 1), E(1, 1), E(0, 0), E(0, 0), E(0, 0), E(0, 0) },
    { E(2, 8), E(2, 8, H), E(642, 9), E(642, 9, V), E(3, 1), E(3, 1), E(3, 1), E(3, 1) },
};

// Tile t: a pattern with colour 0 in places, different under each flip.
QByteArray Tile(int seed)
{
    // 32 bytes hold 8×8 pixels, two per byte: even x in the low nibble, odd x in the high one.
    // With seed 0, pixel (0, 0) gets colour 0. Pixel (1, 0) gets 1 + 1 = 2, in the high nibble of
    // byte 0.
    QByteArray t(32, '\0');
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const int colour = (x * 3 + y * 5 + seed) % 7 == 0 ? 0 : 1 + (x + 2 * y + seed) % 15;
            t[y * 4 + x / 2] = char(quint8(t[y * 4 + x / 2]) | (x & 1 ? colour << 4 : colour));
        }
    return t;
}

// Writes width and height words, then border, blocks, primary and secondary pointers, then the
// border size as bytes at 24 and 25.
void WriteLayout(RomBuilder& image, qint32 at, int width, int height, qint32 border, qint32 blocks,
    qint32 primary, qint32 secondary, int borderWidth, int borderHeight)
{
    image.Word(at, quint32(width))
        .Word(at + 4, quint32(height))
        .Pointer(at + 8, border)
        .Pointer(at + 12, blocks);
    image.Pointer(at + 16, primary)
        .Pointer(at + 20, secondary)
        .Byte(at + 24, quint8(borderWidth))
        .Byte(at + 25, quint8(borderHeight));
}

void WriteBlocks(RomBuilder& image, qint32 at, int count, int seed)
{
    // Each cell holds a metatile from ids in bits 0-9, with (i + seed) % 4 in bits 10-11 and i % 3
    // at bit 12 up. PlainBlock masks with 0x3FF, so the upper bits never change the picture. For
    // example, i = 1 with seed 0 gives 3 | 0x400 | 0x1000.
    static const int ids[] = { 0, 1, 2, 3, 640, 641, 642, 643 };
    // Collision and elevation bits above the metatile number.
    for (int i = 0; i < count; ++i)
        image.Halfword(at + 2 * i, quint16(ids[(i * 3 + seed) % 8] | ((i + seed) % 4) << 10 | (i % 3) << 12));
}

quint16 Half(const QByteArray& image, qint64 at)
{
    return qFromLittleEndian<quint16>(image.constData() + at);
}

QRgb Colour(const QByteArray& image, int slot, int colour)
{
    // Slots below 7 read primary palettes and the rest read secondary ones. Both are indexed by
    // slot * 32 from their own base. Each 15-bit colour has 5-bit channels, red lowest, scaled ×8,
    // so 0x7FFF becomes (248, 248, 248).
    const qint32 palettes = slot < 7 ? PrimaryPalettes : SecondaryPalettes;
    const quint16 c = Half(image, palettes + slot * 32 + colour * 2);
    return qRgb((c & 31) * 8, ((c >> 5) & 31) * 8, ((c >> 10) & 31) * 8);
}

struct TBlocksOf {
    qint32 blocks;
    int width, height;
};

// The metatile number of map cell (x, y) of map 0.0's picture, -1 for none.
int PlainBlock(const QByteArray& image, int x, int y, bool connections)
{
    // Reads cell (bx, by) row by row and keeps the metatile bits.
    const auto at = [&](TBlocksOf m, int bx, int by) {
        return Half(image, m.blocks + 2 * (by * m.width + bx)) & 0x3FF;
    };
    if (x >= 0 && y >= 0 && x < Width0 && y < Height0)
        return at({ Blocks0, Width0, Height0 }, x, y);
    if (connections) {
        // The east connection is listed after the north one.
        const int ex = x - Width0, ey = y - EastOffset;
        if (ex >= 0 && ex < Width2 && ey >= 0 && ey < Height2)
            return at({ Blocks2, Width2, Height2 }, ex, ey);
        // The north map sits above row 0, with its last row at y = -1, hence y + Height1. It is
        // shifted NorthOffset columns.
        const int nx = x - NorthOffset, ny = y + Height1;
        if (nx >= 0 && nx < Width1 && ny >= 0 && ny < Height1)
            return at({ Blocks1, Width1, Height1 }, nx, ny);
    }
    // The border tiles in both directions with a non-negative remainder. With width 2, x = -1
    // gives ((-1 % 2) + 2) % 2 = 1.
    const int bx = ((x % BorderWidth0) + BorderWidth0) % BorderWidth0;
    const int by = ((y % BorderHeight0) + BorderHeight0) % BorderHeight0;
    return at({ Border0, BorderWidth0, BorderHeight0 }, bx, by);
}
} // namespace

void BuildMaps(RomBuilder& image)
{
    constexpr qint32 Tilesets = 0x2000;
    // The group table at 0x1000 and the map list at GroupList each end with a zero word.
    image.Pointer(0x1000, GroupList).Word(0x1004, 0);
    image.Pointer(GroupList, Map0)
        .Pointer(GroupList + 4, Map1)
        .Pointer(GroupList + 8, Map2)
        .Word(GroupList + 12, 0);
    image.Pointer(Map0, Layout0).Pointer(Map0 + 12, Connections0).Byte(Map0 + 0x14, 0x58);
    image.Pointer(Map1, Layout1).Byte(Map1 + 0x14, 0x59);
    image.Pointer(Map2, Layout2).Byte(Map2 + 0x14, 0x5A);
    // Maps 0.1 and 0.2 name other tilesets: the view draws them with 0.0's.
    WriteLayout(image, Layout0, Width0, Height0, Border0, Blocks0, Tilesets, Tilesets + 24, BorderWidth0,
        BorderHeight0);
    WriteLayout(image, Layout1, Width1, Height1, Border0, Blocks1, Tilesets + 48, Tilesets + 72, 2, 2);
    WriteLayout(image, Layout2, Width2, Height2, Border0, Blocks2, Tilesets + 48, Tilesets + 72, 2, 2);
    // A count of 2 and a pointer to 12-byte entries. Each entry has a direction byte (2 north, 4
    // east, as the list test reads them), an offset word at +4, and group and map bytes at +8 and
    // +9.
    image.Word(Connections0, 2).Pointer(Connections0 + 4, Connections0 + 8);
    image.Byte(Connections0 + 8, 2)
        .Word(Connections0 + 12, quint32(NorthOffset))
        .Byte(Connections0 + 16, 0)
        .Byte(Connections0 + 17, 1);
    image.Byte(Connections0 + 20, 4)
        .Word(Connections0 + 24, quint32(EastOffset))
        .Byte(Connections0 + 28, 0)
        .Byte(Connections0 + 29, 2);
    WriteBlocks(image, Border0, BorderWidth0 * BorderHeight0, 5);
    WriteBlocks(image, Blocks0, Width0 * Height0, 0);
    WriteBlocks(image, Blocks1, Width1 * Height1, 1);
    WriteBlocks(image, Blocks2, Width2 * Height2, 2);

    // A 24-byte tileset header: a zero byte, a secondary flag, pointers to tiles, palettes and
    // blocks, a zero word at 16, and a pointer 0x800 past the blocks.
    const auto header = [&](qint32 at, bool secondary, qint32 tiles, qint32 palettes, qint32 blocks) {
        image.Byte(at, 0).Byte(at + 1, secondary ? 1 : 0).Pointer(at + 4, tiles).Pointer(at + 8, palettes);
        image.Pointer(at + 12, blocks).Word(at + 16, 0).Pointer(at + 20, blocks + 0x800);
    };
    header(Tilesets, false, PrimaryTiles, PrimaryPalettes, PrimaryBlocks);
    header(Tilesets + 24, true, SecondaryTiles, SecondaryPalettes, SecondaryBlocks);
    for (int t = 0; t < 4; ++t) {
        image.Bytes(PrimaryTiles + 32 * t, Tile(t));
        image.Bytes(SecondaryTiles + 32 * t, Tile(10 + t));
    }
    // 256 colours per side fill 16 palettes of 16, masked to 15 bits.
    for (int c = 0; c < 16 * 16; ++c) {
        image.Halfword(PrimaryPalettes + 2 * c, quint16((c * 0x1357 + 0x0421) & 0x7FFF));
        image.Halfword(SecondaryPalettes + 2 * c, quint16((c * 0x2469 + 0x1111) & 0x7FFF));
    }
    // Each metatile is 8 entries of 16 bytes. Entries 0-3 are layer 0 and 4-7 are layer 1, each in
    // the quarter order ReferencePicture uses.
    for (int m = 0; m < 4; ++m)
        for (int e = 0; e < 8; ++e) {
            image.Halfword(PrimaryBlocks + 16 * m + 2 * e, PrimaryMetatileEntries[m][e]);
            image.Halfword(SecondaryBlocks + 16 * m + 2 * e, SecondaryMetatileEntries[m][e]);
        }
}

QByteArray LoadedTiles(const QByteArray& image)
{
    // 1024 tile slots of 32 bytes. Primary tiles fill slots 0-3 and secondary tiles fill 640-643;
    // every other slot stays zero, i.e. colour 0.
    QByteArray tiles(1024 * 32, '\0');
    for (int t = 0; t < 4; ++t) {
        tiles.replace(32 * t, 32, image.mid(PrimaryTiles + 32 * t, 32));
        tiles.replace(32 * (640 + t), 32, image.mid(SecondaryTiles + 32 * t, 32));
    }
    return tiles;
}

QImage ReferencePicture(const QByteArray& image, int margin, bool connections, const QByteArray& tilesGiven)
{
    const QByteArray tiles = tilesGiven.isEmpty() ? LoadedTiles(image) : tilesGiven;
    // The map plus margin cells on each side, 16 pixels per metatile.
    QImage picture((Width0 + 2 * margin) * 16, (Height0 + 2 * margin) * 16, QImage::Format_RGB32);
    for (int py = 0; py < picture.height(); ++py)
        for (int px = 0; px < picture.width(); ++px) {
            const int id = PlainBlock(image, px / 16 - margin, py / 16 - margin, connections);
            const qint32 metatile = id < PrimaryMetatiles ? PrimaryBlocks + 16 * id
                                                          : SecondaryBlocks + 16 * (id - PrimaryMetatiles);
            // The quarter is row * 2 + column within the metatile. Pixel (12, 3) of a metatile is
            // quarter 1, top right.
            const int quarter = (py % 16) / 8 * 2 + (px % 16) / 8;
            // Starts from slot 0, colour 0 as backdrop. Layer 1 is drawn after layer 0, and colour
            // 0 of either layer leaves what lies beneath.
            QRgb colour = Colour(image, 0, 0);
            for (int layer = 0; layer < 2; ++layer) {
                const quint16 e = Half(image, metatile + 2 * (4 * layer + quarter));
                const int x = e & H ? 7 - px % 8 : px % 8;
                const int y = e & V ? 7 - py % 8 : py % 8;
                // Odd x reads the high nibble, matching how Tile packs pixels.
                const quint8 b = quint8(tiles[(e & 0x3FF) * 32 + y * 4 + x / 2]);
                const int c = x & 1 ? b >> 4 : b & 15;
                if (c != 0)
                    colour = Colour(image, e >> 12, c);
            }
            picture.setPixel(px, py, colour);
        }
    return picture;
}
} // namespace MapFixture

MapRom::MapRom(const std::function<void(RomBuilder&)>& hack)
{
    image.GameCode("BPRE");
    // The hack runs after every byte is built but before settings are written and the ROM is
    // opened. That way TConfiguration loads the hacked bytes.
    BuildConfiguredRom(image);
    MapFixture::BuildMaps(image);
    if (hack)
        hack(image);
    dir.WriteSettings(FixedEntries(QStringLiteral("BPR"))
        + IniSections {
            { QStringLiteral("Version:BPR"), { { QStringLiteral("AnzTilesets"), QStringLiteral("3") } } } });
    dir.OpenRom(rom, image);
    config = std::make_unique<TConfiguration>(rom, dir.Dir());
    config->LoadConfiguration();
}
