@ SPDX-License-Identifier: GPL-2.0-or-later
/* The demo tilesets' own animation code, written the way the game's compiled
   code looks: a start-up routine per tileset (its header points to it) that
   installs a per-frame routine; the per-frame routine picks, from the timer's
   low bits, which queue routine runs this frame; each queue routine picks a
   frame from its table and queues it for VRAM. */
#include "../DemoLayout.h"

    .syntax unified
    .thumb
    .thumb_set AppendTilesetAnimToBuffer, DEMO_APPEND_ANIM
    .thumb_set __umodsi3, DEMO_UMODSI3
    .thumb_set __udivsi3, DEMO_UDIVSI3
    .text
    .p2align 2

    .macro INIT_TILESET_ANIM counter, counterMax, callback, perFrame
    ldr r0, =\counter
    movs r1, #0
    strh r1, [r0]
    ldr r1, =\counterMax
    /* 256 as the compiler writes it: a shifted constant through a second register. */
    movs r2, #0x80
    lsls r2, r2, #1
    adds r0, r2, #0
    strh r0, [r1, #0]
    ldr r1, =\callback
    ldr r0, =\perFrame
    str r0, [r1]
    bx lr
    .pool
    .endm

    .thumb_func
InitTilesetAnim_DemoPrimary:
    INIT_TILESET_ANIM DEMO_RAM_COUNTER1, DEMO_RAM_COUNTER1_MAX, DEMO_RAM_CALLBACK1, TilesetAnim_DemoPrimary

    .org DEMO_INIT_ANIM_SECONDARY - DEMO_TILESET_ROUTINES
    .thumb_func
InitTilesetAnim_DemoSecondary:
    INIT_TILESET_ANIM DEMO_RAM_COUNTER2, DEMO_RAM_COUNTER2_MAX, DEMO_RAM_CALLBACK2, TilesetAnim_DemoSecondary

/* One animation of a per-frame routine: runs queue when (timer & mask) == phase,
   with timer >> shift as its argument. The timer is in r4. */
    .macro ON_PHASE mask, phase, shift, queue
    movs r0, #\mask
    ands r0, r4
    cmp r0, #\phase
    bne 1f
    lsrs r0, r4, #\shift
    bl \queue
1:
    .endm

    .thumb_func
TilesetAnim_DemoPrimary:
    push {r4, lr}
    lsls r0, r0, #16
    lsrs r4, r0, #16
    ON_PHASE 15, 0, 4, QueueAnimTiles_DemoFlower
    ON_PHASE 15, 1, 4, QueueAnimTiles_DemoWater
    ON_PHASE 15, 2, 4, QueueAnimTiles_DemoShore
    pop {r4}
    pop {r0}
    bx r0

    .thumb_func
TilesetAnim_DemoSecondary:
    push {r4, lr}
    lsls r0, r0, #16
    lsrs r4, r0, #16
    ON_PHASE 7, 0, 3, QueueAnimTiles_DemoFountain
    .irp bed, 0, 1, 2, 3, 4, 5, 6, 7
    movs r0, #7
    ands r0, r4
    cmp r0, #\bed
    bne 1f
    lsrs r0, r4, #3
    movs r1, #\bed
    bl QueueAnimTiles_DemoBloom
1:
    .endr
    /* timer % 12 == 0: the compiler calls its remainder and division routines. */
    adds r0, r4, #0
    movs r1, #DEMO_JET_PHASE
    bl __umodsi3
    lsls r0, r0, #16
    cmp r0, #0
    bne 1f
    adds r0, r4, #0
    movs r1, #DEMO_JET_PHASE
    bl __udivsi3
    lsls r0, r0, #16
    lsrs r0, r0, #16
    bl QueueAnimTiles_DemoJet
1:  pop {r4}
    pop {r0}
    bx r0

/* Steps that are a power of two: step = timer AND (steps - 1). */
    .thumb_func
QueueAnimTiles_DemoFlower:
    push {lr}
    lsls r0, r0, #16
    lsrs r0, r0, #16
    movs r1, #(DEMO_FLOWER_STEPS - 1)
    ands r0, r1
    lsls r0, r0, #2
    ldr r1, =DEMO_FRAMES_FLOWER
    adds r0, r0, r1
    ldr r0, [r0]
    ldr r1, =(DEMO_VRAM + DEMO_FLOWER_TILE * 32)
    movs r2, #(DEMO_FLOWER_TILES * 32)
    bl AppendTilesetAnimToBuffer
    pop {r0}
    bx r0
    .pool

    .thumb_func
QueueAnimTiles_DemoWater:
    push {lr}
    lsls r0, r0, #16
    lsrs r0, r0, #16
    movs r1, #(DEMO_WATER_STEPS - 1)
    ands r0, r1
    lsls r0, r0, #2
    ldr r1, =DEMO_FRAMES_WATER
    adds r0, r0, r1
    ldr r0, [r0]
    ldr r1, =(DEMO_VRAM + DEMO_WATER_TILE * 32)
    movs r2, #0x80
    lsls r2, r2, #2 /* DEMO_WATER_TILES * 32 */
    bl AppendTilesetAnimToBuffer
    pop {r0}
    bx r0
    .pool

/* Five steps: the step is the remainder of a division. */
    .thumb_func
QueueAnimTiles_DemoShore:
    push {lr}
    lsls r0, r0, #16
    lsrs r0, r0, #16
    movs r1, #DEMO_SHORE_STEPS
    bl __umodsi3
    lsls r0, r0, #16
    lsrs r0, r0, #14
    ldr r1, =DEMO_FRAMES_SHORE
    adds r0, r0, r1
    ldr r0, [r0]
    ldr r1, =(DEMO_VRAM + DEMO_SHORE_TILE * 32)
    movs r2, #0x80
    lsls r2, r2, #1 /* DEMO_SHORE_TILES * 32 */
    bl AppendTilesetAnimToBuffer
    pop {r0}
    bx r0
    .pool

    .thumb_func
QueueAnimTiles_DemoFountain:
    push {lr}
    lsls r0, r0, #16
    lsrs r0, r0, #16
    movs r1, #(DEMO_FOUNTAIN_STEPS - 1)
    ands r0, r1
    lsls r0, r0, #2
    ldr r1, =DEMO_FRAMES_FOUNTAIN
    adds r0, r0, r1
    ldr r0, [r0]
    ldr r1, =(DEMO_VRAM + DEMO_FOUNTAIN_TILE * 32)
    movs r2, #0x80
    lsls r2, r2, #1 /* DEMO_FOUNTAIN_TILES * 32 */
    bl AppendTilesetAnimToBuffer
    pop {r0}
    bx r0
    .pool

/* (timer / 8, bed): bed i shows step (timer / 8 - i) % 8, at its own place. */
    .thumb_func
QueueAnimTiles_DemoBloom:
    push {r4, lr}
    lsls r0, r0, #16
    lsrs r0, r0, #16
    lsls r1, r1, #24
    lsrs r4, r1, #24
    subs r0, r0, r4
    movs r1, #(DEMO_BLOOM_STEPS - 1)
    ands r0, r1
    lsls r0, r0, #2
    ldr r1, =DEMO_FRAMES_BLOOM
    adds r0, r0, r1
    ldr r0, [r0]
    cmp r0, #0
    beq 1f
    ldr r1, =DEMO_BLOOM_DESTINATIONS
    lsls r2, r4, #2
    adds r1, r2, r1
    ldr r1, [r1]
    movs r2, #(DEMO_BLOOM_TILES * 32)
    bl AppendTilesetAnimToBuffer
1:  pop {r4}
    pop {r0}
    bx r0
    .pool

/* Five steps: the step is the remainder of a division. */
    .thumb_func
QueueAnimTiles_DemoJet:
    push {lr}
    lsls r0, r0, #16
    lsrs r0, r0, #16
    movs r1, #DEMO_JET_STEPS
    bl __umodsi3
    lsls r0, r0, #16
    lsrs r0, r0, #14
    ldr r1, =DEMO_FRAMES_JET
    adds r0, r0, r1
    ldr r0, [r0]
    ldr r1, =(DEMO_VRAM + DEMO_JET_TILE * 32)
    movs r2, #(DEMO_JET_TILES * 32)
    bl AppendTilesetAnimToBuffer
    pop {r0}
    bx r0
    .pool
