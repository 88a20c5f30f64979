// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QtGlobal>

// GBA pointers as Quenby reads them: the game stores offset + 0x08000000.
// Sorrel keeps its own copy (sorrel/rom/GbaAddress.h); the two programs share no code.
inline constexpr quint32 RomPointerBase = 0x08000000;

// Offset of a stored pointer; negative for values below 0x08000000.
constexpr qint64 PointerToOffset(quint32 pointer)
{
    return qint64(pointer) - RomPointerBase;
}

constexpr quint32 OffsetToPointer(qint64 offset)
{
    return quint32(offset + RomPointerBase);
}

// A pointer at or above 0x08000000 whose offset lies inside a file of `size`
// bytes, however large the file.
constexpr bool IsPointerIntoFile(quint32 pointer, qint64 size)
{
    return pointer >= RomPointerBase && PointerToOffset(pointer) < size;
}
