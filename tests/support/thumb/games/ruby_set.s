@ SPDX-License-Identifier: GPL-2.0-or-later
@ Ruby's animated tilesets in the forms its compiled code has: General and
@ Building set 256 as a shifted constant; Underwater and Elite Four 128 and
@ Sootopolis Gym 240 as small constants; the others copy the primary's
@ maximum, and Mauville and Pacifidlog the primary counter too. Rustboro,
@ Ever Grande and Mauville pass the phase and the slot to one shared queue
@ routine, which subtracts the slot; Mauville's takes its index from
@ __umodsi3(t', 12) for t' <= 11 and from t' & 3 after, in two tables.

    .syntax unified
    .text
    .thumb
    .align 2
    .include "game_macros.inc"

    .equ C1, 0x030006C2
    .equ M1, 0x030006C4
    .equ C2, 0x030006C6
    .equ M2, 0x030006C8
    .equ CB1, 0x030006CC
    .equ CB2, 0x030006D0

    startup_shifted rs_init_general, C1, M1, CB1, rs_general, 0x80, 1
    frame_begin rs_general
    when_mask 15, 0, 4, rs_q_flower
    when_mask 15, 1, 4, rs_q_water
    when_mask 15, 2, 4, rs_q_sand
    when_mask 15, 3, 4, rs_q_waterfall
    when_mask 15, 4, 4, rs_q_land
    frame_end
    queue rs_q_flower, rs_flower, 0x06003F80, 0x80, 3
    queue rs_q_water, rs_water, 0x06003600, 0xF0, 7, 0, 0, 2
    queue rs_q_sand, rs_sand, 0x06003A00, 0xA0, 7, 0, 0, 1
    queue rs_q_waterfall, rs_waterfall, 0x06003E00, 0xC0, 3
    queue rs_q_land, rs_land, 0x06003C00, 0xA0, 3, 0, 0, 1

    startup_shifted rs_init_building, C1, M1, CB1, rs_building, 0x80, 1
    frame_begin rs_building
    when_mask 7, 0, 3, rs_q_tv
    frame_end
    queue rs_q_tv, rs_tv, 0x06003E00, 0x80, 1

@ The slot dispatch of the rotating tilesets: s = t & 7 through a shifted
@ mask, then one block per slot passing (t >> 3, slot).
    .macro rotation_frame name, shared, extra
    .thumb_func
\name:
    push {r4, r5, r6, lr}
    lsls r5, r0, #16
    movs r0, #0xE0
    lsls r0, r0, #11
    ands r0, r5
    lsrs r6, r0, #16
    .irp i, 0, 1, 2, 3, 4, 5, 6, 7
    cmp r6, #\i
    bne 1f
    lsrs r0, r5, #19
    movs r1, #\i
    bl \shared
    .if \i == 0
    .ifnb \extra
    lsrs r0, r5, #19
    bl \extra
    .endif
    .endif
1:
    .endr
    pop {r4, r5, r6}
    pop {r0}
    bx r0
    .endm

@ (phase, slot): frame table[(phase - slot) & 7] to dests[slot], size bytes;
@ a null frame is skipped.
    .macro rotation_queue name, table, dests, size
    .thumb_func
\name:
    push {r4, lr}
    lsls r0, r0, #16
    lsrs r0, r0, #16
    lsls r1, r1, #24
    lsrs r3, r1, #24
    subs r0, r0, r3
    lsls r0, r0, #16
    movs r1, #0xE0
    lsls r1, r1, #11
    ands r1, r0
    lsrs r1, r1, #14
    ldr r0, =\table
    adds r1, r1, r0
    ldr r2, [r1, #0]
    cmp r2, #0
    beq 1f
    ldr r0, =\dests
    lsls r1, r3, #2
    adds r1, r1, r0
    ldr r1, [r1, #0]
    adds r0, r2, #0
    movs r2, #\size
    bl AppendTilesetAnimToBuffer
1:  pop {r4}
    pop {r0}
    bx r0
    .pool
    .endm

    startup_copied rs_init_rustboro, C2, M2, CB2, rs_rustboro, C1, M1, 0
    rotation_frame rs_rustboro, rs_q_windy, rs_q_rustboro_fountain
    rotation_queue rs_q_windy, rs_windy, rs_windy_dests, 0x80
    queue rs_q_rustboro_fountain, rs_rustboro_fountain, 0x06007800, 0x80, 1

    startup_copied rs_init_ever_grande, C2, M2, CB2, rs_ever_grande, C1, M1, 0
    rotation_frame rs_ever_grande, rs_q_ever_flowers
    rotation_queue rs_q_ever_flowers, rs_ever_flowers, rs_ever_dests, 0x80

    startup_copied rs_init_mauville, C2, M2, CB2, rs_mauville, C1, M1, 1
    rotation_frame rs_mauville, rs_q_mauville

@ (phase, slot): t' = phase - slot as a halfword; t' <= 11: index
@ __umodsi3(t', 12) in the long tables, else t' & 3 in the short ones; one
@ copy from each of the two tables, to the slot's entry of two destination tables.
    .thumb_func
rs_q_mauville:
    push {r4, r5, r6, r7, lr}
    lsls r0, r0, #16
    lsrs r0, r0, #16
    lsls r1, r1, #24
    lsrs r6, r1, #24
    subs r0, r0, r6
    lsls r0, r0, #16
    lsrs r5, r0, #16
    cmp r5, #11
    bhi 1f
    adds r0, r5, #0
    movs r1, #12
    bl __umodsi3
    lsls r0, r0, #16
    lsrs r7, r0, #14
    ldr r4, =rs_mauville_long_a
    ldr r5, =rs_mauville_long_b
    b 2f
1:  movs r0, #3
    ands r0, r5
    lsls r7, r0, #2
    ldr r4, =rs_mauville_short_a
    ldr r5, =rs_mauville_short_b
2:  adds r0, r4, r7
    ldr r0, [r0, #0]
    ldr r1, =rs_mauville_dests_a
    lsls r2, r6, #2
    adds r1, r1, r2
    ldr r1, [r1, #0]
    movs r2, #0x80
    bl AppendTilesetAnimToBuffer
    adds r0, r5, r7
    ldr r0, [r0, #0]
    ldr r1, =rs_mauville_dests_b
    lsls r2, r6, #2
    adds r1, r1, r2
    ldr r1, [r1, #0]
    movs r2, #0x80
    bl AppendTilesetAnimToBuffer
    pop {r4, r5, r6, r7}
    pop {r0}
    bx r0
    .pool

    startup_copied rs_init_lavaridge, C2, M2, CB2, rs_lavaridge, C1, M1, 0
    frame_begin rs_lavaridge
    when_mask 15, 0, 4, rs_q_steam
    when_mask 15, 1, 4, rs_q_lavaridge_lava
    frame_end
@ Two copies: the step and the step two ahead.
    .thumb_func
rs_q_steam:
    push {r4, lr}
    lsls r0, r0, #24
    lsrs r4, r0, #24
    movs r0, #3
    ands r0, r4
    lsls r0, r0, #2
    ldr r1, =rs_steam
    adds r0, r0, r1
    ldr r0, [r0, #0]
    ldr r1, =0x06006400
    movs r2, #0x80
    bl AppendTilesetAnimToBuffer
    adds r0, r4, #2
    movs r1, #3
    ands r0, r1
    lsls r0, r0, #2
    ldr r1, =rs_steam
    adds r0, r0, r1
    ldr r0, [r0, #0]
    ldr r1, =0x06006480
    movs r2, #0x80
    bl AppendTilesetAnimToBuffer
    pop {r4}
    pop {r0}
    bx r0
    .pool
    queue rs_q_lavaridge_lava, rs_lava, 0x06005400, 0x80, 3

    startup_copied rs_init_pacifidlog, C2, M2, CB2, rs_pacifidlog, C1, M1, 1
    frame_begin rs_pacifidlog
    when_mask 15, 0, 4, rs_q_bridges
    when_mask 15, 1, 4, rs_q_currents
    frame_end
    queue rs_q_bridges, rs_bridges, 0x06007A00, 0xF0, 3, 0, 0, 2
    queue rs_q_currents, rs_currents, 0x06007E00, 0x80, 7, 0, 0, 1

    startup_copied rs_init_cave, C2, M2, CB2, rs_cave, C1, M1, 0
    frame_begin rs_cave
    when_mask 15, 1, 4, rs_q_cave_lava
    frame_end
    queue rs_q_cave_lava, rs_lava, 0x06007400, 0x80, 3

    startup_copied rs_init_bike_shop, C2, M2, CB2, rs_bike_shop, C1, M1, 0
    frame_begin rs_bike_shop
    when_mask 3, 0, 2, rs_q_lights
    frame_end
    queue rs_q_lights, rs_lights, 0x06007E00, 0x90, 1, 0, 0, 1

    startup_small rs_init_underwater, C2, M2, CB2, rs_underwater, 128
    frame_begin rs_underwater
    when_mask 15, 0, 4, rs_q_seaweed
    frame_end
    queue rs_q_seaweed, rs_seaweed, 0x06007E00, 0x80, 3

    startup_small rs_init_sootopolis_gym, C2, M2, CB2, rs_sootopolis_gym, 240
    frame_begin rs_sootopolis_gym
    when_mask 7, 0, 3, rs_q_falls
    frame_end
@ Two copies with the same index, (t / 8) % 3.
    .thumb_func
rs_q_falls:
    push {r4, lr}
    lsls r0, r0, #24
    lsrs r0, r0, #24
    movs r1, #3
    bl __umodsi3
    lsls r0, r0, #16
    lsrs r4, r0, #14
    ldr r0, =rs_falls_side
    adds r0, r0, r4
    ldr r0, [r0, #0]
    ldr r1, =0x06007E00
    movs r2, #0xC0
    lsls r2, r2, #1
    bl AppendTilesetAnimToBuffer
    ldr r0, =rs_falls_front
    adds r0, r0, r4
    ldr r0, [r0, #0]
    ldr r1, =0x06007A00
    movs r2, #0xA0
    lsls r2, r2, #2
    bl AppendTilesetAnimToBuffer
    pop {r4}
    pop {r0}
    bx r0
    .pool

    startup_copied rs_init_mauville_gym, C2, M2, CB2, rs_mauville_gym, C1, M1, 0
    frame_begin rs_mauville_gym
    when_mask 1, 0, 1, rs_q_gates
    frame_end
    queue rs_q_gates, rs_gates, 0x06005200, 0x80, 1, 0, 0, 2

    startup_small rs_init_elite_four, C2, M2, CB2, rs_elite_four, 128
    frame_begin rs_elite_four
    when_mask 63, 0, 6, rs_q_floor
    when_mask 7, 1, 3, rs_q_wall
    frame_end
    queue rs_q_floor, rs_floor, 0x06007C00, 0x80, 1
    queue rs_q_wall, rs_wall, 0x06007F00, 0x20, 3

@ A start-up routine that copies the maximum and registers no callback.
    startup_copied rs_init_petalburg, C2, M2, CB2, 0, C1, M1, 0

    frames rs_flower, 0x00, 0, 1, 0, 2
    frames rs_water, 0x04, 0, 1, 2, 3, 4, 5, 6, 7
    frames rs_sand, 0x0C, 0, 1, 2, 3, 4, 5, 6, 0
    frames rs_waterfall, 0x14, 0, 1, 2, 3
    frames rs_land, 0x18, 0, 1, 2, 3
    frames rs_tv, 0x1C, 0, 1
    frames rs_windy, 0x20, 0, 1, 2, 3, 4, 5, 6, 7
    frames rs_rustboro_fountain, 0x28, 0, 1
    frames rs_ever_flowers, 0x2A, 0, 1, 2, 3, 4, 5, 6, 7
    frames rs_mauville_long_a, 0x32, 0, 0, 1, 2, 3, 3, 3, 3, 3, 3, 2, 1
    frames rs_mauville_short_a, 0x32, 0, 0, 4, 4
    frames rs_mauville_long_b, 0x37, 0, 0, 1, 2, 3, 3, 3, 3, 3, 3, 2, 1
    frames rs_mauville_short_b, 0x37, 0, 0, 4, 4
    frames rs_steam, 0x3C, 0, 1, 2, 3
    frames rs_lava, 0x40, 0, 1, 2, 3
    frames rs_bridges, 0x44, 0, 1, 2, 1
    frames rs_currents, 0x47, 0, 1, 2, 3, 4, 5, 6, 7
    frames rs_lights, 0x4F, 0, 1
    frames rs_seaweed, 0x51, 0, 1, 2, 3
    frames rs_falls_side, 0x55, 0, 1, 2
    frames rs_falls_front, 0x58, 0, 1, 2
    frames rs_gates, 0x5B, 0, 1
    frames rs_floor, 0x5D, 0, 1
    frames rs_wall, 0x5F, 0, 1, 2, 3

    .macro dests name, first
    .align 2
\name:
    .irp i, 0, 1, 2, 3, 4, 5, 6, 7
    .word 0x06000000 + (\first + 4 * \i) * 32
    .endr
    .endm
    dests rs_windy_dests, 640
    dests rs_ever_dests, 736
    dests rs_mauville_dests_a, 608
    dests rs_mauville_dests_b, 640
