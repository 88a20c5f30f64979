@ SPDX-License-Identifier: GPL-2.0-or-later
/* The tileset animation core of the demo game, placed where FireRed keeps its
   own: a copy queue, the start-up of the two tilesets' animations and the
   per-frame routine (E) that counts the two timers and calls each tileset's
   per-frame routine. Offsets inside the block are fixed (.org), because the
   settings file and the installed routine rely on them. */
#include "../DemoLayout.h"

    .syntax unified
    .thumb
    .thumb_set CallViaR0, DEMO_CALL_VIA_R0
    .thumb_set CallViaR1, DEMO_CALL_VIA_R1
    .text
    .p2align 2

/* E - 0xE4: empties the copy queue. */
    .thumb_func
ResetTilesetAnimBuffer:
    ldr r1, =DEMO_RAM_QUEUE_COUNT
    movs r0, #0
    strb r0, [r1]
    bx lr
    .pool

/* E - 0xB8: queues a copy of r2 bytes from r0 to r1 for the next vertical blank. */
    .org DEMO_APPEND_ANIM - DEMO_ANIM_CORE
    .thumb_func
AppendTilesetAnimToBuffer:
    push {r4, r5, lr}
    ldr r4, =DEMO_RAM_QUEUE_COUNT
    ldrb r3, [r4]
    cmp r3, #DEMO_QUEUE_CAPACITY
    bhs 1f
    adds r5, r3, #1
    strb r5, [r4]
    lsls r5, r3, #1
    adds r5, r5, r3
    lsls r5, r5, #2
    ldr r4, =DEMO_RAM_QUEUE
    adds r4, r4, r5
    str r0, [r4]
    str r1, [r4, #4]
    str r2, [r4, #8]
1:  pop {r4, r5}
    pop {r0}
    bx r0
    .pool

/* Copies the queued frames (called in the vertical blank). */
    .thumb_func
TransferTilesetAnimsBuffer:
    push {r4, r5, r6, lr}
    ldr r5, =DEMO_RAM_QUEUE_COUNT
    ldrb r6, [r5]
    ldr r4, =DEMO_RAM_QUEUE
1:  cmp r6, #0
    beq 2f
    ldr r0, [r4]
    ldr r1, [r4, #4]
    ldr r2, [r4, #8]
    lsrs r2, r2, #1
    swi 0x0B
    adds r4, #12
    subs r6, #1
    b 1b
2:  movs r0, #0
    strb r0, [r5]
    pop {r4, r5, r6}
    pop {r0}
    bx r0
    .pool

/* Starts the animations of the current map's two tilesets. */
    .org DEMO_INIT_TILESET_ANIMS - DEMO_ANIM_CORE
    .thumb_func
InitTilesetAnimations:
    push {lr}
    bl ResetTilesetAnimBuffer
    bl InitPrimaryTilesetCallback
    bl InitSecondaryTilesetCallback
    pop {r0}
    bx r0

    .org DEMO_INIT_SECONDARY_ANIM - DEMO_ANIM_CORE
    .thumb_func
InitSecondaryTilesetAnimation:
    push {lr}
    bl InitSecondaryTilesetCallback
    pop {r0}
    bx r0

/* E: every frame, advance both timers and run both tilesets' routines. */
    .org DEMO_UPDATE_TILESET_ANIMS - DEMO_ANIM_CORE
    .thumb_func
UpdateTilesetAnimations:
    push {r4, lr}
    bl ResetTilesetAnimBuffer
    ldr r2, LCounter1
    ldrh r0, [r2]
    adds r0, #1
    strh r0, [r2]
    ldr r1, LCounter1Max
    lsls r0, r0, #16
    lsrs r0, r0, #16
    ldrh r1, [r1]
    cmp r0, r1
    blo 1f
    movs r0, #0
    strh r0, [r2]
1:  ldr r2, LCounter2
    ldrh r0, [r2]
    adds r0, #1
    strh r0, [r2]
    ldr r1, LCounter2Max
    lsls r0, r0, #16
    lsrs r0, r0, #16
    ldrh r1, [r1]
    cmp r0, r1
    blo 2f
    movs r0, #0
    strh r0, [r2]
2:  ldr r4, LCounter1
    ldr r1, LCallback1
    ldr r1, [r1]
    ldrh r0, [r4]
    nop
    bl CallViaR1
    ldr r4, LCounter2
    ldr r1, LCallback2
    ldr r1, [r1]
    ldrh r0, [r4]
    nop
    bl CallViaR1
    pop {r4}
    pop {r0}
    bx r0
    .p2align 2
LCounter1: .word DEMO_RAM_COUNTER1
LCounter1Max: .word DEMO_RAM_COUNTER1_MAX
LCounter2: .word DEMO_RAM_COUNTER2
LCounter2Max: .word DEMO_RAM_COUNTER2_MAX
LCallback1: .word DEMO_RAM_CALLBACK1
LCallback2: .word DEMO_RAM_CALLBACK2

/* E + 0x70 and E + 0xAC: clear a tileset's timer and callback, then let the
   tileset's start-up routine (header field +0x10) install its own. */
    .macro INIT_TILESET_CALLBACK counter, counterMax, callback, layoutField
    push {lr}
    ldr r0, 3f
    movs r1, #0
    strh r1, [r0]
    ldr r0, 4f
    strh r1, [r0]
    ldr r1, 5f
    movs r0, #0
    str r0, [r1]
    ldr r0, 6f
    ldr r0, [r0]
    ldr r0, [r0, #\layoutField]
    cmp r0, #0
    beq 1f
    ldr r0, [r0, #0x10]
    cmp r0, #0
    beq 1f
    bl CallViaR0
1:  pop {r0}
    bx r0
    .p2align 2
3:  .word \counter
4:  .word \counterMax
5:  .word \callback
6:  .word DEMO_RAM_MAP_HEADER
    .endm

    .org DEMO_INIT_PRIMARY_CALLBACK - DEMO_ANIM_CORE
    .thumb_func
InitPrimaryTilesetCallback:
    INIT_TILESET_CALLBACK DEMO_RAM_COUNTER1, DEMO_RAM_COUNTER1_MAX, DEMO_RAM_CALLBACK1, 0x10

    .org DEMO_INIT_SECONDARY_CALLBACK - DEMO_ANIM_CORE
    .thumb_func
InitSecondaryTilesetCallback:
    INIT_TILESET_CALLBACK DEMO_RAM_COUNTER2, DEMO_RAM_COUNTER2_MAX, DEMO_RAM_CALLBACK2, 0x14

    .org DEMO_TILESET_ROUTINES - DEMO_ANIM_CORE
