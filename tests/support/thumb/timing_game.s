@ SPDX-License-Identifier: GPL-2.0-or-later
@ A game's tileset animation timing, written the way the games' own code
@ behaves (the facts on animation timing): the per-frame driver with two
@ counters, their maxima and callbacks; one start-up routine per tileset that
@ sets its side's counter, maximum and callback; and per-frame callbacks that
@ test the phase and pick the frame as each game does, dividing through the
@ compiler's routines where the game does. Tests run it on the GBA machine
@ next to the installed routine and compare the copies of every frame. The
@ compiler's division and modulo routines are those of game_support.s.

    .text
    .code 16
    .align 2

    .set TG_COUNTER1, 0x03001000
    .set TG_COUNTER2, 0x03001002
    .set TG_MAX1, 0x03001010
    .set TG_MAX2, 0x03001012
    .set TG_CALLBACK1, 0x03001020
    .set TG_CALLBACK2, 0x03001024
    .set TG_SEC, 0x06000000 + 512 * 32     @ RS/E secondary tiles
    .set TG_FR_SEC, 0x06000000 + 640 * 32  @ FireRed secondary tiles
    .set TG_FADED_PAL8, 0x02037C14         @ palette 8 of the faded palette buffer

@ The game's per-frame routine: the copy queue is emptied, both counters
@ move, then both callbacks run.
    .global tg_update
    .thumb_func
tg_update:
    push {r4, lr}
    ldr r0, =0x03000F48         @ number of queued copies (game_support.s)
    mov r1, #0
    strb r1, [r0]
    ldr r2, =TG_COUNTER1
    ldr r1, =TG_MAX1
    bl tg_count
    ldr r2, =TG_COUNTER2
    ldr r1, =TG_MAX2
    bl tg_count
    ldr r1, =TG_CALLBACK1
    ldr r1, [r1]
    cmp r1, #0
    beq 1f
    ldr r0, =TG_COUNTER1
    ldrh r0, [r0]
    bl tg_call_r1
1:  ldr r1, =TG_CALLBACK2
    ldr r1, [r1]
    cmp r1, #0
    beq 2f
    ldr r0, =TG_COUNTER2
    ldrh r0, [r0]
    bl tg_call_r1
2:  pop {r4}
    pop {r0}
    bx r0

    .thumb_func
tg_count:
    ldrh r0, [r2]
    add r0, #1
    strh r0, [r2]
    lsl r0, r0, #16
    lsr r0, r0, #16
    ldrh r1, [r1]
    cmp r0, r1
    bcc 1f
    mov r0, #0
    strh r0, [r2]
1:  bx lr

    .thumb_func
tg_call_r1:
    bx r1
    .pool

@ Queues frame r0 of the frame table r1 to destination r2, r3 bytes.
    .thumb_func
tg_queue:
    push {lr}
    lsl r0, r0, #2
    ldr r0, [r1, r0]
    mov r1, r2
    mov r2, r3
    bl AppendTilesetAnimToBuffer
    pop {r0}
    bx r0

