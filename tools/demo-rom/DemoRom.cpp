// SPDX-License-Identifier: GPL-2.0-or-later
#include "DemoRom.h"

#include "DemoCode.h"
#include "DemoDrawings.h"
#include "DemoLayout.h"
#include "DemoMetatiles.h"
#include "DemoRomImage.h"
#include "Lz77Compress.h"

#include <QtEndian>
#include <array>
#include <functional>

namespace {
constexpr quint32 ThumbBit = 1;

QByteArray Words(std::initializer_list<quint32> words)
{
    QByteArray bytes(qsizetype(words.size()) * 4, '\0');
    int i = 0;
    for (quint32 w : words)
        qToLittleEndian(w, bytes.data() + 4 * i++);
    return bytes;
}

QByteArray Halfwords(int count, const std::function<quint16(int)>& value)
{
    QByteArray bytes(qsizetype(count) * 2, '\0');
    for (int i = 0; i < count; ++i)
        qToLittleEndian(value(i), bytes.data() + 2 * i);
    return bytes;
}

void WriteCartridgeHeader(TDemoRomImage& rom)
{
    rom.Word(0x00, 0xEA00002E); // ARM: b 0xC0, past the header
    rom.Bytes(0xA0, QByteArrayView("DEMO FIRERED"));
    rom.Bytes(0xAC, QByteArrayView("BPRE"));
    rom.Bytes(0xB0, QByteArrayView("01"));
    rom.Byte(0xB2, 0x96);
    rom.Byte(0xBC, 0); // software version
}

void WriteHeaderChecksum(TDemoRomImage& rom)
{
    const QByteArray& image = rom.Image();
    quint8 sum = 0;
    for (int i = 0xA0; i <= 0xBC; ++i)
        sum = quint8(sum - quint8(image[i]));
    rom.Byte(0xBD, quint8(sum - 0x19));
}

void WriteCode(TDemoRomImage& rom)
{
    for (const TDemoCodeBlob& blob : DemoCodeBlobs())
        rom.Bytes(blob.Address, blob.Bytes);
}

// One animation: its frame pointer table (fixed address) and its frames.
void WriteAnimation(TDemoRomImage& rom, TDemoRomImage::TArea& frames, quint32 table, int steps,
    const std::function<QByteArray(int)>& drawFrame)
{
    for (int step = 0; step < steps; ++step)
        rom.Word(table + 4 * step, rom.Place(frames, drawFrame(step)));
}

void WriteAnimations(TDemoRomImage& rom)
{
    TDemoRomImage::TArea frames { DEMO_FRAME_IMAGES, DEMO_FREE_DATA };
    WriteAnimation(rom, frames, DEMO_FRAMES_FLOWER, DEMO_FLOWER_STEPS, DemoFlowerFrame);
    WriteAnimation(rom, frames, DEMO_FRAMES_WATER, DEMO_WATER_STEPS, DemoWaterFrame);
    WriteAnimation(rom, frames, DEMO_FRAMES_SHORE, DEMO_SHORE_STEPS, DemoShoreFrame);
    WriteAnimation(rom, frames, DEMO_FRAMES_FOUNTAIN, DEMO_FOUNTAIN_STEPS, DemoFountainFrame);
    WriteAnimation(rom, frames, DEMO_FRAMES_BLOOM, DEMO_BLOOM_STEPS, DemoBloomFrame);
    for (quint32 bed = 0; bed < DEMO_BLOOM_BEDS; ++bed)
        rom.Word(
            DEMO_BLOOM_DESTINATIONS + 4 * bed, DEMO_VRAM + (DEMO_BLOOM_TILE + DEMO_BLOOM_TILES * bed) * 32);
    WriteAnimation(rom, frames, DEMO_FRAMES_JET, DEMO_JET_STEPS, DemoJetFrame);
}

struct TTilesetData {
    quint32 Tiles, Palettes, Blocks, Attributes;
};

TTilesetData PlaceTilesetData(TDemoRomImage& rom, TDemoRomImage::TArea& area, const QByteArray& tiles,
    const QByteArray& palettes, const QByteArray& metatiles)
{
    TTilesetData d;
    d.Tiles = rom.Place(area, Lz77Compress(tiles));
    d.Palettes = rom.Place(area, palettes);
    d.Blocks = rom.Place(area, metatiles);
    // As in the games, the attributes (4 bytes a metatile in FireRed) follow
    // the metatiles, and their count is the metatiles' count.
    d.Attributes = rom.Place(area, QByteArray(metatiles.size() / 16 * 4, '\0'));
    return d;
}

// FireRed's tileset header: compressed, secondary, tiles, palettes, blocks,
// animation start-up routine (+0x10), block attributes (+0x14).
void WriteTilesetHeader(TDemoRomImage& rom, int number, const TTilesetData& d, bool secondary, quint32 init)
{
    const quint32 at = DEMO_TILESET_TABLE + 24 * quint32(number);
    rom.Byte(at + 0, 1);
    rom.Byte(at + 1, secondary ? 1 : 0);
    rom.Word(at + 4, d.Tiles);
    rom.Word(at + 8, d.Palettes);
    rom.Word(at + 12, d.Blocks);
    rom.Word(at + 16, init);
    rom.Word(at + 20, d.Attributes);
}

void WriteTilesets(TDemoRomImage& rom, TDemoRomImage::TArea& area)
{
    const TTilesetData primary
        = PlaceTilesetData(rom, area, DemoPrimaryTiles(), DemoPrimaryPalettes(), DemoPrimaryMetatiles());
    const TTilesetData secondary = PlaceTilesetData(
        rom, area, DemoSecondaryTiles(), DemoSecondaryPalettes(), DemoSecondaryMetatiles());
    WriteTilesetHeader(rom, 0, primary, false, DEMO_INIT_ANIM_PRIMARY | ThumbBit);
    WriteTilesetHeader(rom, 1, secondary, true, DEMO_INIT_ANIM_SECONDARY | ThumbBit);
    // The other tilesets share the graphics and have no animations.
    for (int n = 2; n < DEMO_TILESET_COUNT; ++n) {
        const bool isSecondary = n % 2 == 1;
        WriteTilesetHeader(rom, n, isSecondary ? secondary : primary, isSecondary, 0);
    }
}

quint32 TilesetAddress(int number)
{
    return DEMO_TILESET_TABLE + 24 * quint32(number);
}

// A map: its layout (size, border, blocks, the two tilesets) and its header
// with its name's section and connections (0 for none).
struct TDemoMap {
    int Width, Height;
    int Primary, Secondary;
    int Section;
    std::function<quint16(int x, int y)> Block;
};

quint32 PlaceMap(TDemoRomImage& rom, TDemoRomImage::TArea& area, const TDemoMap& map, quint32 connections = 0)
{
    // FireRed's layouts carry their border's size.
    const quint32 border
        = rom.Place(area, Halfwords(4, [](int i) { return quint16(i == 1 || i == 2 ? 12 : 0); }));
    const quint32 blocks = rom.Place(area,
        Halfwords(map.Width * map.Height, [&](int i) { return map.Block(i % map.Width, i / map.Width); }));
    QByteArray layout = Words({ quint32(map.Width), quint32(map.Height), border, blocks,
        TilesetAddress(map.Primary), TilesetAddress(map.Secondary) });
    layout.append(char(2)); // border width and height
    layout.append(char(2));
    layout.append(QByteArray(2, '\0'));
    const quint32 layoutAt = rom.Place(area, layout);
    QByteArray header = Words({ layoutAt, 0, 0, connections });
    header.append(QByteArray(4, '\0')); // music, layout id
    header.append(char(map.Section));
    header.append(QByteArray(7, '\0')); // cave, weather, type, flags
    return rom.Place(area, header);
}

// Connections: direction (1 south, 2 north, 3 west, 4 east), offset, map group and number.
quint32 PlaceConnections(
    TDemoRomImage& rom, TDemoRomImage::TArea& area, std::initializer_list<std::array<int, 4>> connections)
{
    QByteArray entries;
    for (const auto& c : connections) {
        QByteArray entry(12, '\0');
        entry[0] = char(c[0]);
        qToLittleEndian(qint32(c[1]), entry.data() + 4);
        entry[8] = char(c[2]);
        entry[9] = char(c[3]);
        entries.append(entry);
    }
    const quint32 list = rom.Place(area, entries);
    return rom.Place(area, Words({ quint32(connections.size()), list }));
}

// Ground with a little variety, the same for every run.
quint16 MeadowBlock(int x, int y)
{
    const int n = (x * 7 + y * 13 + x * y) % 23;
    return quint16(n < 3 ? 13 + (x + y) % 13 : 0);
}

// The demo's town: a path to the north, a pond with its shore, flower
// fields, and the secondary tileset's walls, fountain and flower beds.
quint16 TownBlock(int x, int y)
{
    constexpr int Secondary = 640; // FireRed's secondary metatiles start here
    if (x >= 14 && x <= 21 && y >= 14 && y <= 17)
        return quint16(2 + x % 4); // water
    if (x >= 14 && x <= 21 && y == 18)
        return quint16(6 + x % 4); // water over the shore
    if ((x == 11 || x == 12) && y <= 12)
        return 1;
    if (y == 12 && x >= 3 && x <= 20)
        return 1;
    if (x >= 2 && x <= 6 && y >= 3 && y <= 6)
        return quint16((x + y) % 2 ? 10 : 11);
    if (x >= 3 && x <= 8 && y >= 15 && y <= 17)
        return quint16((x + y) % 3 == 0 ? 12 : 10);
    if (x >= 2 && x <= 9 && y == 8)
        return quint16(Secondary + x % 4); // wall
    if (x >= 2 && x <= 9 && y == 9)
        return quint16(Secondary + 4 + x % 4); // the fountain's basin
    if (x >= 2 && x <= 9 && y == 10)
        return quint16(Secondary + 8 + (x - 2)); // the blooming beds
    if (y == 7 && (x == 5 || x == 6))
        return quint16(Secondary + 16 + (x - 5)); // the water jet
    if (x >= 15 && x <= 20 && y >= 3 && y <= 5)
        return quint16(Secondary + 18 + (x - 15));
    return MeadowBlock(x, y);
}

quint16 RouteBlock(int x, int y)
{
    if (x == 11 || x == 12)
        return 1;
    if (x >= 16 && x <= 19 && y >= 2 && y <= 6)
        return quint16((x + y) % 2 ? 10 : 12);
    return MeadowBlock(x + 3, y + 5);
}

// Mixed metatiles of both tilesets, as a test pattern.
TDemoMap Pattern(int primary, int secondary, int section, int seed)
{
    return { 12, 10, primary, secondary, section,
        [seed](int x, int y) { return quint16((((y * 12 + x) * 7 + seed) % 32)); } };
}

void WriteMapNames(TDemoRomImage& rom, TDemoRomImage::TArea& area)
{
    // FireRed's first names, in its character set: A-Z at 0xBB, space 0x00, end 0xFF.
    const auto name = [](const char* text) {
        QByteArray bytes;
        for (const char* c = text; *c; ++c)
            bytes.append(*c == ' ' ? char(0) : char(0xBB + (*c - 'A')));
        bytes.append(char(0xFF));
        return bytes;
    };
    int section = 0;
    for (const char* text : { "PALLET TOWN", "VIRIDIAN CITY", "PEWTER CITY", "CERULEAN CITY" })
        rom.Word(DEMO_MAP_NAMES + 4 * quint32(section++), rom.Place(area, name(text)));
}

void WriteMaps(TDemoRomImage& rom, TDemoRomImage::TArea& area)
{
    constexpr int Pallet = DEMO_FIRST_NAMED_SECTION;
    const quint32 town = PlaceMap(rom, area, { 24, 20, 0, 1, Pallet, TownBlock },
        PlaceConnections(rom, area, { { 2, 0, 0, 1 }, { 4, 5, 1, 0 } }));
    const quint32 route = PlaceMap(
        rom, area, { 24, 10, 2, 3, Pallet + 1, RouteBlock }, PlaceConnections(rom, area, { { 1, 0, 0, 0 } }));
    const quint32 bank0 = rom.Place(area, Words({ town, route }));
    // Tileset 1 is used with two primaries, with tileset 0 on more maps.
    const quint32 bank1 = rom.Place(area,
        Words({ PlaceMap(rom, area, Pattern(0, 1, Pallet + 2, 9),
                    PlaceConnections(rom, area, { { 3, -5, 0, 0 } })),
            PlaceMap(rom, area, Pattern(2, 1, Pallet + 3, 3)) }));
    rom.Bytes(DEMO_MAP_GROUPS, Words({ bank0, bank1 }));
}

// The door table: metatile, sound, size, graphics, palette numbers; an empty
// entry ends it. The game's code holds its address in five places.
void WriteDoors(TDemoRomImage& rom, TDemoRomImage::TArea& area)
{
    struct TDoor {
        quint16 Metatile;
        quint8 Sound;
        quint8 Palette;
    };
    static const TDoor doors[] = {
        { 0x03D, 0, 1 },
        { 0x062, 1, 3 },
        { 0x15B, 0, 2 },
        { 0x1A4, 0, 4 },
        { 0x2C1, 1, 5 },
        { 0x2F0, 0, 2 },
    };
    quint32 at = DEMO_DOOR_TABLE;
    int style = 0;
    for (const TDoor& door : doors) {
        const quint32 graphics = rom.Place(area, DemoDoorGraphics(style++));
        const quint32 palettes = rom.Place(area, QByteArray(8, char(door.Palette)));
        rom.Halfword(at, door.Metatile);
        rom.Byte(at + 2, door.Sound);
        rom.Byte(at + 3, 1); // size: 1 × 2 blocks, as the drawings are 16 × 32
        rom.Word(at + 4, graphics);
        rom.Word(at + 8, palettes);
        at += 12;
    }
    rom.Bytes(at, QByteArray(12, '\0'));
    for (quint32 site :
        { DEMO_DOOR_SITE_1, DEMO_DOOR_SITE_2, DEMO_DOOR_SITE_3, DEMO_DOOR_SITE_4, DEMO_DOOR_SITE_5 })
        rom.Word(site, DEMO_DOOR_TABLE);
}
} // namespace

QByteArray MakeDemoRom()
{
    TDemoRomImage rom(DEMO_ROM_SIZE, DEMO_FREE_SPACE);
    TDemoRomImage::TArea data { DEMO_FREE_DATA, DEMO_FREE_SPACE };
    WriteCartridgeHeader(rom);
    WriteCode(rom);
    WriteAnimations(rom);
    WriteTilesets(rom, data);
    WriteMaps(rom, data);
    WriteDoors(rom, data);
    WriteMapNames(rom, data);
    // The names' table sits where FireRed keeps it, above the placed data.
    if (data.Next > DEMO_MAP_NAMES)
        qFatal("The demo's data runs into its map names.");
    WriteHeaderChecksum(rom);
    return rom.Take();
}
