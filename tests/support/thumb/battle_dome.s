@ SPDX-License-Identifier: GPL-2.0-or-later
@ The one tileset with a palette animation (Emerald's Battle Dome): the
@ per-frame routine blends the floor light palettes into palette 8 of the
@ palette buffer every fourth frame.

    .text
    .code 16
    .align 2

    .global init_battle_dome
    .thumb_func
init_battle_dome:
    push {lr}
    ldr r0, =0x03000F3A         @ secondary counter
    mov r1, #0
    strh r1, [r0]
    ldr r0, =0x03000F3C         @ secondary counter maximum
    mov r1, #0x80
    strh r1, [r0]
    ldr r1, =0x03000F44         @ secondary callback
    ldr r0, =cb_battle_dome
    str r0, [r1]
    pop {r0}
    bx r0
    .pool

    .thumb_func
cb_battle_dome:
    push {lr}
    lsl r0, r0, #16
    lsr r0, r0, #16
    mov r1, #3
    and r1, r0
    cmp r1, #0
    bne 1f
    lsr r0, r0, #2
    bl blend_battle_dome_floor_lights
1:  pop {r0}
    bx r0

    .thumb_func
blend_battle_dome_floor_lights:
    push {lr}
    lsl r0, r0, #16
    ldr r1, =frames_battle_dome
    lsr r0, r0, #16
    mov r2, #3
    and r0, r2
    lsl r0, r0, #2
    add r0, r0, r1
    ldr r0, [r0]
    ldr r1, =0x02037814         @ palette 8 of the palette buffer
    mov r2, #0x10
    bl CpuCopy16
    pop {r0}
    bx r0
    .pool

@ A start-up routine shaped the same way whose per-frame routine calls a
@ routine that calls itself.
    .global init_dome_cycle
    .thumb_func
init_dome_cycle:
    push {lr}
    ldr r0, =0x03000F3A
    mov r1, #0
    strh r1, [r0]
    ldr r0, =0x03000F3C
    mov r1, #0x80
    strh r1, [r0]
    ldr r1, =0x03000F44
    ldr r0, =cb_dome_cycle
    str r0, [r1]
    pop {r0}
    bx r0
    .pool

    .thumb_func
cb_dome_cycle:
    push {lr}
    lsl r0, r0, #16
    lsr r0, r0, #16
    mov r1, #3
    and r1, r0
    cmp r1, #0
    bne 1f
    lsr r0, r0, #2
    bl self_call
1:  pop {r0}
    bx r0

    .thumb_func
self_call:
    push {lr}
    sub r0, #1
    bl self_call
    pop {r0}
    bx r0

    .align 2
frames_battle_dome:
    .word anim_frame, anim_frame, anim_frame, anim_frame

@ A start-up routine that gets the per-frame routine's pointer from a
@ helper; the per-frame routine calls the same helper on its floor-light
@ phase, whose literal then reads as the frame table.
    .global init_dome_helper
    .thumb_func
init_dome_helper:
    push {lr}
    ldr r0, =0x03000F3A
    mov r1, #0
    strh r1, [r0]
    ldr r0, =0x03000F3C
    mov r1, #0x80
    strh r1, [r0]
    mov r0, #0
    bl dome_helper
    ldr r1, =0x03000F44
    str r0, [r1]
    pop {r0}
    bx r0
    .pool

    .thumb_func
dome_helper:
    push {lr}
    lsl r0, r0, #16
    ldr r1, =cb_dome_helper
    mov r0, r1
    pop {r1}
    bx r1
    .pool

    .thumb_func
cb_dome_helper:
    push {lr}
    lsl r0, r0, #16
    lsr r0, r0, #16
    mov r1, #3
    and r1, r0
    cmp r1, #0
    bne 1f
    lsr r0, r0, #2
    bl dome_helper
1:  pop {r0}
    bx r0
