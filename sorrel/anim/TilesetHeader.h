// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "rom/RomType.h"

#include <QtGlobal>
#include <array>
#include <span>

class TRom;

// A tileset's 24-byte header in the game's table. In memory the five pointer
// fields hold ROM offsets; Field16 and Field20 may be 0.
struct TTilesetHeader {
    static constexpr qint32 Size = 24;

    quint8 Compressed = 0; // 1 = tile graphics are LZ77-compressed
    quint8 Secondary = 0; // 0 = primary tileset
    quint16 Reserved = 0; // bytes 2-3, carried along unchanged
    qint32 TilesPtr = 0;
    qint32 PalettesPtr = 0; // 16 palettes of 16 GBA colours
    qint32 BlocksPtr = 0;
    qint32 Field16 = 0; // AnimPtr in FireRed/LeafGreen, AttrPtr otherwise
    qint32 Field20 = 0; // AttrPtr in FireRed/LeafGreen, AnimPtr otherwise

    bool operator==(const TTilesetHeader&) const = default;
};

// Offset of tileset n's header. Emerald keeps the headers above tileset 57
// 8 bytes further.
qint32 TilesetHeaderOffset(qint32 firstTilesetHeader, TRomType romType, qint32 n);

// Byte position of AnimPtr and AttrPtr inside the header, by game type.
qint32 AnimPtrPosition(TRomType romType);
qint32 AttrPtrPosition(TRomType romType);

// AnimPtr and AttrPtr of a header as ROM offsets (0 = none).
qint32 AnimOffsetOf(const TTilesetHeader& header, TRomType romType);
qint32 AttrOffsetOf(const TTilesetHeader& header, TRomType romType);
void SetAnimOffset(TTilesetHeader& header, TRomType romType, qint32 offset);

// Bytes to header and back. Tiles, palettes and blocks must be GBA pointers
// (ENotAPointer) and non-zero offsets (EZeroOffset); fields 16 and 20 may be 0.
TTilesetHeader DecodeTilesetHeader(std::span<const quint8, TTilesetHeader::Size> bytes);
std::array<quint8, TTilesetHeader::Size> EncodeTilesetHeader(const TTilesetHeader& header);

// Checked ROM reads and writes of the 24 bytes at offset.
TTilesetHeader ReadTilesetHeader(TRom& rom, qint32 offset);
void WriteTilesetHeader(TRom& rom, const TTilesetHeader& header, qint32 offset);
