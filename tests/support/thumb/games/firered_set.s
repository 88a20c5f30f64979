@ SPDX-License-Identifier: GPL-2.0-or-later
@ FireRed's animated tilesets in the forms its compiled code has: General's
@ maximum 640 and Mt Ember's and Celadon Gym's 256 as shifted constants,
@ Celadon City's 120, Silph Co's 160 and Vermilion Gym's 240 as small ones;
@ t % 12 and t % 10 through the compiler's routines, the flower's % 5 too.

    .syntax unified
    .text
    .thumb
    .align 2
    .include "game_macros.inc"

    .equ C1, 0x03000FAE
    .equ M1, 0x03000FB0
    .equ C2, 0x03000FB2
    .equ M2, 0x03000FB4
    .equ CB1, 0x03000FB8
    .equ CB2, 0x03000FBC

    startup_shifted fr_init_general, C1, M1, CB1, fr_general, 0xA0, 2
    frame_begin fr_general
    when_mask 7, 0, 3, fr_q_sand
    when_mask 15, 1, 4, fr_q_water
    when_mask 15, 2, 4, fr_q_flower
    frame_end
    queue fr_q_sand, fr_sand, 0x06003A00, 0x90, 7, 0, 0, 2
    queue fr_q_water, fr_water, 0x06003400, 0xC0, 7, 0, 0, 3
    queue fr_q_flower, fr_flower, 0x06003F80, 0x80, 0, 5

    startup_small fr_init_celadon, C2, M2, CB2, fr_celadon, 120
    frame_begin fr_celadon
    when_mod 12, 0, fr_q_fountain
    frame_end
    queue fr_q_fountain, fr_fountain, 0x06005D00, 0x80, 0, 5, 0, 1

    startup_small fr_init_vermilion_gym, C2, M2, CB2, fr_vermilion_gym, 240
    frame_begin fr_vermilion_gym
    when_mask 1, 0, 1, fr_q_door
    frame_end
    queue fr_q_door, fr_door, 0x06006E00, 0xE0, 1

    startup_shifted fr_init_celadon_gym, C2, M2, CB2, fr_celadon_gym, 0x80, 1
    frame_begin fr_celadon_gym
    when_mask 15, 0, 4, fr_q_gym_flowers
    frame_end
    queue fr_q_gym_flowers, fr_gym_flowers, 0x06005C60, 0x80, 3

    startup_small fr_init_silph, C2, M2, CB2, fr_silph, 160
    frame_begin fr_silph
    when_mod 10, 0, fr_q_silph
    frame_end
    queue fr_q_silph, fr_silph_fountain, 0x06007A00, 0x80, 3, 0, 0, 1

    startup_shifted fr_init_mt_ember, C2, M2, CB2, fr_mt_ember, 0x80, 1
    frame_begin fr_mt_ember
    when_mask 15, 0, 4, fr_q_steam
    frame_end
    queue fr_q_steam, fr_steam, 0x06007000, 0x80, 3, 0, 0, 1

    frames fr_sand, 0x00, 0, 1, 2, 3, 4, 5, 6, 7
    frames fr_water, 0x10, 0, 1, 2, 3, 4, 5, 6, 7
    frames fr_flower, 0x20, 0, 1, 2, 3, 4
    frames fr_fountain, 0x30, 0, 1, 2, 3, 4
    frames fr_door, 0x40, 0, 1
    frames fr_gym_flowers, 0x50, 0, 1, 2, 1
    frames fr_silph_fountain, 0x60, 0, 1, 2, 3
    frames fr_steam, 0x70, 0, 1, 2, 3