@ --- start-up routines: counter 0 (or the primary's), maximum, callback ---

    .macro TG_INIT name, counter, max, callback, maxValue, routine
    .global \name
    .thumb_func
\name:
    ldr r0, =\counter
    mov r1, #0
    strh r1, [r0]
    ldr r0, =\max
    ldr r1, =\maxValue
    strh r1, [r0]
    ldr r0, =\callback
    ldr r1, =\routine
    str r1, [r0]
    bx lr
    .pool
    .endm

@ Mauville and Pacifidlog copy the primary counter and maximum.
    .macro TG_INIT_COPY name, routine
    .global \name
    .thumb_func
\name:
    ldr r0, =TG_COUNTER1
    ldrh r1, [r0]
    ldr r0, =TG_COUNTER2
    strh r1, [r0]
    ldr r0, =TG_MAX1
    ldrh r1, [r0]
    ldr r0, =TG_MAX2
    strh r1, [r0]
    ldr r0, =TG_CALLBACK2
    ldr r1, =\routine
    str r1, [r0]
    bx lr
    .pool
    .endm

@ --- animation shapes; r4 holds the counter inside a callback ---

@ On (t AND mask) = slot: frame ((t >> shift) + offset) AND stepsMask.
    .macro TG_MASKED mask, slot, shift, offset, stepsMask, table, dest, size
    mov r0, #\mask
    and r0, r4
    cmp r0, #\slot
    bne 1f
    lsr r0, r4, #\shift
    .if \offset > 0
    add r0, #\offset
    .endif
    .if \offset < 0
    sub r0, #-\offset
    .endif
    mov r1, #\stepsMask
    and r0, r1
    ldr r1, =\table
    ldr r2, =\dest
    ldr r3, =\size
    bl tg_queue
1:
    .endm

@ On t mod div = slot (the modulo routine): frame ((t / div) + offset) mod steps.
    .macro TG_DIVIDED div, slot, offset, steps, table, dest, size
    mov r0, r4
    mov r1, #\div
    bl __umodsi3
    cmp r0, #\slot
    bne 1f
    mov r0, r4
    mov r1, #\div
    bl __udivsi3
    .if \offset > 0
    add r0, #\offset
    .endif
    mov r1, #\steps
    bl __umodsi3
    ldr r1, =\table
    ldr r2, =\dest
    ldr r3, =\size
    bl tg_queue
1:
    .endm

    .macro TG_CALLBACK name
    .thumb_func
\name:
    push {r4, r5, r6, r7, lr}
    lsl r0, r0, #16
    lsr r4, r0, #16
    .endm

    .macro TG_RETURN
    pop {r4, r5, r6, r7}
    pop {r0}
    bx r0
    .pool
    .endm

@ FireRed General (primary, 640): sand t%8, water t%16==1, flower (t/16)%5.
    TG_INIT tg_init_fr_general, TG_COUNTER1, TG_MAX1, TG_CALLBACK1, 640, tg_cb_fr_general
    TG_CALLBACK tg_cb_fr_general
    TG_MASKED 7, 0, 3, 0, 7, tg_frames8a, 0x06000000 + 464 * 32, 18 * 32
    TG_MASKED 15, 1, 4, 0, 7, tg_frames8b, 0x06000000 + 416 * 32, 48 * 32
    TG_DIVIDED 16, 2, 0, 5, tg_frames8c, 0x06000000 + 508 * 32, 4 * 32
    TG_RETURN

@ FireRed Celadon City (120): t % 12 == 0, (t / 12) % 5.
    TG_INIT tg_init_fr_celadon, TG_COUNTER2, TG_MAX2, TG_CALLBACK2, 120, tg_cb_fr_celadon
    TG_CALLBACK tg_cb_fr_celadon
    TG_DIVIDED 12, 0, 0, 5, tg_frames8a, TG_FR_SEC + 104 * 32, 8 * 32
    TG_RETURN

@ FireRed Silph Co (160): t % 10 == 0, (t / 10) % 4.
    TG_INIT tg_init_fr_silph, TG_COUNTER2, TG_MAX2, TG_CALLBACK2, 160, tg_cb_fr_silph
    TG_CALLBACK tg_cb_fr_silph
    TG_DIVIDED 10, 0, 0, 4, tg_frames8b, TG_FR_SEC + 336 * 32, 8 * 32
    TG_RETURN

@ FireRed Vermilion Gym (240): t % 2 == 0, (t / 2) % 2.
    TG_INIT tg_init_fr_vermilion_gym, TG_COUNTER2, TG_MAX2, TG_CALLBACK2, 240, tg_cb_fr_vermilion_gym
    TG_CALLBACK tg_cb_fr_vermilion_gym
    TG_MASKED 1, 0, 1, 0, 1, tg_frames8c, TG_FR_SEC + 240 * 32, 7 * 32
    TG_RETURN

@ Ruby General (primary, 256): flower (list 0,1,0,2), water, waterfall.
    TG_INIT tg_init_rs_general, TG_COUNTER1, TG_MAX1, TG_CALLBACK1, 256, tg_cb_rs_general
    TG_CALLBACK tg_cb_rs_general
    TG_MASKED 15, 0, 4, 0, 3, tg_frames_0102, 0x06000000 + 508 * 32, 4 * 32
    TG_MASKED 15, 1, 4, 0, 7, tg_frames8b, 0x06000000 + 432 * 32, 30 * 32
    TG_MASKED 15, 3, 4, 0, 3, tg_frames8c, 0x06000000 + 496 * 32, 6 * 32
    TG_RETURN

@ Rustboro (256): windy water in 8 slots, slot i shows ((t/8) - i) % 8;
@ the fountain right after slot 0.
    TG_INIT tg_init_rustboro, TG_COUNTER2, TG_MAX2, TG_CALLBACK2, 256, tg_cb_rustboro
    TG_CALLBACK tg_cb_rustboro
    TG_MASKED 7, 0, 3, 0, 7, tg_frames8a, TG_SEC + 128 * 32, 4 * 32
    TG_MASKED 7, 0, 3, 0, 1, tg_frames8b, TG_SEC + 448 * 32, 4 * 32
    .irp i, 1, 2, 3, 4, 5, 6, 7
    TG_MASKED 7, \i, 3, -\i, 7, tg_frames8a, TG_SEC + (128 + 4 * \i) * 32, 4 * 32
    .endr
    TG_RETURN

@ Lavaridge (256): steam in two copies, the second two frames ahead; lava.
    TG_INIT tg_init_lavaridge, TG_COUNTER2, TG_MAX2, TG_CALLBACK2, 256, tg_cb_lavaridge
    TG_CALLBACK tg_cb_lavaridge
    TG_MASKED 15, 0, 4, 0, 3, tg_frames8a, TG_SEC + 288 * 32, 4 * 32
    TG_MASKED 15, 0, 4, 2, 3, tg_frames8a, TG_SEC + 292 * 32, 4 * 32
    TG_MASKED 15, 1, 4, 0, 3, tg_frames8b, TG_SEC + 160 * 32, 4 * 32
    TG_RETURN

@ Pacifidlog (the primary's counter): log bridges (list 0,1,2,1), currents.
    TG_INIT_COPY tg_init_pacifidlog, tg_cb_pacifidlog
    TG_CALLBACK tg_cb_pacifidlog
    TG_MASKED 15, 0, 4, 0, 3, tg_frames_0121, TG_SEC + 464 * 32, 30 * 32
    TG_MASKED 15, 1, 4, 0, 7, tg_frames8b, TG_SEC + 496 * 32, 8 * 32
    TG_RETURN

@ Mauville (the primary's counter): 8 slots, two copies each; a = (t/8) - i
@ in 16 bits picks the long list while a < 12, else the short one by a % 4.
    TG_INIT_COPY tg_init_mauville, tg_cb_mauville
    TG_CALLBACK tg_cb_mauville
    .irp i, 0, 1, 2, 3, 4, 5, 6, 7
    mov r0, #7
    and r0, r4
    cmp r0, #\i
    bne 1f
    lsr r0, r4, #3
    .if \i > 0
    sub r0, #\i
    .endif
    lsl r0, r0, #16
    lsr r0, r0, #16
    bl tg_mauville_slot
    ldr r0, =0x06000000 + (512 + 96 + 4 * \i) * 32
    ldr r1, =0x06000000 + (512 + 128 + 4 * \i) * 32
    bl tg_mauville_copies
1:
    .endr
    TG_RETURN

@ r0 = a: r5, r6 = the frame index and which lists (long or short).
    .thumb_func
tg_mauville_slot:
    cmp r0, #11
    bhi 1f
    ldr r5, =tg_mauville_long_a
    ldr r6, =tg_mauville_long_b
    b 2f
1:  mov r1, #3
    and r0, r1
    ldr r5, =tg_mauville_short_a
    ldr r6, =tg_mauville_short_b
2:  mov r7, r0
    bx lr
    .pool

@ r0, r1 = destinations A and B; frame r7 of lists r5 and r6.
    .thumb_func
tg_mauville_copies:
    push {r1, lr}
    mov r2, r0
    mov r0, r7
    mov r1, r5
    mov r3, #128
    bl tg_queue
    pop {r2}
    mov r0, r7
    mov r1, r6
    mov r3, #128
    bl tg_queue
    pop {r0}
    bx r0

@ Sootopolis Gym (240): two copies, (t / 8) % 3.
    TG_INIT tg_init_sootopolis_gym, TG_COUNTER2, TG_MAX2, TG_CALLBACK2, 240, tg_cb_sootopolis_gym
    TG_CALLBACK tg_cb_sootopolis_gym
    TG_DIVIDED 8, 0, 0, 3, tg_frames8a, TG_SEC + 496 * 32, 12 * 32
    TG_DIVIDED 8, 0, 0, 3, tg_frames8b, TG_SEC + 464 * 32, 20 * 32
    TG_RETURN

@ Battle Pyramid (256): torch and shadow, (t / 8) % 3.
    TG_INIT tg_init_battle_pyramid, TG_COUNTER2, TG_MAX2, TG_CALLBACK2, 256, tg_cb_battle_pyramid
    TG_CALLBACK tg_cb_battle_pyramid
    TG_DIVIDED 8, 0, 0, 3, tg_frames8a, TG_SEC + 151 * 32, 8 * 32
    TG_DIVIDED 8, 0, 0, 3, tg_frames8b, TG_SEC + 135 * 32, 8 * 32
    TG_RETURN

@ Emerald Elite Four (128): floor light on t % 64 == 1, wall lights.
    TG_INIT tg_init_elite_four, TG_COUNTER2, TG_MAX2, TG_CALLBACK2, 128, tg_cb_elite_four
    TG_CALLBACK tg_cb_elite_four
    TG_MASKED 63, 1, 6, 0, 1, tg_frames8a, TG_SEC + 480 * 32, 4 * 32
    TG_MASKED 7, 1, 3, 0, 3, tg_frames8b, TG_SEC + 504 * 32, 1 * 32
    TG_RETURN

@ Battle Dome (256): palette (t / 4) % 4 into palette 8 of the faded buffer
@ (with no fade the blend is a copy; the battle transition is not modelled).
    TG_INIT tg_init_battle_dome, TG_COUNTER2, TG_MAX2, TG_CALLBACK2, 256, tg_cb_battle_dome
    TG_CALLBACK tg_cb_battle_dome
    mov r0, #3
    and r0, r4
    cmp r0, #0
    bne 1f
    lsr r0, r4, #2
    mov r1, #3
    and r0, r1
    lsl r0, r0, #2
    ldr r1, =tg_palettes
    ldr r0, [r1, r0]
    ldr r1, =TG_FADED_PAL8
    mov r2, #16
    bl CpuCopy16
1:
    TG_RETURN

@ Frame tables: distinct frames, so that a wrong index shows.
    .align 2
    .global tg_frames8a
tg_frames8a:
    .irp k, 0, 1, 2, 3, 4, 5, 6, 7
    .word tg_frame_data + 0x400 * 0 + 0x80 * \k
    .endr
    .global tg_frames8b
tg_frames8b:
    .irp k, 0, 1, 2, 3, 4, 5, 6, 7
    .word tg_frame_data + 0x400 * 1 + 0x80 * \k
    .endr
    .global tg_frames8c
tg_frames8c:
    .irp k, 0, 1, 2, 3, 4, 5, 6, 7
    .word tg_frame_data + 0x400 * 2 + 0x80 * \k
    .endr
    .global tg_frames_0102
tg_frames_0102:
    .word tg_frame_data + 0xC00, tg_frame_data + 0xC80, tg_frame_data + 0xC00, tg_frame_data + 0xD00
    .global tg_frames_0121
tg_frames_0121:
    .word tg_frame_data + 0xC00, tg_frame_data + 0xC80, tg_frame_data + 0xD00, tg_frame_data + 0xC80
    .global tg_mauville_long_a
tg_mauville_long_a:
    .irp k, 0, 0, 1, 2, 3, 3, 3, 3, 3, 3, 2, 1
    .word tg_frame_data + 0x1000 + 0x80 * \k
    .endr
    .global tg_mauville_short_a
tg_mauville_short_a:
    .irp k, 0, 0, 4, 4
    .word tg_frame_data + 0x1000 + 0x80 * \k
    .endr
    .global tg_mauville_long_b
tg_mauville_long_b:
    .irp k, 0, 0, 1, 2, 3, 3, 3, 3, 3, 3, 2, 1
    .word tg_frame_data + 0x1400 + 0x80 * \k
    .endr
    .global tg_mauville_short_b
tg_mauville_short_b:
    .irp k, 0, 0, 4, 4
    .word tg_frame_data + 0x1400 + 0x80 * \k
    .endr
    .global tg_palettes
tg_palettes:
    .irp k, 0, 1, 2, 3
    .word tg_palette_data + 32 * \k
    .endr
    .global tg_palette_data
tg_palette_data:
    .irp k, 1, 2, 3, 4
    .fill 32, 1, 0x10 * \k + 5
    .endr

@ The frames themselves lie outside the code (their bytes are never read).
    .set tg_frame_data, 0x08018000
