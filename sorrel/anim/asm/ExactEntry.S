@ SPDX-License-Identifier: GPL-2.0-or-later
/* The extended animation routine, part 1: written over the game's per-frame
   tileset animation routine (E). It empties the copy queue as the game does
   and hands the addresses of the game's two counters to part 2, which counts
   them to its own lengths. The game's literal words from +0x58 on stay in the
   ROM; only the first 0x58 bytes of this block are written. */
#include "ExactLayout.h"

    .syntax unified
    .thumb
    .text
    .p2align 2

    push {r4, lr}
    /* BL to E - 0xE4 (ResetTilesetAnimBuffer), the bytes the table routine uses. */
    .hword 0xF7FF, 0xFF8B
    /* The game's own next five instructions stay, so that the settings' byte
       patterns (the first 16 bytes of E) still find this routine after the
       installation: they count the primary counter up and load r1. */
    .hword 0x4A14, 0x8810, 0x3001, 0x8010, 0x4913

    /* Tells Load Rom which routine is installed (01 38 10 80 C0 46; the
       first version, whose counters had one length per side, had a branch
       where the MOV is). Part 2 counts itself, so the game's step is taken
       back here. */
    .org EXACT_SIGNATURE_OFFSET
    subs r0, #1
    strh r0, [r2]
    mov r8, r8

    ldr r0, GamePrimaryCounter
    ldr r1, GameSecondaryCounter
    ldr r4, Part2Entry
    bl CallR4
    pop {r4}
    pop {r0}
    bx r0

CallR4:
    bx r4

    .org EXACT_PART2_ENTRY_WORD
Part2Entry:
    .word 0

    .org EXACT_PART1_SIZE
GamePrimaryCounter:
    .word 0
    .word 0
GameSecondaryCounter:
    .word 0
