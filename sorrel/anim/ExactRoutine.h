// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "ExactLayout.h"

#include <QtGlobal>
#include <span>

// The extended animation routine ("exact game timing"): our own THUMB code
// (asm/ExactEntry.S for part 1, asm/ExactBody.S for part 2, assembled at build time). It runs the
// headers of the table format as the table routine does and adds a counter
// length per side, the modulo phase test and headers of a secondary tileset
// that read the primary timer. docs/EXACT-TIMING.md describes what is stored.
namespace ExactRoutine {

inline constexpr quint8 Part1Assembled[] = {
#include "ExactEntry.inc"
};
inline constexpr quint8 Part2Bytes[] = {
#include "ExactBody.inc"
};

// Part 1 goes over the game's routine at animate_tiles up to its literal
// words; the assembly goes on to name them, and those bytes are not written.
constexpr qint32 Part1Size = EXACT_PART1_SIZE;
static_assert(sizeof(Part1Assembled) >= Part1Size);
inline constexpr std::span<const quint8, Part1Size> Part1 { Part1Assembled, Part1Size };

constexpr qint32 Part2Size = qint32(sizeof(Part2Bytes));
inline constexpr std::span<const quint8, Part2Size> Part2 { Part2Bytes, Part2Size };

// The six bytes at animate_tiles + 16 once part 1 is written: SUBS R0, #1;
// STRH R0, [R2]; MOV R8, R8 (part 1 keeps the game's first 16 bytes before them).
constexpr qint32 SignatureOffset = EXACT_SIGNATURE_OFFSET;
constexpr const char* InstalledRoutineSignature = "01381080C046";
// The first version of the routine (one counter length per side, its scan
// stopping at a Slot above the phase) had a branch to the next instruction
// there. Its part 2 was this long; its words sit at the same places from the end.
constexpr const char* FirstVersionSignature = "01381080FFE7";
constexpr qint32 FirstVersionPart2Size = 372;

// In part 1: the THUMB entry of part 2 (the table routine's place too).
constexpr qint32 Part2EntryWord = EXACT_PART2_ENTRY_WORD;

// In part 2, counted from its end.
constexpr qint32 MapHeaderRamWord = Part2Size - 20;
constexpr qint32 ModuloRoutineWord = Part2Size - 16;
constexpr qint32 QueueRoutineWord = Part2Size - 12;
constexpr qint32 AnimPtrFieldWord = Part2Size - 8;
constexpr qint32 PrimaryLengthHalfword = Part2Size - 4;
constexpr qint32 SecondaryLengthHalfword = Part2Size - 2;

// Each tileset's own counter length: the halfword at its tileset header + 2,
// which the games leave 0 (0 = the side's length above).
constexpr qint32 TilesetLengthField = 2;

// The counter lengths a ROM switched from the table routine starts with: the
// table routine's own wrap.
constexpr quint16 TableLength = 256;

// Part 2 reads its words PC-relative, so it starts on a word boundary: the
// first one at or after the place the user chose.
constexpr qint32 Part2Offset(qint32 chosen)
{
    return (chosen + 3) & ~3;
}
static_assert(Part2Size % 4 == 0);

constexpr qint32 HeaderBlockOffset(qint32 part2Offset)
{
    return (part2Offset + Part2Size + 15) & ~15;
}

// Free space needed for part 2, the alignments (at most 3 + 12 bytes) and
// count headers of 16 bytes.
constexpr qint32 NeededSpace(qint32 count)
{
    return count * 16 + Part2Size + 16;
}

} // namespace ExactRoutine
