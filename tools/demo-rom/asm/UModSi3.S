@ SPDX-License-Identifier: GPL-2.0-or-later
/* Unsigned remainder r0 % r1 into r0, in the shape of the compiler's support
   routine: first the divisor is scaled up in steps of four bits, then by single
   bits, then shifted back down while subtracting. Division by zero gives 0. */
#include "../DemoLayout.h"

    .syntax unified
    .thumb
    .text
    .p2align 2
    .thumb_func
__umodsi3:
    cmp r1, #0
    beq DivisionByZero
    movs r3, #1
    cmp r0, r1
    bhs ScaleBy16
    mov pc, lr
ScaleBy16:
    push {r4}
    movs r4, #1
    lsls r4, r4, #28
1:  cmp r1, r4
    bhs 2f
    cmp r1, r0
    bhs 2f
    lsls r1, r1, #4
    lsls r3, r3, #4
    b 1b
2:  movs r4, #1
    lsls r4, r4, #31
3:  cmp r1, r4
    bhs Subtract
    cmp r1, r0
    bhs Subtract
    lsls r1, r1, #1
    lsls r3, r3, #1
    b 3b
Subtract:
    cmp r0, r1
    blo 4f
    subs r0, r0, r1
4:  lsrs r3, r3, #1
    beq 5f
    lsrs r1, r1, #1
    b Subtract
5:  pop {r4}
    bx lr

    .org 0xB6
DivisionByZero:
    movs r0, #0
    bx lr
