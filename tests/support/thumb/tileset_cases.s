@ SPDX-License-Identifier: GPL-2.0-or-later
@ Routines for the single behaviours of the conversion, each written the way
@ the game's compiler lays such code out.

    .text
    .code 16
    .align 2

@ Start-up routine: resets the secondary counters and stores the per-frame
@ routine's pointer, loaded from the literal pool.
    .macro startup name, callback
    .global \name
    .thumb_func
\name:
    ldr r0, =0x03000F3A
    mov r1, #0
    strh r1, [r0]
    ldr r1, =0x03000F3C
    mov r0, #8
    strh r0, [r1]
    ldr r1, =0x03000F44
    ldr r0, =\callback
    str r0, [r1]
    bx lr
    .pool
    .endm

@ Queue routine for frame = table[timer & mask], copied to dest.
    .macro queue name, mask, frames, dest, size
    .global \name
    .thumb_func
\name:
    push {lr}
    lsl r0, r0, #16
    lsr r0, r0, #16
    mov r1, #\mask
    and r0, r1
    lsl r0, r0, #2
    ldr r1, =\frames
    add r0, r0, r1
    ldr r0, [r0]
    ldr r1, =\dest
    mov r2, #\size
    bl AppendTilesetAnimToBuffer
    pop {r0}
    bx r0
    .pool
    .endm

@ ---- per-frame routines ---------------------------------------------------

@ if (timer % 16 == 2) q_steps7(timer / 16)
    startup init_phase2, cb_phase2
    .thumb_func
cb_phase2:
    push {r4, lr}
    lsl r0, r0, #16
    lsr r4, r0, #16
    lsr r0, r0, #16
    mov r1, #15
    and r0, r1
    cmp r0, #2
    bne 1f
    lsr r0, r4, #4
    bl q_steps7
1:  pop {r4}
    pop {r0}
    bx r0

@ if (timer == 8) ...; the compare comes before any mask. Then
@ if (timer % 16 == 1) ...
    startup init_cmp_first, cb_cmp_first
    .thumb_func
cb_cmp_first:
    push {r4, lr}
    lsl r0, r0, #16
    lsr r4, r0, #16
    cmp r4, #8
    bne 1f
    mov r0, #0
    bl q_size_lsl
1:  mov r0, #0xF
    and r0, r4
    cmp r0, #1
    bne 2f
    lsr r0, r4, #4
    bl q_general_land_edge
2:  pop {r4}
    pop {r0}
    bx r0

@ Phases 3, 0, 1 of timer % 8, on the timer kept in the upper half (the
@ mask is built as 0x70 << 12).
    startup init_sort, cb_sort
    .thumb_func
cb_sort:
    push {r4, lr}
    lsl r4, r0, #16
    mov r0, #0x70
    lsl r0, r0, #12
    and r0, r4
    lsr r0, r0, #16
    cmp r0, #3
    bne 1f
    lsr r0, r4, #19
    bl q_sort_a
1:  mov r0, #0x70
    lsl r0, r0, #12
    and r0, r4
    lsr r0, r0, #16
    cmp r0, #0
    bne 2f
    lsr r0, r4, #19
    bl q_sort_b
2:  mov r0, #0x70
    lsl r0, r0, #12
    and r0, r4
    lsr r0, r0, #16
    cmp r0, #1
    bne 3f
    lsr r0, r4, #19
    bl q_sort_c
3:  pop {r4}
    pop {r0}
    bx r0

@ Only a palette animation.
    startup init_palette_only, cb_palette_only
    .thumb_func
cb_palette_only:
    push {lr}
    lsl r0, r0, #16
    lsr r0, r0, #16
    mov r1, #7
    and r1, r0
    cmp r1, #0
    bne 1f
    lsr r0, r0, #3
    bl q_palette
1:  pop {r0}
    bx r0

@ Two animations with a special part each, at phases 0 and 1 of timer % 8.
    startup init_special, cb_special
    .thumb_func
cb_special:
    push {r4, lr}
    lsl r0, r0, #16
    lsr r4, r0, #16
    mov r0, #7
    and r0, r4
    cmp r0, #1
    bne 1f
    lsr r0, r4, #3
    bl q_special
1:  mov r0, #7
    and r0, r4
    cmp r0, #0
    bne 2f
    lsr r0, r4, #3
    bl q_steam
2:  pop {r4}
    pop {r0}
    bx r0

@ ---- start-up routines that lead nowhere ----------------------------------

