// SPDX-License-Identifier: GPL-2.0-or-later
#include "RoutineConversion.h"

// Per animation: MOV of the timer mask, AND, compare with the phase, BL to
// the queue routine.
qint32 TRoutineConversion::ReadPerFrameRoutine(TTilesetAnimData& state, qint32 p)
{
    quint8 val = 0, mask = 0, slot = 255;
    bool collecting = true; // flag A: the mask is still being built
    bool afterCall = false;
    bool divided = false; // the timer went through a call with val as its divisor
    qint32 result = 0;
    walker.Walk(p, [&](const TASMCommandValue& v, qint32& addr) {
        switch (v.Kind) {
        case AsmKind::Invalid:
            return false;
        case AsmKind::Mov:
            if (((val == 0 && collecting) || afterCall) && OperandKind(v, 1) == AsmPart::Immediate) {
                val = quint8(v.Parts[1].Field);
                collecting = true;
                afterCall = false;
                divided = false;
            }
            break;
        case AsmKind::Lsl:
            if (val != 0 && collecting && OperandKind(v, 0) == AsmPart::Immediate) {
                const qint32 s = qint32(v.Parts[0].Field);
                val = quint8((quint32(val) >> ((16 - s) & 31)) & 0xFF);
                collecting = false;
            }
            break;
        case AsmKind::And:
            collecting = false;
            divided = false;
            break;
        case AsmKind::Compare:
            if (OperandKind(v, 1) == AsmPart::Immediate) {
                if (!collecting)
                    mask = val;
                slot = quint8(v.Parts[1].Field);
                current.PhaseDivisor = divided ? val : 0;
            }
            break;
        case AsmKind::Bl:
            if (OperandKind(v, 0) == AsmPart::BranchOffset) {
                const qint32 emitted = ReadQueueRoutine(v.Parts[0].Address, mask, slot, state);
                // A call on the timer and a divisor that copies nothing is the
                // division: the phase is a remainder. A queue routine called
                // with a number (the slot a rotation passes) is not.
                if (collecting && val != 0 && emitted == 0)
                    divided = true;
                result += emitted;
                afterCall = true;
            }
            break;
        default:
            break;
        }
        return !EndsRoutine(v);
    });
    current.PhaseDivisor = 0;
    return result;
}
