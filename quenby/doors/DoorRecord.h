// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "GbaAddress.h"

#include <QByteArray>
#include <QtGlobal>

// 0x08000000 itself is the empty pointer (no graphics / no palette numbers).
inline constexpr quint32 EmptyPointer = RomPointerBase;

// Sizes of the blocks a door entry points to.
inline constexpr qint32 DoorRecordSize = 12;
inline constexpr qint32 PaletteIndexSize = 8; // palette numbers of preview tiles 0..7
inline constexpr qint32 FrameSize = 32; // one 4bpp tile = one navigator frame
inline constexpr qint32 PreviewTileCount = 8;
inline constexpr qint32 PreviewSize = PreviewTileCount * FrameSize; // 256
// The block size Quenby once gave every door (24 tiles): files of this size
// are still taken for any door, as much of them as the door's own block holds.
inline constexpr qint32 LegacyDoorFileSize = 0x300;

// One entry of the door animation table, 12 bytes, little-endian:
//   +0  u16 TileNumber          block (metatile) that opens as a door
//   +2  u16 DoorType            shown and edited, not interpreted
//   +4  u32 GraphicsPointer     the animation's 4bpp tiles
//   +8  u32 PaletteDataPointer  the 8 palette numbers; byte 11 is 0x08 in every counted entry
struct DoorRecord {
    quint16 TileNumber = 0;
    quint16 DoorType = 0;
    quint32 GraphicsPointer = EmptyPointer;
    quint32 PaletteDataPointer = EmptyPointer;

    bool HasGraphics() const { return GraphicsPointer != EmptyPointer; }
    bool HasPaletteData() const { return PaletteDataPointer != EmptyPointer; }

    // From the 12 bytes of an entry; missing bytes read as 0.
    static DoorRecord FromBytes(const QByteArray& bytes);
    QByteArray ToBytes() const;

    // 00 00 00 00 00 00 00 08 00 00 00 08: what a new door starts as.
    static DoorRecord Blank() { return {}; }

    friend bool operator==(const DoorRecord&, const DoorRecord&) = default;
};

// Byte 11 of an entry: the table goes on while it is this value.
inline constexpr qint32 CountMarkerByte = 11;
inline constexpr quint8 CountMarker = 0x08;