@ The pointer literal comes after the first 1000 bytes.
    .global init_far_literal
    .thumb_func
init_far_literal:
    push {lr}
    .rept 510
    mov r0, #1
    .endr
    ldr r0, =cb_phase2
    pop {r0}
    bx r0
    .pool

    .global init_bx_first
    .thumb_func
init_bx_first:
    ldr r0, =0x03000F3A
    bx lr
    ldr r0, =cb_phase2
    .pool

    .global init_b_first
    .thumb_func
init_b_first:
    ldr r0, =0x03000F3A
    b 1f
    ldr r0, =cb_phase2
1:  bx lr
    .pool

    .global init_pop_first
    .thumb_func
init_pop_first:
    push {r4, lr}
    ldr r0, =0x03000F3A
    pop {r4, pc}
    ldr r0, =cb_phase2
    .pool

@ ---- queue routines -------------------------------------------------------

@ i = timer % 8; 4 tiles to tile 508.
    .global q_steps7
    .thumb_func
q_steps7:
    push {lr}
    lsl r0, r0, #16
    lsr r0, r0, #16
    mov r1, #7
    and r0, r1
    lsl r0, r0, #2
    ldr r1, =frames_steps7
    add r0, r0, r1
    ldr r0, [r0]
    ldr r1, =0x06003F80
    mov r2, #0x80
    bl AppendTilesetAnimToBuffer
    pop {r0}
    bx r0
    .pool

@ The size is built as 0x80 << 1.
    .global q_size_lsl
    .thumb_func
q_size_lsl:
    push {lr}
    lsl r0, r0, #16
    lsr r0, r0, #16
    mov r1, #3
    and r0, r1
    lsl r0, r0, #2
    ldr r1, =frames_size_lsl
    add r0, r0, r1
    ldr r0, [r0]
    ldr r1, =0x06002000
    mov r2, #0x80
    lsl r2, r2, #1
    bl AppendTilesetAnimToBuffer
    pop {r0}
    bx r0
    .pool

    queue q_sort_a, 3, frames_sort_a, 0x06004000, 0x80
    queue q_sort_b, 3, frames_sort_b, 0x06004080, 0x40
    queue q_sort_c, 7, frames_sort_c, 0x06004100, 0x20

@ A palette copied into the palette buffer (palette 13).
    .global q_palette
    .thumb_func
q_palette:
    push {lr}
    lsl r0, r0, #16
    lsr r0, r0, #16
    mov r1, #3
    and r0, r1
    lsl r0, r0, #2
    ldr r1, =frames_palette
    add r0, r0, r1
    ldr r0, [r0]
    ldr r1, =0x020378B4
    mov r2, #0x10
    bl CpuCopy16
    pop {r0}
    bx r0
    .pool

@ i = timer % 16; i <= 7 copies two pieces from the first tables, i > 7
@ the same two pieces from the second tables.
    .global q_special
    .thumb_func
q_special:
    push {r4, lr}
    lsl r0, r0, #16
    lsr r0, r0, #16
    mov r1, #0xF
    and r0, r1
    lsl r4, r0, #2
    cmp r0, #7
    bhi .Lspecial_upper
    ldr r0, =frames_special_low_a
    add r0, r4, r0
    ldr r0, [r0]
    ldr r1, =0x06003000
    mov r2, #0x80
    bl AppendTilesetAnimToBuffer
    ldr r0, =frames_special_low_b
    add r0, r4, r0
    ldr r0, [r0]
    ldr r1, =0x06003080
    mov r2, #0x80
    bl AppendTilesetAnimToBuffer
    b .Lspecial_end
.Lspecial_upper:
    ldr r0, =frames_special_high_a
    add r0, r4, r0
    ldr r0, [r0]
    ldr r1, =0x06003000
    mov r2, #0x80
    bl AppendTilesetAnimToBuffer
    ldr r0, =frames_special_high_b
    add r0, r4, r0
    ldr r0, [r0]
    ldr r1, =0x06003080
    mov r2, #0x80
    bl AppendTilesetAnimToBuffer
.Lspecial_end:
    pop {r4}
    pop {r0}
    bx r0
    .pool

@ Like q_special with one piece, but the compiler put the upper part first
@ in the flow: it ends with its own branch to the common end.
    .global q_special_branch_back
    .thumb_func
