// SPDX-License-Identifier: GPL-2.0-or-later
/* Positions shared by the assembly of the extended routine and Sorrel's code
   (anim/ExactRoutine.h). */
#ifndef EXACT_LAYOUT_H
#define EXACT_LAYOUT_H

#define EXACT_PART1_SIZE 0x58
#define EXACT_SIGNATURE_OFFSET 0x10
#define EXACT_PART2_ENTRY_WORD 0x44

/* Flags bits beyond the table format. */
#define EXACT_FLAG_MODULAR 0x01
#define EXACT_FLAG_PALETTE 0x02
#define EXACT_FLAG_SPEZ 0x08
#define EXACT_FLAG_SPEZ_PART 0x10
#define EXACT_FLAG_MODULO_PHASE 0x20
#define EXACT_FLAG_PRIMARY_TIMER 0x40

#endif
