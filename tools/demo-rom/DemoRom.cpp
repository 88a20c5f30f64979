#include "DemoRom.h"

#include "DemoCode.h"
#include "DemoDrawings.h"
#include "DemoLayout.h"
#include "DemoMetatiles.h"
#include "DemoRomImage.h"
#include "Lz77Compress.h"

#include <QtEndian>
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

// A map: its layout (size, border, blocks, the two tilesets) and its header.
quint32 PlaceMap(TDemoRomImage& rom, TDemoRomImage::TArea& area, int primary, int secondary, int seed)
{
    constexpr int Width = 12, Height = 10;
    const quint32 border = rom.Place(area, Halfwords(4, [](int) { return quint16(1); }));
    const quint32 blocks
        = rom.Place(area, Halfwords(Width * Height, [&](int i) { return quint16((i * 7 + seed) % 32); }));
    QByteArray layout
        = Words({ Width, Height, border, blocks, TilesetAddress(primary), TilesetAddress(secondary) });
    layout.append(char(2)); // border width and height
    layout.append(char(2));
    layout.append(QByteArray(2, '\0'));
    const quint32 layoutAt = rom.Place(area, layout);
    QByteArray header = Words({ layoutAt, 0, 0, 0 });
    header.append(QByteArray(12, '\0')); // music, layout id, region, weather, type, flags
    return rom.Place(area, header);
}

void WriteMaps(TDemoRomImage& rom, TDemoRomImage::TArea& area)
{
    const quint32 bank0
        = rom.Place(area, Words({ PlaceMap(rom, area, 0, 1, 0), PlaceMap(rom, area, 2, 3, 5) }));
    // Tileset 1 is used with two primaries, with tileset 0 on more maps.
    const quint32 bank1
        = rom.Place(area, Words({ PlaceMap(rom, area, 0, 1, 9), PlaceMap(rom, area, 2, 1, 3) }));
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
    WriteHeaderChecksum(rom);
    return rom.Take();
}
