// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QtGlobal>

// Where the GBA sees the cartridge, and the tests the code makes on the words
// a ROM holds. The ranges differ on purpose: each function names the one its
// callers have always used. Quenby keeps its own copy (quenby/doors/GbaAddress.h);
// the two programs share no code.
namespace GbaAddress {

inline constexpr quint32 RomBase = 0x08000000;
// The 32 MiB window the game's code reads its data through.
inline constexpr quint32 RomWindowSize = 0x02000000;
inline constexpr quint32 RomWindowEnd = RomBase + RomWindowSize;
// Byte 3 of a pointer into the ROM's first 16 MiB, which is every game's data.
inline constexpr quint8 RomBaseTopByte = 0x08;

// 0x08000000..0x09FFFFFF: an address in the ROM window.
constexpr bool IsRomPointer(quint32 word)
{
    return word >= RomBase && word < RomWindowEnd;
}

// The file offset of a ROM window address.
constexpr qint64 RomOffsetOf(quint32 pointer)
{
    return qint64(pointer) - RomBase;
}

// The ROM window address of a file offset.
constexpr quint32 RomPointerTo(qint64 offset)
{
    return RomBase + quint32(offset);
}

// A ROM window address whose offset lies inside a file of `size` bytes.
constexpr bool IsRomPointerInto(quint32 word, qint64 size)
{
    return IsRomPointer(word) && RomOffsetOf(word) < size;
}

// 0x08000000..0x0FFFFFFF: the whole game pak space, mirrors included, as the
// ROM's pointer reads and writes accept it.
constexpr bool IsGamePakPointer(quint32 word)
{
    return (word & 0xF8000000u) == RomBase;
}

// The low 27 bits: the offset a game pak address stands for.
constexpr qint32 GamePakOffsetOf(quint32 word)
{
    return qint32(word & 0x07FFFFFFu);
}

// An offset a game pak pointer can name: 0..0x07FFFFFF.
constexpr bool IsGamePakOffset(qint64 offset)
{
    return offset >= 0 && offset <= 0x07FFFFFF;
}

// The game pak pointer of an offset, its bits above 27 dropped.
constexpr quint32 GamePakPointerTo(qint32 offset)
{
    return (quint32(offset) & 0x07FFFFFFu) | RomBase;
}

} // namespace GbaAddress
