@ SPDX-License-Identifier: GPL-2.0-or-later
/* Indirect calls through a register, as the compiler's support library has them. */
#include "../DemoLayout.h"

    .syntax unified
    .thumb
    .text
    .p2align 2
    .thumb_func
_call_via_r0:
    bx r0
    nop
    .org DEMO_CALL_VIA_R1 - DEMO_CALL_VIA_R0
    .thumb_func
_call_via_r1:
    bx r1
    nop
