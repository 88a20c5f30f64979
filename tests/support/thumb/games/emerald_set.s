@ SPDX-License-Identifier: GPL-2.0-or-later
@ Emerald's animated tilesets in the forms its compiled code has (the same
@ compiler as Ruby's), at their own tileset numbers: General and Building set
@ 256 as a shifted constant; Underwater and Elite Four 128 and Sootopolis Gym
@ 240 as small constants; the others copy the primary's maximum, Mauville and
@ Pacifidlog the primary counter too. The Ruby animations keep their shapes;
@ the Elite Four floor light runs on t % 64 == 1; Battle Pyramid takes
@ (t / 8) % 3 through __umodsi3 once per copy; Battle Dome writes the palette
@ buffers itself.

    .syntax unified
    .text
    .thumb
    .align 2
    .include "game_macros.inc"

    .equ C1, 0x03000F36
    .equ M1, 0x03000F38
    .equ C2, 0x03000F3A
    .equ M2, 0x03000F3C
    .equ CB1, 0x03000F40
    .equ CB2, 0x03000F44
    .equ PlttBufferUnfaded, 0x02037714
    .equ PlttBufferFaded, 0x02037B14
@ Stands for the battle transition task being found (0: none).
    .equ TransitionTask, 0x03005E00

    startup_shifted em_init_general, C1, M1, CB1, em_general, 0x80, 1
    frame_begin em_general
    when_mask 15, 0, 4, em_q_flower
    when_mask 15, 1, 4, em_q_water
    when_mask 15, 2, 4, em_q_sand
    when_mask 15, 3, 4, em_q_waterfall
    when_mask 15, 4, 4, em_q_land
    frame_end
    queue em_q_flower, em_flower, 0x06003F80, 0x80, 3
    queue em_q_water, em_water, 0x06003600, 0xF0, 7, 0, 0, 2
    queue em_q_sand, em_sand, 0x06003A00, 0xA0, 7, 0, 0, 1
    queue em_q_waterfall, em_waterfall, 0x06003E00, 0xC0, 3
    queue em_q_land, em_land, 0x06003C00, 0xA0, 3, 0, 0, 1

    startup_shifted em_init_building, C1, M1, CB1, em_building, 0x80, 1
    frame_begin em_building
    when_mask 7, 0, 3, em_q_tv
    frame_end
    queue em_q_tv, em_tv, 0x06003E00, 0x80, 1

@ The slot dispatch of the rotating tilesets: s = t & 7 through a shifted
@ mask, then one block per slot passing (t >> 3, slot).
    .macro em_rotation_frame name, shared, extra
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
    .macro em_rotation_queue name, table, dests, size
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


    startup_copied em_init_rustboro, C2, M2, CB2, em_rustboro, C1, M1, 0
    em_rotation_frame em_rustboro, em_q_windy, em_q_rustboro_fountain
    em_rotation_queue em_q_windy, em_windy, em_windy_dests, 0x80
    queue em_q_rustboro_fountain, em_rustboro_fountain, 0x06007800, 0x80, 1

    startup_copied em_init_dewford, C2, M2, CB2, em_dewford, C1, M1, 0
    frame_begin em_dewford
    when_mask 7, 0, 3, em_q_dewford_flag
    frame_end
    queue em_q_dewford_flag, em_dewford_flag, 0x06005540, 0xC0, 3

    startup_copied em_init_slateport, C2, M2, CB2, em_slateport, C1, M1, 0
    frame_begin em_slateport
    when_mask 15, 0, 4, em_q_balloons
    frame_end
    queue em_q_balloons, em_balloons, 0x06005C00, 0x80, 3

    startup_copied em_init_mauville, C2, M2, CB2, em_mauville, C1, M1, 1
    em_rotation_frame em_mauville, em_q_mauville

