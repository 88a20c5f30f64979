@ SPDX-License-Identifier: GPL-2.0-or-later
@ Tilesets shaped like the games' code that the table-driven routine cannot
@ time exactly: a phase that is a remainder (timer % 12, timer % 10), a
@ rotation over eight places (also on the primary's counter), a second copy
@ two steps ahead, counters that wrap at 640 and at 240 (three steps).
@ Each start-up routine sets its counter and the maximum in the halfword
@ after it, as the games do.

    .text
    .code 16
    .align 2

@ Counter 0, maximum imm << shift, callback.
    .macro startup_max name, callback, imm, shift
    .global \name
    .thumb_func
\name:
    ldr r0, =0x03000FB2
    mov r1, #0
    strh r1, [r0]
    ldr r1, =0x03000FB4
    mov r0, #\imm
    lsl r0, r0, #\shift
    strh r0, [r1]
    ldr r1, =0x03000FBC
    ldr r0, =\callback
    str r0, [r1]
    bx lr
    .pool
    .endm

@ if (timer % 12 == 0) q_mod12_fountain(timer / 12); counter 120.
    startup_max init_mod12, cb_mod12, 0x78, 0
    .thumb_func
cb_mod12:
    push {r4, lr}
    lsl r0, r0, #16
    lsr r4, r0, #16
    add r0, r4, #0
    mov r1, #12
    bl __umodsi3
    lsl r0, r0, #16
    cmp r0, #0
    bne 1f
    add r0, r4, #0
    mov r1, #12
    bl __udivsi3
    lsl r0, r0, #16
    lsr r0, r0, #16
    bl q_mod12_fountain
1:  pop {r4}
    pop {r0}
    bx r0

@ Five frames: frame = timer % 5.
    .global q_mod12_fountain
    .thumb_func
q_mod12_fountain:
    push {lr}
    lsl r0, r0, #16
    lsr r0, r0, #16
    mov r1, #5
    bl __umodsi3
    lsl r0, r0, #16
    lsr r0, r0, #14
    ldr r1, =frames_mod12_fountain
    add r0, r0, r1
    ldr r0, [r0]
    ldr r1, =0x06005D00         @ tile 744
    mov r2, #0x80
    lsl r2, r2, #1
    bl AppendTilesetAnimToBuffer
    pop {r0}
    bx r0
    .pool

@ for i in 0..7: if (timer % 8 == i) q_rotation(timer / 8, i). The maximum is
@ copied from the primary counter's.
    .global init_rotation
    .thumb_func
init_rotation:
    ldr r0, =0x03000FB2
    mov r1, #0
    strh r1, [r0]
    ldr r1, =0x03000FB4
    ldr r0, =0x03000F38         @ the primary's maximum
    ldrh r0, [r0]
    strh r0, [r1]
    ldr r1, =0x03000FBC
    ldr r0, =cb_rotation
    str r0, [r1]
    bx lr
    .pool

    .thumb_func
cb_rotation:
    push {r4, lr}
    lsl r0, r0, #16
    lsr r4, r0, #16
    .irp i, 0, 1, 2, 3, 4, 5, 6, 7
    mov r0, #7
    and r0, r4
    cmp r0, #\i
    bne 1f
    lsr r0, r4, #3
    mov r1, #\i
    bl q_rotation
1:
    .endr
    pop {r4}
    pop {r0}
    bx r0

@ (u16 timer, u8 i): frame (timer - i) % 8 to the i-th destination.
    .global q_rotation
    .thumb_func
q_rotation:
    push {r4, lr}
    lsl r0, r0, #16
    lsr r0, r0, #16
    lsl r1, r1, #24
    lsr r4, r1, #24
    sub r0, r0, r4
    mov r1, #7
    and r0, r1
    lsl r0, r0, #2
    ldr r1, =frames_rotation
    add r0, r0, r1
    ldr r0, [r0]
    cmp r0, #0
    beq 1f
    ldr r1, =rotation_destinations
    lsl r2, r4, #2
    add r1, r2, r1
    ldr r1, [r1]
    mov r2, #0x80
    bl AppendTilesetAnimToBuffer
1:  pop {r4}
    pop {r0}
    bx r0
    .pool

@ if (timer % 16 == 0) q_steam(timer / 16): two copies, the second two steps
@ ahead; counter 256.
    startup_max init_copy_offset, cb_copy_offset, 0x80, 1
    .thumb_func
cb_copy_offset:
    push {r4, lr}
    lsl r0, r0, #16
    lsr r4, r0, #16
    mov r0, #15
    and r0, r4
    cmp r0, #0
    bne 1f
    lsr r0, r4, #4
    bl q_steam
1:  pop {r4}
    pop {r0}
    bx r0

@ Counter 640: sand (timer % 8 == 0, eight frames: its 64 frames fit 640 and
@ 256) and flowers (timer % 16 == 2, five frames: 80 frames do not fit 256).
    startup_max init_wrap640, cb_wrap640, 0xA0, 2
    .thumb_func
cb_wrap640:
    push {r4, lr}
    lsl r0, r0, #16
    lsr r4, r0, #16
    mov r0, #7
    and r0, r4
    cmp r0, #0
    bne 1f
    lsr r0, r4, #3
    bl q_steps7
1:  mov r0, #15
    and r0, r4
    cmp r0, #2
    bne 2f
    lsr r0, r4, #4
    bl q_general_land_edge
2:  pop {r4}
    pop {r0}
    bx r0

@ if (timer % 10 == 0) q_mod12_fountain(timer / 10); counter 160: its 50
@ frames are cut at the wrap.
    startup_max init_mod10, cb_mod10, 0xA0, 0
    .thumb_func
cb_mod10:
    push {r4, lr}
    lsl r0, r0, #16
    lsr r4, r0, #16
    add r0, r4, #0
    mov r1, #10
    bl __umodsi3
    lsl r0, r0, #16
    cmp r0, #0
    bne 1f
    add r0, r4, #0
    mov r1, #10
    bl __udivsi3
    lsl r0, r0, #16
    lsr r0, r0, #16
    bl q_mod12_fountain
1:  pop {r4}
    pop {r0}
    bx r0

@ The rotation on the primary's counter: the start-up routine copies the
@ primary counter and the maximum after it (Mauville, Pacifidlog).
    .global init_primary_timer
    .thumb_func
init_primary_timer:
    ldr r0, =0x03000F36
    ldrh r1, [r0]
    ldr r0, =0x03000FB2
    strh r1, [r0]
    ldr r0, =0x03000F38
    ldrh r1, [r0]
    ldr r0, =0x03000FB4
    strh r1, [r0]
    ldr r1, =0x03000FBC
    ldr r0, =cb_rotation
    str r0, [r1]
    bx lr
    .pool

@ if (timer % 8 == 0) q_steps3(timer / 8); counter 240 (Sootopolis Gym).
    startup_max init_steps3, cb_steps3, 0xF0, 0
    .thumb_func
cb_steps3:
    push {r4, lr}
    lsl r0, r0, #16
    lsr r4, r0, #16
    mov r0, #7
    and r0, r4
    cmp r0, #0
    bne 1f
    lsr r0, r4, #3
    bl q_steps3
1:  pop {r4}
    pop {r0}
    bx r0

@ Three frames: frame = timer % 3.
    .global q_steps3
    .thumb_func
q_steps3:
    push {lr}
    lsl r0, r0, #16
    lsr r0, r0, #16
    mov r1, #3
    bl __umodsi3
    lsl r0, r0, #16
    lsr r0, r0, #14
    ldr r1, =frames_steps3
    add r0, r0, r1
    ldr r0, [r0]
    ldr r1, =0x06005E00         @ tile 752
    mov r2, #0x80
    lsl r2, r2, #1
    bl AppendTilesetAnimToBuffer
    pop {r0}
    bx r0
    .pool

    .align 2
frames_mod12_fountain:
    .rept 5
    .word anim_frame
    .endr
frames_rotation:
    .rept 8
    .word anim_frame
    .endr
rotation_destinations:          @ tiles 640, 644, ... 668
    .word 0x06005000, 0x06005080, 0x06005100, 0x06005180
    .word 0x06005200, 0x06005280, 0x06005300, 0x06005380
frames_steps3:
    .rept 3
    .word anim_frame
    .endr
