// SPDX-License-Identifier: GPL-2.0-or-later
#include "TilesetHeader.h"

#include "LayoutFields.h"

#include "config/TilesetTable.h"
#include "rom/Rom.h"

namespace {

enum class TFieldKind { Plain, Pointer, PointerOrZero };

// The ROM layout of a tileset header, field by field.
template <class Header, class Visit> void ForEachField(Header& h, Visit&& visit)
{
    // Offsets are byte positions inside the 24-byte header. The visitor is a template, so this one
    // list drives both decoding (mutable header) and encoding (const header), and the two stay in
    // step. Plain fields are copied as they are. Pointer fields go through the conversion that
    // refuses 0, and PointerOrZero fields through the one that lets 0 mean none.
    visit(0, h.Compressed, TFieldKind::Plain);
    visit(1, h.Secondary, TFieldKind::Plain);
    visit(2, h.Reserved, TFieldKind::Plain);
    visit(4, h.TilesPtr, TFieldKind::Pointer);
    visit(8, h.PalettesPtr, TFieldKind::Pointer);
    visit(12, h.BlocksPtr, TFieldKind::Pointer);
    visit(16, h.Field16, TFieldKind::PointerOrZero);
    visit(20, h.Field20, TFieldKind::PointerOrZero);
}

} // namespace

qint32 TilesetHeaderOffset(qint32 firstTilesetHeader, TRomType romType, qint32 n)
{
    return TilesetTable::HeaderOffset(firstTilesetHeader, romType, n);
}

qint32 AnimPtrPosition(TRomType romType)
{
    // FireRed/LeafGreen keep the animation pointer at byte 16 and the attribute pointer at 20.
    // Every other game type swaps them, so AttrPtrPosition always returns the other of the two
    // positions.
    return romType == TRomType::FireRedLeafGreen ? 16 : 20;
}
qint32 AttrPtrPosition(TRomType romType)
{
    return romType == TRomType::FireRedLeafGreen ? 20 : 16;
}

qint32 AnimOffsetOf(const TTilesetHeader& header, TRomType romType)
{
    // The field is picked by comparing the position with 16, so the choice follows
    // AnimPtrPosition; SetAnimOffset and AttrOffsetOf pick their field the same way.
    return AnimPtrPosition(romType) == 16 ? header.Field16 : header.Field20;
}

qint32 AttrOffsetOf(const TTilesetHeader& header, TRomType romType)
{
    return AttrPtrPosition(romType) == 16 ? header.Field16 : header.Field20;
}

void SetAnimOffset(TTilesetHeader& header, TRomType romType, qint32 offset)
{
    (AnimPtrPosition(romType) == 16 ? header.Field16 : header.Field20) = offset;
}

TTilesetHeader DecodeTilesetHeader(std::span<const quint8, TTilesetHeader::Size> bytes)
{
    TTilesetHeader h;
    ForEachField(h, [&](int offset, auto& field, TFieldKind kind) {
        if (kind == TFieldKind::Plain) {
            GetField(bytes.data(), offset, field);
            return;
        }
        // Pointer fields are read as a raw 32-bit word first and only then turned into a ROM
        // offset, so the in-memory header never holds GBA pointers.
        quint32 pointer = 0;
        GetField(bytes.data(), offset, pointer);
        field = TRom::PointerToOffset(pointer, kind == TFieldKind::PointerOrZero);
    });
    return h;
}

std::array<quint8, TTilesetHeader::Size> EncodeTilesetHeader(const TTilesetHeader& header)
{
    // Zero-initialised, then every field writes its own bytes; pointer fields are turned back from
    // offsets into GBA pointers, with 0 allowed only for fields 16 and 20.
    std::array<quint8, TTilesetHeader::Size> bytes {};
    ForEachField(header, [&](int offset, const auto& field, TFieldKind kind) {
        if (kind == TFieldKind::Plain)
            PutField(bytes.data(), offset, field);
        else
            PutField(bytes.data(), offset, TRom::OffsetToPointer(field, kind == TFieldKind::PointerOrZero));
    });
    return bytes;
}

TTilesetHeader ReadTilesetHeader(TRom& rom, qint32 offset)
{
    std::array<quint8, TTilesetHeader::Size> bytes {};
    rom.ReadBlock(offset, bytes, TTilesetHeader::Size);
    return DecodeTilesetHeader(bytes);
}

void WriteTilesetHeader(TRom& rom, const TTilesetHeader& header, qint32 offset)
{
    const auto bytes = EncodeTilesetHeader(header);
    rom.WriteBlock(offset, bytes.data(), TTilesetHeader::Size);
}