@ (phase, slot): t' = phase - slot as a halfword; t' <= 11: index
@ __umodsi3(t', 12) in the long tables, else t' & 3 in the short ones; one
@ copy from each of the two tables, to the slot's entry of two destination tables.
    .thumb_func
em_q_mauville:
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
    ldr r4, =em_mauville_long_a
    ldr r5, =em_mauville_long_b
    b 2f
1:  movs r0, #3
    ands r0, r5
    lsls r7, r0, #2
    ldr r4, =em_mauville_short_a
    ldr r5, =em_mauville_short_b
2:  adds r0, r4, r7
    ldr r0, [r0, #0]
    ldr r1, =em_mauville_dests_a
    lsls r2, r6, #2
    adds r1, r1, r2
    ldr r1, [r1, #0]
    movs r2, #0x80
    bl AppendTilesetAnimToBuffer
    adds r0, r5, r7
    ldr r0, [r0, #0]
    ldr r1, =em_mauville_dests_b
    lsls r2, r6, #2
    adds r1, r1, r2
    ldr r1, [r1, #0]
    movs r2, #0x80
    bl AppendTilesetAnimToBuffer
    pop {r4, r5, r6, r7}
    pop {r0}
    bx r0
    .pool


    startup_copied em_init_lavaridge, C2, M2, CB2, em_lavaridge, C1, M1, 0
    frame_begin em_lavaridge
    when_mask 15, 0, 4, em_q_steam
    when_mask 15, 1, 4, em_q_lavaridge_lava
    frame_end
@ Two copies: the step and the step two ahead.
    .thumb_func
em_q_steam:
    push {r4, lr}
    lsls r0, r0, #24
    lsrs r4, r0, #24
    movs r0, #3
    ands r0, r4
    lsls r0, r0, #2
    ldr r1, =em_steam
    adds r0, r0, r1
    ldr r0, [r0, #0]
    ldr r1, =0x06006400
    movs r2, #0x80
    bl AppendTilesetAnimToBuffer
    adds r0, r4, #2
    movs r1, #3
    ands r0, r1
    lsls r0, r0, #2
    ldr r1, =em_steam
    adds r0, r0, r1
    ldr r0, [r0, #0]
    ldr r1, =0x06006480
    movs r2, #0x80
    bl AppendTilesetAnimToBuffer
    pop {r4}
    pop {r0}
    bx r0
    .pool
    queue em_q_lavaridge_lava, em_lava, 0x06005400, 0x80, 3

    startup_copied em_init_ever_grande, C2, M2, CB2, em_ever_grande, C1, M1, 0
    em_rotation_frame em_ever_grande, em_q_ever_flowers
    em_rotation_queue em_q_ever_flowers, em_ever_flowers, em_ever_dests, 0x80

    startup_copied em_init_pacifidlog, C2, M2, CB2, em_pacifidlog, C1, M1, 1
    frame_begin em_pacifidlog
    when_mask 15, 0, 4, em_q_bridges
    when_mask 15, 1, 4, em_q_currents
    frame_end
    queue em_q_bridges, em_bridges, 0x06007A00, 0xF0, 3, 0, 0, 2
    queue em_q_currents, em_currents, 0x06007E00, 0x80, 7, 0, 0, 1

@ 96 tiles: 0xC0 << 4 bytes.
    startup_copied em_init_sootopolis, C2, M2, CB2, em_sootopolis, C1, M1, 0
    frame_begin em_sootopolis
    when_mask 15, 0, 4, em_q_stormy_water
    frame_end
    queue em_q_stormy_water, em_stormy_water, 0x06005E00, 0xC0, 7, 0, 0, 4

    startup_copied em_init_bfo_west, C2, M2, CB2, em_bfo_west, C1, M1, 0
    frame_begin em_bfo_west
    when_mask 7, 0, 3, em_q_west_flag
    frame_end
    queue em_q_west_flag, em_west_flag, 0x06005B40, 0xC0, 3

    startup_copied em_init_bfo_east, C2, M2, CB2, em_bfo_east, C1, M1, 0
    frame_begin em_bfo_east
    when_mask 7, 0, 3, em_q_east_flag
    frame_end
    queue em_q_east_flag, em_east_flag, 0x06005B40, 0xC0, 3

    startup_copied em_init_cave, C2, M2, CB2, em_cave, C1, M1, 0
    frame_begin em_cave
    when_mask 15, 1, 4, em_q_cave_lava
    frame_end
    queue em_q_cave_lava, em_lava, 0x06007400, 0x80, 3

    startup_copied em_init_bike_shop, C2, M2, CB2, em_bike_shop, C1, M1, 0
    frame_begin em_bike_shop
    when_mask 3, 0, 2, em_q_lights
    frame_end
    queue em_q_lights, em_lights, 0x06007E00, 0x90, 1, 0, 0, 1

    startup_small em_init_underwater, C2, M2, CB2, em_underwater, 128
    frame_begin em_underwater
    when_mask 15, 0, 4, em_q_seaweed
    frame_end
    queue em_q_seaweed, em_seaweed, 0x06007E00, 0x80, 3

    startup_small em_init_sootopolis_gym, C2, M2, CB2, em_sootopolis_gym, 240
    frame_begin em_sootopolis_gym
    when_mask 7, 0, 3, em_q_falls
    frame_end
@ Two copies with the same index, (t / 8) % 3.
    .thumb_func
em_q_falls:
    push {r4, lr}
    lsls r0, r0, #24
    lsrs r0, r0, #24
    movs r1, #3
    bl __umodsi3
    lsls r0, r0, #16
    lsrs r4, r0, #14
    ldr r0, =em_falls_side
    adds r0, r0, r4
    ldr r0, [r0, #0]
    ldr r1, =0x06007E00
    movs r2, #0xC0
    lsls r2, r2, #1
    bl AppendTilesetAnimToBuffer
    ldr r0, =em_falls_front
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


    startup_copied em_init_mauville_gym, C2, M2, CB2, em_mauville_gym, C1, M1, 0
    frame_begin em_mauville_gym
    when_mask 1, 0, 1, em_q_gates
    frame_end
    queue em_q_gates, em_gates, 0x06005200, 0x80, 1, 0, 0, 2

@ The floor light on slot 1, in the same frame as the wall lights.
    startup_small em_init_elite_four, C2, M2, CB2, em_elite_four, 128
    frame_begin em_elite_four
    when_mask 63, 1, 6, em_q_floor
    when_mask 7, 1, 3, em_q_wall
    frame_end
    queue em_q_floor, em_floor, 0x06007C00, 0x80, 1
    queue em_q_wall, em_wall, 0x06007F00, 0x20, 3

@ Every fourth frame the floor lights' palette (t / 4) % 4 goes into palette 8
@ of the unfaded buffer (CpuCopy16, here a store loop) and is blended into the
@ faded one (fade amount 0: the same colours); while a battle transition runs
@ the second state takes over with a counter maximum of 32.
    startup_copied em_init_battle_dome, C2, M2, CB2, em_battle_dome, C1, M1, 0
    .thumb_func
em_battle_dome:
    push {lr}
    lsls r0, r0, #16
    lsrs r1, r0, #16
    movs r0, #3
    ands r0, r1
    cmp r0, #0
    bne 1f
    lsrs r0, r1, #2
    bl em_dome_floor_lights
1:  pop {r0}
    bx r0

    .thumb_func
em_dome_floor_lights:
    push {r4, lr}
    lsls r0, r0, #16
    ldr r1, =em_dome_palettes
    movs r2, #0xC0
    lsls r2, r2, #10
    ands r2, r0
    lsrs r0, r2, #14
    adds r0, r0, r1
    ldr r0, [r0, #0]
    ldr r1, =PlttBufferUnfaded + 0x100
    ldr r2, =PlttBufferFaded + 0x100
    movs r3, #0
1:  ldrh r4, [r0, r3]
    strh r4, [r1, r3]
    strh r4, [r2, r3]
    adds r3, #2
    cmp r3, #32
    bne 1b
    ldr r0, =TransitionTask
    ldrb r0, [r0, #0]
    cmp r0, #0
    beq 2f
    ldr r1, =CB2
    ldr r0, =em_battle_dome2
    str r0, [r1, #0]
    ldr r1, =M2
    movs r0, #32
    strh r0, [r1, #0]
2:  pop {r4}
    pop {r0}
    bx r0
    .pool

@ The second state: the palette into the unfaded buffer only.
    .thumb_func
em_battle_dome2:
    push {r4, lr}
    lsls r0, r0, #16
    lsrs r1, r0, #16
    movs r0, #3
    ands r0, r1
    cmp r0, #0
    bne 2f
    lsls r0, r1, #14
    movs r2, #0xC0
    lsls r2, r2, #10
    ands r2, r0
    lsrs r0, r2, #14
    ldr r1, =em_dome_palettes
    adds r0, r0, r1
    ldr r0, [r0, #0]
    ldr r1, =PlttBufferUnfaded + 0x100
    movs r3, #0
1:  ldrh r4, [r0, r3]
    strh r4, [r1, r3]
    adds r3, #2
    cmp r3, #32
    bne 1b
2:  pop {r4}
    pop {r0}
    bx r0
    .pool

@ Torch and statue shadow, each (t / 8) % 3 through __umodsi3.
    startup_copied em_init_battle_pyramid, C2, M2, CB2, em_battle_pyramid, C1, M1, 0
    frame_begin em_battle_pyramid
    movs r0, #7
    ands r0, r4
    cmp r0, #0
    bne 1f
    lsrs r0, r4, #3
    bl em_q_torch
    lsrs r0, r4, #3
    bl em_q_shadow
1:
    frame_end
    queue em_q_torch, em_torch, 0x060052E0, 0x80, 0, 3, 0, 1
    queue em_q_shadow, em_shadow, 0x060050E0, 0x80, 0, 3, 0, 1

@ Start-up routines that copy the maximum and register no callback.
    startup_copied em_init_petalburg, C2, M2, CB2, 0, C1, M1, 0
    startup_copied em_init_fallarbor, C2, M2, CB2, 0, C1, M1, 0

    frames em_flower, 0x00, 0, 1, 0, 2
    frames em_water, 0x04, 0, 1, 2, 3, 4, 5, 6, 7
    frames em_sand, 0x0C, 0, 1, 2, 3, 4, 5, 6, 0
    frames em_waterfall, 0x14, 0, 1, 2, 3
    frames em_land, 0x18, 0, 1, 2, 3
    frames em_tv, 0x1C, 0, 1
    frames em_windy, 0x20, 0, 1, 2, 3, 4, 5, 6, 7
    frames em_rustboro_fountain, 0x28, 0, 1
    frames em_ever_flowers, 0x2A, 0, 1, 2, 3, 4, 5, 6, 7
    frames em_mauville_long_a, 0x32, 0, 0, 1, 2, 3, 3, 3, 3, 3, 3, 2, 1
    frames em_mauville_short_a, 0x32, 0, 0, 4, 4
    frames em_mauville_long_b, 0x37, 0, 0, 1, 2, 3, 3, 3, 3, 3, 3, 2, 1
    frames em_mauville_short_b, 0x37, 0, 0, 4, 4
    frames em_steam, 0x3C, 0, 1, 2, 3
    frames em_lava, 0x40, 0, 1, 2, 3
    frames em_bridges, 0x44, 0, 1, 2, 1
    frames em_currents, 0x47, 0, 1, 2, 3, 4, 5, 6, 7
    frames em_lights, 0x4F, 0, 1
    frames em_seaweed, 0x51, 0, 1, 2, 3
    frames em_falls_side, 0x55, 0, 1, 2
    frames em_falls_front, 0x58, 0, 1, 2
    frames em_gates, 0x5B, 0, 1
    frames em_floor, 0x5D, 0, 1
    frames em_wall, 0x5F, 0, 1, 2, 3
    frames em_dewford_flag, 0x63, 0, 1, 2, 3
    frames em_balloons, 0x67, 0, 1, 2, 3
    frames em_stormy_water, 0x6B, 0, 1, 2, 3, 4, 5, 6, 7
    frames em_west_flag, 0x73, 0, 1, 2, 3
    frames em_east_flag, 0x77, 0, 1, 2, 3
    frames em_torch, 0x7B, 0, 1, 2
    frames em_shadow, 0x7E, 0, 1, 2
@ Four palettes of 16 colours.
    frames em_dome_palettes, 0x80, 0x00, 0x20, 0x40, 0x60

    .macro em_dests name, first
    .align 2
\name:
    .irp i, 0, 1, 2, 3, 4, 5, 6, 7
    .word 0x06000000 + (\first + 4 * \i) * 32
    .endr
    .endm
    em_dests em_windy_dests, 640
    em_dests em_ever_dests, 736
    em_dests em_mauville_dests_a, 608
    em_dests em_mauville_dests_b, 640
