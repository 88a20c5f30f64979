@ SPDX-License-Identifier: GPL-2.0-or-later
/* Returns the header of map r1 in map bank r0: gMapGroups[r0][r1]. */
#include "../DemoLayout.h"

    .syntax unified
    .thumb
    .text
    .p2align 2
    .thumb_func
GetMapHeaderByGroupAndId:
    lsls r0, r0, #16
    lsls r1, r1, #16
    ldr r2, LMapGroups
    lsrs r0, r0, #14
    adds r0, r0, r2
    ldr r0, [r0]
    lsrs r1, r1, #14
    adds r1, r1, r0
    ldr r0, [r1]
    bx lr
LMapGroups:
    .word DEMO_MAP_GROUPS
