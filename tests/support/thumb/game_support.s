@ SPDX-License-Identifier: GPL-2.0-or-later
@ The game's shared routines that the tileset animation code calls: the
@ tile-animation queue and the compiler's unsigned modulo and division. The conversion
@ never reads into them; they are here so that every bl has a real target.

    .text
    .code 16
    .align 2

@ Queues a copy of r2 bytes from r0 to r1 for the next vertical blank.
    .global AppendTilesetAnimToBuffer
    .thumb_func
AppendTilesetAnimToBuffer:
    push {r4, r5, lr}
    ldr r4, =0x03000F48         @ number of queued copies
    ldrb r3, [r4]
    cmp r3, #0x13
    bhi .LqueueFull
    lsl r5, r3, #1
    add r5, r5, r3
    lsl r5, r5, #2
    ldr r3, =0x03000F50         @ the queue: source, destination, size
    add r5, r5, r3
    str r0, [r5]
    str r1, [r5, #4]
    strh r2, [r5, #8]
    ldrb r3, [r4]
    add r3, #1
    strb r3, [r4]
.LqueueFull:
    pop {r4, r5}
    pop {r0}
    bx r0
    .pool

@ r0 = r0 mod r1 (unsigned), by shifting and subtracting.
    .global __umodsi3
    .thumb_func
__umodsi3:
    cmp r1, #0
    beq .LmodDone
    mov r3, #1
    cmp r0, r1
    bcs .LmodAlign
    mov pc, lr
.LmodAlign:
    push {r4}
    mov r4, #1
    lsl r4, r4, #28
.LmodShift:
    cmp r1, r4
    bcs .LmodSubtract
    cmp r1, r0
    bcs .LmodSubtract
    lsl r1, r1, #1
    lsl r3, r3, #1
    b .LmodShift
.LmodSubtract:
    cmp r0, r1
    bcc .LmodNext
    sub r0, r0, r1
.LmodNext:
    lsr r1, r1, #1
    lsr r3, r3, #1
    bne .LmodSubtract
    pop {r4}
.LmodDone:
    mov pc, lr

@ r0 = r0 / r1 (unsigned), by shifting and subtracting.
    .global __udivsi3
    .thumb_func
__udivsi3:
    mov r2, r0
    mov r0, #0
    cmp r1, #0
    beq .LdivDone
    mov r3, #1
.LdivShift:
    cmp r1, r2
    bcs .LdivSubtract
    lsl r1, r1, #1
    lsl r3, r3, #1
    cmp r1, #0
    bne .LdivShift
.LdivSubtract:
    cmp r2, r1
    bcc .LdivNext
    sub r2, r2, r1
    orr r0, r3
.LdivNext:
    lsr r1, r1, #1
    lsr r3, r3, #1
    bne .LdivSubtract
.LdivDone:
    bx lr

@ Copies r2 halfwords from r0 to r1 (the palette animations' copy).
    .global CpuCopy16
    .thumb_func
CpuCopy16:
    swi #0x0B
    bx lr

@ A frame image that the frame tables point to; its content does not matter.
    .align 2
    .global anim_frame
anim_frame:
    .fill 128, 1, 0x11
