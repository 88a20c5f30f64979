@ SPDX-License-Identifier: GPL-2.0-or-later
@ A primary tileset written the way the game's compiler lays it out: the
@ start-up routine resets the counters and stores the per-frame routine's
@ pointer; the per-frame routine calls one queue routine per animation on
@ its phase of the timer (timer % 16 == 0 .. 4); each queue routine picks a
@ frame by timer and queues its copy to VRAM.

    .text
    .code 16
    .align 2

    .global init_general
    .thumb_func
init_general:
    ldr r0, =0x03000F36         @ primary counter
    mov r1, #0
    strh r1, [r0]
    ldr r1, =0x03000F38         @ primary counter maximum
    mov r0, #0x80
    lsl r0, r0, #1
    strh r0, [r1]
    ldr r1, =0x03000F40         @ primary callback
    ldr r0, =cb_general
    str r0, [r1]
    bx lr
    .pool

    .thumb_func
cb_general:
    push {r4, lr}
    lsl r0, r0, #16
    lsr r4, r0, #16
    mov r0, #0xF
    and r0, r4
    cmp r0, #0
    bne 1f
    lsr r0, r4, #4
    bl q_general_flower
1:  mov r0, #0xF
    and r0, r4
    cmp r0, #1
    bne 2f
    lsr r0, r4, #4
    bl q_general_water
2:  mov r0, #0xF
    and r0, r4
    cmp r0, #2
    bne 3f
    lsr r0, r4, #4
    bl q_general_sand_edge
3:  mov r0, #0xF
    and r0, r4
    cmp r0, #3
    bne 4f
    lsr r0, r4, #4
    bl q_general_waterfall
4:  mov r0, #0xF
    and r0, r4
    cmp r0, #4
    bne 5f
    lsr r0, r4, #4
    bl q_general_land_edge
5:  pop {r4}
    pop {r0}
    bx r0

@ u16 i = timer % 4 on the timer kept in the upper half: the mask is 3 << 16.
    .thumb_func
q_general_flower:
    push {lr}
    lsl r0, r0, #16
    mov r1, #0xC0
    lsl r1, r1, #10
    and r1, r0
    lsr r1, r1, #14
    ldr r0, =frames_general_flower
    add r1, r1, r0
    ldr r0, [r1]
    ldr r1, =0x06003F80         @ tile 508
    mov r2, #0x80               @ 4 tiles
    bl AppendTilesetAnimToBuffer
    pop {r0}
    bx r0
    .pool

@ 8 frames of 30 tiles; the size is built with a shift.
    .thumb_func
q_general_water:
    push {lr}
    lsl r0, r0, #16
    mov r1, #0xE0
    lsl r1, r1, #11
    and r1, r0
    lsr r1, r1, #14
    ldr r0, =frames_general_water
    add r1, r1, r0
    ldr r0, [r1]
    ldr r1, =0x06003600         @ tile 432
    mov r2, #0xF0
    lsl r2, r2, #2              @ 0x3C0 bytes
    bl AppendTilesetAnimToBuffer
    pop {r0}
    bx r0
    .pool

@ 8 frames of 10 tiles, i = timer % 8 on the truncated timer.
    .thumb_func
q_general_sand_edge:
    push {lr}
    lsl r0, r0, #16
    lsr r0, r0, #16
    mov r1, #7
    and r0, r1
    lsl r0, r0, #2
    ldr r1, =frames_general_sand_edge
    add r0, r0, r1
    ldr r0, [r0]
    ldr r1, =0x06003A20         @ tile 465
    mov r2, #0xA0
    bl AppendTilesetAnimToBuffer
    pop {r0}
    bx r0
    .pool

@ 4 frames of 6 tiles.
    .thumb_func
q_general_waterfall:
    push {lr}
    lsl r0, r0, #16
    lsr r0, r0, #16
    mov r1, #3
    and r0, r1
    lsl r0, r0, #2
    ldr r1, =frames_general_waterfall
    add r0, r0, r1
    ldr r0, [r0]
    ldr r1, =0x06003E00         @ tile 496
    mov r2, #0xC0
    bl AppendTilesetAnimToBuffer
    pop {r0}
    bx r0
    .pool

@ 5 frames: not a power of two, so the compiler calls the modulo routine.
    .global q_general_land_edge
    .thumb_func
q_general_land_edge:
    push {lr}
    lsl r0, r0, #16
    lsr r0, r0, #16
    mov r1, #5
    bl __umodsi3
    lsl r0, r0, #16
    lsr r0, r0, #14
    ldr r1, =frames_general_land_edge
    add r0, r0, r1
    ldr r0, [r0]
    ldr r1, =0x06003A00         @ tile 464
    mov r2, #0x20
    bl AppendTilesetAnimToBuffer
    pop {r0}
    bx r0
    .pool

    .align 2
frames_general_flower:
    .word anim_frame, anim_frame, anim_frame, anim_frame
frames_general_water:
    .rept 8
    .word anim_frame
    .endr
frames_general_sand_edge:
    .rept 8
    .word anim_frame
    .endr
frames_general_waterfall:
    .word anim_frame, anim_frame, anim_frame, anim_frame
frames_general_land_edge:
    .rept 5
    .word anim_frame
    .endr
