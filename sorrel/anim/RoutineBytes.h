// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QtGlobal>
#include <array>

// The table-driven animation routine as Insert Routine writes it: part 1 over
// the game's per-frame routine at animate_tiles, part 2 at a place the user
// chooses, the header block after part 2, and the places where the game's own
// addresses are patched in. Every byte and position of the routine is here.
namespace TableRoutine {

// Part 1: counts the game's two animation timers (their addresses are the
// game's literal words at +0x58 and +0x60, left in place) and calls part 2
// through the word at Part2EntryWord, with R2 = the first timer's address.
constexpr qint32 Part1Size = 88;
extern const std::array<quint8, Part1Size> Part1;

// Part 2: scans the primary, then the secondary tileset's header table and
// runs the headers whose timer phase has come.
constexpr qint32 Part2Size = 316;
extern const std::array<quint8, Part2Size> Part2;

// The six bytes at animate_tiles + 16, as ReadHexString shows them: the game's
// own routine, and part 1 once it is written.
constexpr qint32 SignatureOffset = 16;
constexpr qint32 SignatureLength = 6;
constexpr const char* OwnRoutineSignature = "0004000C0988";
constexpr const char* InstalledRoutineSignature = "000001210902";

// Patch points. In part 1: the THUMB entry of part 2.
constexpr qint32 Part2EntryWord = 0x44;
// In part 2: the two LDR R6, [R0, #AnimPtr] of the primary and the secondary
// tileset, the RAM address of the current map header, and the THUMB entries
// of the game's modulo routine and tile-copy queue routine.
constexpr qint32 PrimaryAnimPtrLoad = 0x0E;
constexpr qint32 SecondaryAnimPtrLoad = 0x4E;
constexpr qint32 MapHeaderRamWord = 0x124;
constexpr qint32 ModuloRoutineWord = 0x128;
constexpr qint32 QueueRoutineWord = 0x138;

// LDR R6, [R0, #fieldPosition] (THUMB: the word offset goes to bits 6-10).
constexpr quint16 LoadAnimPtrInstruction(qint32 fieldPosition)
{
    return quint16(0x6806 | (fieldPosition * 16));
}

// The header block starts at the first 16-byte boundary at or after the end of part 2.
constexpr qint32 HeaderBlockOffset(qint32 part2Offset)
{
    return (part2Offset + Part2Size + 15) & ~15;
}

// Free space needed for part 2, the alignment and count headers of 16 bytes.
constexpr qint32 NeededSpace(qint32 count)
{
    return count * 16 + Part2Size + 16;
}

} // namespace TableRoutine
