@ SPDX-License-Identifier: GPL-2.0-or-later
@ The shared routines the game sets' tileset code calls: the copy queue and
@ the compiler's unsigned division and modulo (the same algorithm as the
@ THUMB fixtures' game_support.s).

    .syntax unified
    .text
    .thumb
    .align 2

@ Queues r2 bytes from r0 to r1 (20 entries; more are dropped).
    .global AppendTilesetAnimToBuffer
    .thumb_func
AppendTilesetAnimToBuffer:
    push {r4, r5, lr}
    ldr r4, =0x03007000
    ldrb r3, [r4]
    cmp r3, #0x13
    bhi 1f
    lsls r5, r3, #1
    adds r5, r5, r3
    lsls r5, r5, #2
    ldr r3, =0x03007010
    adds r5, r5, r3
    str r0, [r5]
    str r1, [r5, #4]
    strh r2, [r5, #8]
    ldrb r3, [r4]
    adds r3, #1
    strb r3, [r4]
1:  pop {r4, r5}
    pop {r0}
    bx r0
    .pool

    .global __umodsi3
    .global game_modulo
    .thumb_func
game_modulo:
__umodsi3:
    cmp r1, #0
    beq 5f
    movs r3, #1
    cmp r0, r1
    bcs 1f
    mov pc, lr
1:  push {r4}
    movs r4, #1
    lsls r4, r4, #28
2:  cmp r1, r4
    bcs 3f
    cmp r1, r0
    bcs 3f
    lsls r1, r1, #1
    lsls r3, r3, #1
    b 2b
3:  cmp r0, r1
    bcc 4f
    subs r0, r0, r1
4:  lsrs r1, r1, #1
    lsrs r3, r3, #1
    bne 3b
    pop {r4}
5:  mov pc, lr

    .global __udivsi3
    .thumb_func
__udivsi3:
    movs r2, r0
    movs r0, #0
    cmp r1, #0
    beq 3f
    movs r3, #1
1:  cmp r1, r2
    bcs 2f
    lsls r1, r1, #1
    lsls r3, r3, #1
    cmp r1, #0
    bne 1b
2:  cmp r2, r1
    bcc 4f
    subs r2, r2, r1
    orrs r0, r3
4:  lsrs r1, r1, #1
    lsrs r3, r3, #1
    bne 2b
3:  bx lr

@ What the frame tables point to: each entry a frame of its own.
    .align 2
    .global game_frames
game_frames:
    .fill 256, 1, 0x22
