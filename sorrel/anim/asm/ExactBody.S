@ SPDX-License-Identifier: GPL-2.0-or-later
/* The extended animation routine, part 2: placed where the user chooses, the
   header block follows it. Called by part 1 with R0 = the primary counter's
   address and R1 = the secondary counter's. Position independent; the words
   at the end are the only data (Insert Routine fills them in). */
#include "ExactLayout.h"

    .syntax unified
    .thumb
    .text
    .p2align 2

Part2:
    push {r4, r5, r6, r7, lr}
    movs r7, r1                /* the secondary counter's address */
    ldr r2, MapHeaderRam
    ldr r2, [r2]               /* the current map's layout */
    ldr r1, [r2, #0x10]        /* its primary tileset */
    adr r3, PrimaryLength
    bl AdvanceCounter
    movs r5, r0                /* the primary timer */
    movs r0, r7
    ldr r2, MapHeaderRam
    ldr r2, [r2]
    ldr r1, [r2, #0x14]        /* its secondary tileset */
    adr r3, PrimaryLength
    adds r3, #2                /* SecondaryLength */
    bl AdvanceCounter
    movs r4, r0                /* the secondary timer */
    ldr r0, MapHeaderRam
    ldr r0, [r0]
    ldr r0, [r0, #0x10]
    movs r1, r5
    bl ScanTileset
    ldr r0, MapHeaderRam
    ldr r0, [r0]
    ldr r0, [r0, #0x14]
    movs r1, r4
    bl ScanTileset
    pop {r4, r5, r6, r7}
    pop {r0}
    bx r0

/* One frame of the game's counter at R0: add 1, back to 0 on reaching the
   length of the tileset at R1 (the halfword at its header + 2, which the
   game leaves 0), or the side's length at R3 where the tileset has none or
   is 0 (a length of 0 keeps the counter at 0). Returns the counter in R0. */
AdvanceCounter:
    ldrh r2, [r3]
    cmp r1, #0
    beq 1f
    ldrh r1, [r1, #2]
    cmp r1, #0
    beq 1f
    movs r2, r1
1:  ldrh r6, [r0]
    adds r6, #1
    cmp r6, r2
    blo 2f
    movs r6, #0
2:  strh r6, [r0]
    movs r0, r6
    bx lr

/* R0 = a tileset header (or 0), R1 = its side's timer, R5 = the primary
   timer. Runs every header of the tileset's table whose phase has come;
   isSpezPart headers are skipped. Headers with different divisors may stand
   in any order, so the scan never stops early. */
ScanTileset:
    cmp r0, #0
    beq 9f
    ldr r2, AnimPtrField
    ldr r6, [r0, r2]
    cmp r6, #0
    beq 9f
    push {r1, r4, r5, lr}      /* [sp] = the side's timer, [sp+8] = the primary timer */
    ldrb r7, [r6, #15]         /* AnimAmount of the first header */
    movs r4, #0
1:  lsls r1, r4, #4
    adds r1, r6, r1
    ldrb r3, [r1, #14]
    movs r2, #EXACT_FLAG_SPEZ_PART
    tst r3, r2
    bne 4f
    ldr r0, [sp]
    movs r2, #EXACT_FLAG_PRIMARY_TIMER
    tst r3, r2
    beq 2f
    ldr r0, [sp, #8]
2:  movs r2, #EXACT_FLAG_MODULO_PHASE
    tst r3, r2
    bne 5f
    ldrb r5, [r1, #6]
    movs r3, r0
    ands r3, r5                /* phase = timer AND SpeedMask */
    ldrb r5, [r1, #4]
    lsrs r0, r5                /* step counter = timer >> Speed */
3:  ldrb r5, [r1, #7]
    cmp r5, r3
    bne 4f
    bl RunHeader
4:  adds r4, #1
    cmp r4, r7
    blo 1b
    pop {r1, r4, r5}
    pop {r0}
    mov lr, r0
9:  bx lr
5:  ldrb r5, [r1, #6]          /* the divisor d */
    cmp r5, #0
    beq 4b
    push {r1}
    movs r1, r5
    bl DivMod
    movs r3, r1                /* phase = timer mod d */
    pop {r1}                   /* step counter = timer / d */
    b 3b

/* R0 = n < 65536, R1 = d, 1 <= d < 256: R0 = n / d, R1 = n mod d. */
DivMod:
    movs r2, #0
    lsls r1, r1, #15
    movs r3, #16
1:  lsls r2, r2, #1
    cmp r0, r1
    blo 2f
    subs r0, r0, r1
    adds r2, #1
2:  lsrs r1, r1, #1
    subs r3, #1
    bne 1b
    movs r1, r0
    movs r0, r2
    bx lr

/* Runs the header at R1 with step counter R0 and phase R3, as the table
   routine does: the palette adjustment, the special part, isModular through
   the game's modulo routine, then a palette copy or a queued tile copy. */
RunHeader:
    push {r2, r3, r4, r5, r6, r7, lr}
    ldrb r7, [r1, #14]
    movs r6, #EXACT_FLAG_PALETTE
    ands r6, r7
    cmp r6, #EXACT_FLAG_PALETTE
    bne 1f
    subs r0, r0, r3
    lsls r0, r0, #16
    lsrs r0, r0, #16
1:  movs r6, #EXACT_FLAG_SPEZ
    ands r6, r7
    cmp r6, #EXACT_FLAG_SPEZ
    bne 2f
    ldrb r6, [r1, #5]
    cmp r0, r6
    bls 2f
    adds r1, #16
    ldrb r7, [r1, #14]
    movs r6, #EXACT_FLAG_SPEZ_PART
    ands r6, r7
    cmp r6, #EXACT_FLAG_SPEZ_PART
    bne 9f
2:  ldrh r2, [r1, #10]
    movs r6, #EXACT_FLAG_MODULAR
    ands r6, r7
    cmp r6, #EXACT_FLAG_MODULAR
    beq 3f
    ands r0, r2
    b 4f
3:  push {r1, r4}
    movs r1, r2
    ldr r4, ModuloRoutine
    bl CallR4
    pop {r1, r4}
4:  ldrh r2, [r1, #12]
    ldr r4, [r1, #0]
    ldrh r5, [r1, #8]
    movs r6, #EXACT_FLAG_PALETTE
    ands r6, r7
    cmp r6, #EXACT_FLAG_PALETTE
    bne 5f
    ldrh r3, [r1, #8]
    lsls r3, r3, #5
    ldrh r2, [r1, #10]
    ands r0, r2
    lsls r0, r0, #2
    adds r0, r0, r4
    ldr r0, [r0, #0]
    ldrh r2, [r1, #12]
    lsls r2, r2, #4
    ldr r1, PaletteBuffer
    adds r1, r1, r3
    swi 0x0B
    ldr r1, PaletteMemory
    adds r1, r1, r3
    swi 0x0B
    b 9f
5:  lsls r0, r0, #2
    adds r0, r0, r4
    ldr r0, [r0, #0]
    ldr r1, Vram
    lsls r5, r5, #5
    adds r1, r1, r5
    lsls r2, r2, #5
    ldr r4, QueueRoutine
    bl CallR4
9:  pop {r2, r3, r4, r5, r6, r7}
    pop {r0}
    bx r0

CallR4:
    bx r4

    .p2align 2
PaletteBuffer:
    .word 0x02037B14
PaletteMemory:
    .word 0x05000000
Vram:
    .word 0x06000000
/* Filled in by Insert Routine; their places are counted from the end. */
MapHeaderRam:
    .word 0
ModuloRoutine:
    .word 0
QueueRoutine:
    .word 0
AnimPtrField:
    .word 0
PrimaryLength:
    .hword 256
SecondaryLength:
    .hword 256
