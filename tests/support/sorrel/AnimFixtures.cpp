// SPDX-License-Identifier: GPL-2.0-or-later
#include "AnimFixtures.h"

#include "Lz77Compressor.h"

AnimFixtureBuilder::AnimFixtureBuilder(RomBuilder& rom, TRomType romType, qint32 freeStart)
    : rom(rom)
    , romType(romType)
    , next(freeStart)
{
}

// Writes bytes at the current free offset and returns that offset. The next free offset is rounded
// up to a multiple of 4; for example 5 bytes placed at 0x10000 move it to 0x10008. Only later
// pieces are aligned this way; the first lands at freeStart as given.
qint32 AnimFixtureBuilder::Place(const QByteArray& bytes)
{
    const qint32 at = next;
    rom.Bytes(at, bytes);
    next = (at + qint32(bytes.size()) + 3) & ~3;
    return at;
}

qint32 AnimFixtureBuilder::PaletteBlock(int seed)
{
    // 16 palettes of 16 colours, each a little-endian halfword, make a 512-byte block.
    QByteArray block;
    for (int p = 0; p < 16; ++p)
        for (int n = 0; n < 16; ++n) {
            const quint16 c = FixtureGbaColor(p, n, seed);
            block.append(char(c & 0xFF)).append(char(c >> 8));
        }
    return Place(block);
}

qint32 AnimFixtureBuilder::Tiles(const QByteArray& tiles, bool lz77)
{
    return Place(lz77 ? Lz77Compress(tiles) : tiles);
}

qint32 AnimFixtureBuilder::FramePointerTable(const QList<qint32>& frameOffsets)
{
    // The zeroed table is placed first, so its space is claimed before the pointers are written
    // into it.
    const qint32 at = Place(QByteArray(frameOffsets.size() * 4, '\0'));
    for (int i = 0; i < frameOffsets.size(); ++i)
        rom.Pointer(at + 4 * i, frameOffsets[i]);
    return at;
}

qint32 AnimFixtureBuilder::AnimTable(const QList<FixtureAnim>& anims)
{
    // Each header takes 16 bytes: the frame table pointer at +0, four single bytes at +4, three
    // halfwords at +8, then flags and the animation count.
    const qint32 at = Place(QByteArray(anims.size() * 16, '\0'));
    for (int i = 0; i < anims.size(); ++i) {
        const FixtureAnim& a = anims[i];
        const qint32 h = at + 16 * i;
        // An offset of 0 writes a zero word instead of a bare 0x08000000.
        rom.Word(h, a.framesTable ? 0x08000000u + quint32(a.framesTable) : 0u);
        rom.Bytes(h + 4, { a.speed, a.specialStep, a.speedMask, a.slot });
        rom.Halfword(h + 8, a.startTile).Halfword(h + 10, a.steps).Halfword(h + 12, a.tileAmount);
        // A negative animAmount writes the number of headers in this table; quint8 truncates any
        // count above 255.
        rom.Byte(h + 14, a.flags).Byte(h + 15, quint8(a.animAmount < 0 ? anims.size() : a.animAmount));
    }
    return at;
}

void AnimFixtureBuilder::TilesetHeader(qint32 at, const FixtureTileset& t)
{
    auto pointerOrZero = [](qint32 offset) { return offset ? 0x08000000u + quint32(offset) : 0u; };
    const bool fireRed = romType == TRomType::FireRedLeafGreen;
    rom.Byte(at, t.compressed).Byte(at + 1, t.secondary).Halfword(at + 2, 0);
    rom.Word(at + 4, pointerOrZero(t.tiles)).Word(at + 8, pointerOrZero(t.palettes));
    rom.Word(at + 12, pointerOrZero(t.blocks));
    // Fire Red / Leaf Green keeps the animation pointer at +16 and attributes at +20; every other
    // type has them the other way round.
    rom.Word(at + 16, pointerOrZero(fireRed ? t.anim : t.attr));
    rom.Word(at + 20, pointerOrZero(fireRed ? t.attr : t.anim));
}

QByteArray PatternBytes(int size, int seed)
{
    QByteArray out(size, '\0');
    // The seed only picks the starting state. Each step of the linear congruential update wraps
    // modulo 2^32, and only its top 8 bits become a byte.
    quint32 x = 0x9E3779B9u * quint32(seed + 1);
    for (int i = 0; i < size; ++i) {
        x = x * 1664525u + 1013904223u;
        out[i] = char(x >> 24);
    }
    return out;
}

quint16 FixtureGbaColor(int palette, int color, int seed)
{
    // Index palette*16+color runs 0..255, and 255*37 = 9435 stays below 0x8000, so the 256 words
    // of one seed stay distinct after the mask. For example, palette 1 colour 2 with seed 0 gives
    // 18*37+5 = 0x29F.
    return quint16(((palette * 16 + color) * 37 + seed * 1021 + 5) & 0x7FFF);
}

quint32 FixtureRgb(int palette, int color, int seed)
{
    const quint16 c = FixtureGbaColor(palette, color, seed);
    // GBA bits 0-4 (red) move to bits 16-23, 5-9 (green) to 8-15 and 10-14 (blue) to 0-7, each
    // times 8. For 0x29F that gives red 31*8 = 0xF8, green 20*8 = 0xA0 and blue 0, so 0xF8A000.
    return ((c & 0x1Fu) * 8) << 16 | (((c >> 5) & 0x1Fu) * 8) << 8 | ((c >> 10) & 0x1Fu) * 8;
}
