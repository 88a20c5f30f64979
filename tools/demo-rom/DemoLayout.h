// SPDX-License-Identifier: GPL-2.0-or-later
/* Where the demo ROM keeps everything: GBA addresses (0x08000000 + file offset).
   Shared by the assembly files (through the C preprocessor) and by the C++ maker,
   so these are plain #defines.

   The game's structures sit where FireRed (BPRE, first revision) keeps them, so
   the shipped settings file finds them the way it finds them in the game. Where
   the demo's own data lies is the demo's choice. */
#pragma once

/* The game's structures. */
#define DEMO_GET_MAP_HEADER 0x08055238 /* returns a map header; literal at +0x14 */
#define DEMO_MAP_GROUPS 0x083526A8 /* table of map banks */
#define DEMO_TILESET_TABLE 0x082D4A94 /* 24-byte tileset headers */
#define DEMO_TILESET_COUNT 68
#define DEMO_DOOR_TABLE 0x0835B5D8
#define DEMO_MAP_NAMES 0x083F1CAC /* one pointer per map name, from section 0x58 */
#define DEMO_FIRST_NAMED_SECTION 0x58
/* The five words of the game's code that point to the door table. */
#define DEMO_DOOR_SITE_1 0x0805B298
#define DEMO_DOOR_SITE_2 0x0805B2CC
#define DEMO_DOOR_SITE_3 0x0805B300
#define DEMO_DOOR_SITE_4 0x0805B340
#define DEMO_DOOR_SITE_5 0x0805B37C

/* Tileset animation code. E is the per-frame routine. */
#define DEMO_ANIM_CORE 0x0806FED8 /* first routine of the block below */
#define DEMO_RESET_ANIM_BUFFER 0x0806FED8 /* E - 0xE4 */
#define DEMO_APPEND_ANIM 0x0806FF04 /* E - 0xB8: queue a copy (src r0, dest r1, size r2) */
#define DEMO_INIT_TILESET_ANIMS 0x0806FF9C
#define DEMO_INIT_SECONDARY_ANIM 0x0806FFB0
#define DEMO_UPDATE_TILESET_ANIMS 0x0806FFBC /* E */
#define DEMO_INIT_PRIMARY_CALLBACK 0x0807002C /* E + 0x70 */
#define DEMO_INIT_SECONDARY_CALLBACK 0x08070068 /* E + 0xAC */
#define DEMO_CALL_VIA_R0 0x081E3BA8
#define DEMO_CALL_VIA_R1 0x081E3BAC
#define DEMO_UMODSI3 0x081E4684
#define DEMO_UDIVSI3 0x081E4600 /* the compiler's unsigned division; the demo's choice of place */

/* The demo's own tileset routines: start-up routines at fixed places, the
   per-frame and queue routines after them. */
#define DEMO_TILESET_ROUTINES 0x080700A4
#define DEMO_INIT_ANIM_PRIMARY 0x080700A4
#define DEMO_INIT_ANIM_SECONDARY 0x080700CC

/* Work RAM and I/O the code uses. */
#define DEMO_RAM_MAP_HEADER 0x02036DFC
#define DEMO_RAM_COUNTER1 0x03000FAE
#define DEMO_RAM_COUNTER1_MAX 0x03000FB0
#define DEMO_RAM_COUNTER2 0x03000FB2
#define DEMO_RAM_COUNTER2_MAX 0x03000FB4
#define DEMO_RAM_CALLBACK1 0x03000FB8
#define DEMO_RAM_CALLBACK2 0x03000FBC
#define DEMO_RAM_QUEUE 0x03000F00 /* 14 entries of 12 bytes */
#define DEMO_RAM_QUEUE_COUNT 0x03000FAC
#define DEMO_QUEUE_CAPACITY 14
#define DEMO_VRAM 0x06000000

/* The animations: first VRAM tile, tiles per frame, steps. The code in
   asm/TilesetRoutines.S copies exactly these; the maker draws their frames. */
#define DEMO_FLOWER_TILE 508
#define DEMO_FLOWER_TILES 4
#define DEMO_FLOWER_STEPS 4
#define DEMO_WATER_TILE 416
#define DEMO_WATER_TILES 16
#define DEMO_WATER_STEPS 8
#define DEMO_SHORE_TILE 464
#define DEMO_SHORE_TILES 8
#define DEMO_SHORE_STEPS 5 /* not a power of two: the code divides */
#define DEMO_FOUNTAIN_TILE 672 /* secondary tilesets start at VRAM tile 640 */
#define DEMO_FOUNTAIN_TILES 8
#define DEMO_FOUNTAIN_STEPS 4
/* Eight flower beds of the secondary tileset that bloom one after another:
   bed i runs on timer % 8 == i and shows step (timer / 8 - i) % 8, the
   rotation some of the games' tilesets use. */
#define DEMO_BLOOM_TILE 688 /* bed i at DEMO_BLOOM_TILE + 4 * i */
#define DEMO_BLOOM_TILES 4
#define DEMO_BLOOM_STEPS 8
#define DEMO_BLOOM_BEDS 8
/* A water jet of the secondary tileset on timer % 12 == 0, step
   (timer / 12) % 5: a phase that is not a power of two. */
#define DEMO_JET_TILE 720
#define DEMO_JET_TILES 4
#define DEMO_JET_STEPS 5
#define DEMO_JET_PHASE 12

/* Frame pointer tables, one per animation, and the frames after them. */
#define DEMO_ANIM_DATA 0x083A0000
#define DEMO_FRAMES_FLOWER 0x083A0000
#define DEMO_FRAMES_WATER 0x083A0020
#define DEMO_FRAMES_SHORE 0x083A0040
#define DEMO_FRAMES_FOUNTAIN 0x083A0060
#define DEMO_FRAMES_BLOOM 0x083A0080
#define DEMO_BLOOM_DESTINATIONS 0x083A00A0 /* VRAM address of each bed */
#define DEMO_FRAMES_JET 0x083A00C0
#define DEMO_FRAME_IMAGES 0x083A0100

/* Everything else the maker places (graphics, maps, doors) goes here on. */
#define DEMO_FREE_DATA 0x083B0000
/* The game's data ends here; free space (0xFF) from here to the end. */
#define DEMO_FREE_SPACE 0x0872C000
#define DEMO_ROM_SIZE 0x01000000