q_special_branch_back:
    push {r4, lr}
    lsl r0, r0, #16
    lsr r0, r0, #16
    mov r1, #0xF
    and r0, r1
    lsl r4, r0, #2
    cmp r0, #7
    bhi .Lback_upper
    ldr r0, =frames_special_low_a
    add r0, r4, r0
    ldr r0, [r0]
    ldr r1, =0x06003000
    mov r2, #0x80
    bl AppendTilesetAnimToBuffer
    b .Lback_end
.Lback_upper:
    ldr r0, =frames_special_high_a
    add r0, r4, r0
    ldr r0, [r0]
    ldr r1, =0x06003000
    mov r2, #0x80
    bl AppendTilesetAnimToBuffer
    b .Lback_end
.Lback_end:
    pop {r4}
    pop {r0}
    bx r0
    .pool

@ u8 timer: frame timer % 4 to tile 656, then frame (timer + 2) % 4 to tile 660.
    .global q_steam
    .thumb_func
q_steam:
    push {r4, lr}
    lsl r0, r0, #24
    lsr r4, r0, #24
    mov r0, #3
    and r0, r4
    lsl r0, r0, #2
    ldr r1, =frames_steam
    add r0, r0, r1
    ldr r0, [r0]
    ldr r1, =0x06005200
    mov r2, #0x80
    bl AppendTilesetAnimToBuffer
    add r4, #2
    mov r0, #3
    and r4, r0
    lsl r4, r4, #2
    ldr r0, =frames_steam
    add r4, r4, r0
    ldr r0, [r4]
    ldr r1, =0x06005280
    mov r2, #0x80
    bl AppendTilesetAnimToBuffer
    pop {r4}
    pop {r0}
    bx r0
    .pool

@ (timer_div, timer_mod): frame timer_div % 8 to tile 256, then frame
@ (timer_div + 4) % 8 to the destination chosen by timer_mod.
    .macro rotating_queue name, dests
    .global \name
    .thumb_func
\name:
    push {r4, r5, lr}
    lsl r1, r1, #24
    lsr r5, r1, #24
    lsl r0, r0, #16
    lsr r0, r0, #16
    mov r1, #7
    and r0, r1
    lsl r4, r0, #2
    ldr r0, =frames_flowers
    add r0, r4, r0
    ldr r0, [r0]
    ldr r1, =0x06002000
    mov r2, #0x80
    bl AppendTilesetAnimToBuffer
    add r4, #0x10
    mov r0, #0x1C
    and r4, r0
    ldr r0, =frames_flowers
    add r0, r4, r0
    ldr r0, [r0]
    ldr r1, =\dests
    lsl r5, r5, #2
    add r1, r1, r5
    ldr r1, [r1]
    mov r2, #0x80
    bl AppendTilesetAnimToBuffer
    pop {r4, r5}
    pop {r0}
    bx r0
    .pool
    .endm

    rotating_queue q_flowers, flower_destinations
@ The destination table's pointer leads past the end of the ROM.
    rotating_queue q_flowers_bad_table, 0x08FFFFF0

@ After one copy the compiler shifts by a register.
    .global q_shift_by_register
    .thumb_func
q_shift_by_register:
    push {lr}
    lsl r0, r0, #16
    lsr r0, r0, #16
    mov r1, #3
    and r0, r1
    lsl r0, r0, #2
    ldr r1, =frames_sort_a
    add r0, r0, r1
    ldr r0, [r0]
    ldr r1, =0x06004000
    mov r2, #0x80
    bl AppendTilesetAnimToBuffer
    mov r1, #2
    lsl r0, r1
    ldr r1, =frames_sort_b
    ldr r0, [r1]
    ldr r1, =0x06004080
    mov r2, #0x80
    bl AppendTilesetAnimToBuffer
    pop {r0}
    bx r0
    .pool

@ ---- tables ---------------------------------------------------------------

    .align 2
    .macro table name, count
\name:
    .rept \count
    .word anim_frame
    .endr
    .endm

    table frames_steps7, 8
    table frames_size_lsl, 4
    table frames_sort_a, 4
    table frames_sort_b, 4
    table frames_sort_c, 8
    table frames_palette, 4
    table frames_special_low_a, 16
    table frames_special_low_b, 16
    table frames_special_high_a, 16
    table frames_special_high_b, 16
    table frames_steam, 4
    table frames_flowers, 8
flower_destinations:            @ by timer_mod: tiles 260, 264, 268, then a palette buffer address
    .word 0x06002080, 0x06002100, 0x06002180, 0x02037714
