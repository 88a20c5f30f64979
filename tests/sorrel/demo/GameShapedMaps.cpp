// SPDX-License-Identifier: GPL-2.0-or-later
#include "GameShapedMaps.h"

#include "DemoDrawings.h"
#include "DemoLayout.h"
#include "DemoMetatiles.h"

#include "anim/AnimHeader.h"

#include <QtEndian>
#include <functional>

namespace GameShapedMaps {
namespace {
// These offsets are where fixed code bytes go; placed data starts at Data.
constexpr qint32 Anchor = 0x10000; // the per-frame routine's first bytes, with the table routine's signature
constexpr qint32 Modulo = 0x10100;
constexpr qint32 MapLookup = 0x10200;
constexpr qint32 Banks = 0x20000;
constexpr qint32 Tilesets = 0x21000;
constexpr qint32 Data = 0x30000;
// The two games number secondary tiles and metatiles from different starts, 128 apart.
constexpr int FrLgSecondary = 640, RseSecondary = 512;

// Hands out ROM space upward from Data, with each block aligned to 4 bytes. Placing 6 bytes at
// 0x30000 moves next to (0x30006 + 3) & ~3 = 0x30008.
class TPlacer {
public:
    explicit TPlacer(RomBuilder& rom)
        : rom(rom)
    {
    }
    qint32 Place(const QByteArray& bytes)
    {
        const qint32 at = next;
        rom.Bytes(at, bytes);
        next = (at + qint32(bytes.size()) + 3) & ~3;
        return at;
    }
    qint32 Words(std::initializer_list<quint32> words)
    {
        QByteArray b(qsizetype(words.size()) * 4, '\0');
        int i = 0;
        for (quint32 w : words)
            qToLittleEndian(w, b.data() + 4 * i++);
        return Place(b);
    }
    RomBuilder& rom;
    qint32 next = Data;
};

// Turns a file offset into a GBA ROM address, so 0x30000 becomes 0x08030000.
quint32 P(qint32 offset)
{
    return 0x08000000u + quint32(offset);
}

// The demo's secondary tiles and metatiles numbered from 512, as these games load them.
QByteArray RenumberedMetatiles(QByteArray metatiles)
{
    // Entries are 16-bit with the tile number in the low 10 bits, and only entries at 640 or above
    // are moved down by 128. For example 0x0285 (tile 645) becomes 0x0205 (tile 517), and the bits
    // above the tile number stay the same. A trailing odd byte is left as it is.
    for (qsizetype at = 0; at + 2 <= metatiles.size(); at += 2) {
        quint16 e = qFromLittleEndian<quint16>(metatiles.constData() + at);
        if ((e & 0x3FF) >= FrLgSecondary)
            e = quint16(e - (FrLgSecondary - RseSecondary));
        qToLittleEndian(e, metatiles.data() + at);
    }
    return metatiles;
}

// Frame(s) gives the picture bytes for step s. Speed becomes the mask (1 << Speed) - 1, so 4 gives
// 15 (one step every 16 frames) and 3 gives 7 (every 8).
struct TAnim {
    int Tile, Tiles, Steps, Speed;
    std::function<QByteArray(int)> Frame;
};

// For each animation it places the frame pictures, then their pointer list, then encodes a header.
// All headers go into one table that is placed last, and each header carries the table's length.
// It returns the table's file offset, not a GBA address.
qint32 AnimTable(TPlacer& p, const QList<TAnim>& anims)
{
    QByteArray table;
    for (const TAnim& a : anims) {
        QByteArray pointers;
        for (int s = 0; s < a.Steps; ++s) {
            QByteArray w(4, '\0');
            qToLittleEndian(P(p.Place(a.Frame(s))), w.data());
            pointers.append(w);
        }
        TAnimHeader h;
        h.FramesPtr = P(p.Place(pointers));
        h.Speed = quint8(a.Speed);
        h.SpeedMask = quint8((1 << a.Speed) - 1);
        h.StartTile = quint16(a.Tile);
        h.TileAmount = quint16(a.Tiles);
        // Step counts of 2, 4 and 8 are stored as a mask (count - 1) with isModular clear, so 8
        // becomes 7. Any other count, such as 3, is stored as it is with isModular set.
        const bool power = a.Steps == 2 || a.Steps == 4 || a.Steps == 8;
        h.Steps = quint16(power ? a.Steps - 1 : a.Steps);
        h.Set(AnimFlag::isModular, !power);
        h.AnimAmount = quint8(anims.size());
        const auto bytes = EncodeAnimHeader(h);
        table.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    return p.Place(table);
}

// Header layout of Ruby/Sapphire/Emerald: attributes at +16, animations at +20.
void TilesetHeader(
    RomBuilder& rom, int n, bool secondary, qint32 tiles, qint32 palettes, qint32 blocks, qint32 anims)
{
    // Each header is 24 bytes. The attributes pointer is set to blocks + 0x1000, and the
    // animations pointer is written only when a table was given.
    const qint32 at = Tilesets + 24 * n;
    rom.Byte(at, 0).Byte(at + 1, secondary ? 1 : 0).Pointer(at + 4, tiles).Pointer(at + 8, palettes);
    rom.Pointer(at + 12, blocks).Pointer(at + 16, blocks + 0x1000);
    if (anims)
        rom.Pointer(at + 20, anims);
}

// A town around a lake with the demo's flowers, paths and fountain.
quint16 Block(int x, int y, int w, int h)
{
    // The first test that matches wins, checked in order: lake (2 to 5), then the shore ring on
    // the southern side (6 to 9), paths, flowers (10 and 11), secondary metatiles from 512 on rows
    // repeating every 11, then scattered 13 to 25 or empty 0. On a 40 x 30 map the lake has radius
    // 7 around (20, 15), and that centre gets 2 + 35 % 4 = 5.
    const int cx = x - w / 2, cy = y - h / 2;
    const int lake = std::min(w, h) / 4;
    if (cx * cx + cy * cy < lake * lake)
        return quint16(2 + (x + y) % 4);
    if (cy * cy + cx * cx < (lake + 1) * (lake + 1) && cy > 0)
        return quint16(6 + x % 4);
    if (x == w / 2 || y == 3)
        return 1;
    if ((x % 9 == 2 || x % 9 == 3) && y % 7 == 5)
        return quint16(x % 2 ? 10 : 11);
    if (y % 11 == 8 && x % 12 < 8 && x % 12 > 0)
        return quint16(RseSecondary + 4 + x % 4);
    if (y % 11 == 7 && x % 12 > 2 && x % 12 < 5)
        return quint16(RseSecondary + 16 + x % 12 - 3);
    if (y % 11 == 9 && x % 12 < 8)
        return quint16(RseSecondary + x % 4);
    const int n = (x * 7 + y * 13 + x * y) % 23;
    return quint16(n < 3 ? 13 + (x + y) % 13 : 0);
}

QByteArray Name(const char* text)
{
    QByteArray bytes;
    for (const char* c = text; *c; ++c)
        bytes.append(*c == ' ' ? char(0) : char(0xBB + (*c - 'A')));
    bytes.append(char(0xFF));
    return bytes;
}

qint32 Map(TPlacer& p, TShapedMap m, int section, qint32 connections)
{
    // Two bytes per cell, stored row by row.
    QByteArray blocks(qsizetype(m.Width) * m.Height * 2, '\0');
    for (int y = 0; y < m.Height; ++y)
        for (int x = 0; x < m.Width; ++x)
            qToLittleEndian(Block(x, y, m.Width, m.Height), blocks.data() + 2 * (y * m.Width + x));
    // The 2 x 2 border has four halfwords; the middle two are metatile 12 and the others are 0.
    QByteArray border(8, '\0');
    qToLittleEndian(quint16(12), border.data() + 2);
    qToLittleEndian(quint16(12), border.data() + 4);
    // Layout words, in order: width, height, border, blocks, then primary tileset 0 and secondary
    // tileset 1 (Tilesets + 24).
    const qint32 layout = p.Words({ quint32(m.Width), quint32(m.Height), P(p.Place(border)),
        P(p.Place(blocks)), P(Tilesets), P(Tilesets + 24) });
    // The section byte at +0x14 overwrites the low byte of the header's sixth word.
    const qint32 header = p.Words({ P(layout), 0, 0, connections ? P(connections) : 0, 0, 0, 0 });
    p.rom.Byte(header + 0x14, quint8(section));
    return header;
}
} // namespace

RomBuilder Build(const QByteArray& code, TShapedMap first, TShapedMap second)
{
    // Only "BPEE" counts as Emerald; every other code is given the Ruby title.
    const bool emerald = code == "BPEE";
    RomBuilder rom(0x40000);
    rom.GameCode(code, emerald ? "POKEMON EMER" : "POKEMON RUBY");
    rom.Bytes(Anchor, QByteArray::fromHex("10B5FFF78BFF144A1088013010801349000001210902"));
    rom.Bytes(
        Modulo, QByteArray::fromHex("002958D00123884200D2F74610B401242407A14204D2814202D209011B01F8E7"));
    rom.Bytes(MapLookup, QByteArray::fromHex("00040904034A800B80180068890B091808687047"))
        .Pointer(MapLookup + 20, Banks);
    TPlacer p(rom);

    const qint32 primaryAnims = AnimTable(p,
        { { DEMO_WATER_TILE, DEMO_WATER_TILES, DEMO_WATER_STEPS, 4, DemoWaterFrame },
            { DEMO_SHORE_TILE, DEMO_SHORE_TILES, DEMO_SHORE_STEPS, 4, DemoShoreFrame },
            { DEMO_FLOWER_TILE, DEMO_FLOWER_TILES, DEMO_FLOWER_STEPS, 4, DemoFlowerFrame } });
    // The secondary animations' start tiles move down by the same 128 as the renumbered metatiles.
    const int shift = FrLgSecondary - RseSecondary;
    const qint32 secondaryAnims = AnimTable(p,
        { { DEMO_FOUNTAIN_TILE - shift, DEMO_FOUNTAIN_TILES, DEMO_FOUNTAIN_STEPS, 3, DemoFountainFrame },
            { DEMO_JET_TILE - shift, DEMO_JET_TILES, DEMO_JET_STEPS, 3, DemoJetFrame } });
    TilesetHeader(rom, 0, false, p.Place(DemoPrimaryTiles()), p.Place(DemoPrimaryPalettes()),
        p.Place(DemoPrimaryMetatiles()), primaryAnims);
    TilesetHeader(rom, 1, true, p.Place(DemoSecondaryTiles()), p.Place(DemoSecondaryPalettes()),
        p.Place(RenumberedMetatiles(DemoSecondaryMetatiles())), secondaryAnims);

    // Sections 0 and 1 of the region map entries carry the two names.
    const qint32 north = p.Words({ 1, 0 });
    const qint32 south = p.Words({ 1, 0 });
    QByteArray connection(12, '\0');
    connection[0] = 2; // north
    connection[9] = 1;
    rom.Pointer(north + 4, p.Place(connection));
    connection[0] = 1; // south
    connection[9] = 0;
    rom.Pointer(south + 4, p.Place(connection));
    const qint32 town = Map(p, first, 0, north);
    const qint32 other = Map(p, second, 1, south);
    // The bank table points to a map list at Banks + 0x10, and that list holds the two maps'
    // header pointers.
    rom.Pointer(Banks, Banks + 0x10)
        .Word(Banks + 4, 0)
        .Pointer(Banks + 0x10, town)
        .Pointer(Banks + 0x14, other);
    // Where the region map name entries sit depends on the game. The entries are 8 bytes apart,
    // with the name pointer at +4.
    const qint32 names = emerald ? 0x5A147C : 0x3E73C4;
    rom.Pointer(names + 4, p.Place(Name(first.Name))).Pointer(names + 12, p.Place(Name(second.Name)));
    return rom;
}
} // namespace GameShapedMaps
