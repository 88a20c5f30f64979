// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "RomBuilder.h"

#include "rom/RomType.h"

#include <QByteArray>
#include <QList>

// A tileset header as a test writes it; offsets, 0 writes a zero word.
struct FixtureTileset {
    quint8 compressed = 0;
    quint8 secondary = 0;
    qint32 tiles = 0;
    qint32 palettes = 0;
    qint32 blocks = 0;
    qint32 anim = 0; // the animation header table
    qint32 attr = 0;
};

// An animation header as a test writes it. framesTable is the offset of the
// frame pointer table (0 writes a zero word); animAmount -1 writes the length
// of the table it is placed in.
struct FixtureAnim {
    qint32 framesTable = 0;
    quint8 speed = 0;
    quint8 specialStep = 0;
    quint8 speedMask = 0;
    quint8 slot = 0;
    quint16 startTile = 0;
    quint16 steps = 0;
    quint16 tileAmount = 0;
    quint8 flags = 0;
    int animAmount = -1;
};

// Places the data of tilesets and their animations into a RomBuilder, one
// piece after another (4-aligned) from freeStart. Bytes are written by hand
// here, independent of the program's own record layouts.
//   AnimFixtureBuilder f(rom, TRomType::FireRedLeafGreen);
//   qint32 frame = f.Frame(PatternBytes(128, 1));
//   qint32 table = f.AnimTable({{.framesTable = f.FramePointerTable({frame, frame}), .steps = 1, .tileAmount
//   = 4}}); f.TilesetHeader(at, {.tiles = f.Tiles(PatternBytes(0x4000, 2), true), .palettes =
//   f.PaletteBlock(), ...});
class AnimFixtureBuilder {
public:
    AnimFixtureBuilder(RomBuilder& rom, TRomType romType, qint32 freeStart = 0x10000);

    qint32 Place(const QByteArray& bytes);
    qint32 PaletteBlock(int seed = 0); // 16 palettes of FixtureGbaColor
    qint32 Tiles(const QByteArray& tiles, bool lz77); // raw, or compressed with Lz77Compress
    qint32 Frame(const QByteArray& bytes) { return Place(bytes); }
    qint32 FramePointerTable(const QList<qint32>& frameOffsets);
    qint32 AnimTable(const QList<FixtureAnim>& anims);
    // Anim and attr go to bytes 16/20 or 20/16 by the game type.
    void TilesetHeader(qint32 at, const FixtureTileset& tileset);

    qint32 FreeOffset() const { return next; }

private:
    RomBuilder& rom;
    TRomType romType;
    qint32 next;
};

// Deterministic test content.
QByteArray PatternBytes(int size, int seed);
// Colour n of palette p: 256 distinct GBA words for one seed.
quint16 FixtureGbaColor(int palette, int color, int seed = 0);
// The RGB32 colour the program makes of FixtureGbaColor (each component times 8).
quint32 FixtureRgb(int palette, int color, int seed = 0);
