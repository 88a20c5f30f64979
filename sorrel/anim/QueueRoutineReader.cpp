// SPDX-License-Identifier: GPL-2.0-or-later
#include "RoutineConversion.h"

#include "rom/Rom.h"

#include <QSet>
#include <bit>

namespace {

constexpr quint32 PaletteBufferBase = 0x37714; // palette 0 of the game's palette buffer, low 24 bits
constexpr quint32 ConditionHi = 8; // AsmConditions()[8]: BHI

} // namespace

// The state of reading one queue routine: the header being built and the
// flags that say what the next values mean.
struct TRoutineConversion::TQueueReader {
    TQueueReader(TRoutineConversion& conversion, TTilesetAnimData& state, quint8 mask, quint8 slot)
        : conversion(conversion)
        , rom(conversion.rom)
        , state(state)
        , slot(slot)
        , shape(conversion.current)
    {
        h.Speed = quint8(std::bit_width(mask));
        h.SpeedMask = mask;
        h.Slot = slot;
        shape.Phase = slot;
    }

    TRoutineConversion& conversion;
    TRom& rom;
    TTilesetAnimData& state;
    quint8 slot;
    TAnimHeader h;
    TAnimTimingShape shape;
    bool offsetScaleUnread = false; // a frame offset waits for the mask that tells its unit
    quint32 cmp = 0;
    quint32 special = 0;
    QSet<quint32> specialsRead;
    qint32 emitted = 0;
    bool A = true; // collecting the step value
    bool B = false; // collecting the size
    bool C = false; // the next ROM pointer literal is the next header's frame table
    bool D = false; // a header was emitted; later values replace earlier ones

    void Mov(const TASMCommandValue& v)
    {
        if (OperandKind(v, 1) != AsmPart::Immediate)
            return;
        const quint32 n = v.Parts[1].Field;
        // An offset added to a step already scaled to a table index (0x10
        // on index * 4, masked with 0x1C) counts in units of that scale.
        if (offsetScaleUnread && n != 0) {
            shape.FrameOffset >>= std::countr_zero(n);
            offsetScaleUnread = false;
        }
        if ((h.Steps == 0 || D) && A && !B)
            h.Steps = quint16(n);
        else if ((h.TileAmount == 0 || D) && B)
            h.TileAmount = quint16(n);
    }

    // False for a shift by a register: the reading has always ended there
    // (its shift was taken from the operand's text, which is no number).
    bool Lsl(const TASMCommandValue& v)
    {
        if (OperandKind(v, 0) != AsmPart::Immediate)
            return false;
        const quint32 s = v.Parts[0].Field;
        if (h.Steps != 0 && A) {
            h.Steps = quint16(s <= 15 ? h.Steps >> (16 - s) : h.Steps >> ((24 - s) & 31));
        } else if (h.TileAmount != 0 && B) {
            // a size in bytes becomes a number of tiles
            h.TileAmount = quint16(((quint32(h.TileAmount) << s) >> 5) & 0xFFFF);
            B = false;
        }
        return true;
    }

    void ConditionalBranch(const TASMCommandValue& v)
    {
        if (v.Parts[0].Field == ConditionHi && cmp != 0) {
            special = v.Parts[1].Address;
            h.SpecialStep = quint8(cmp);
            h.Flags |= AnimFlag::hasSpezPart;
        }
    }

    // The branch from the end of the first part to the common end: reading
    // goes on with the special part instead. A special part already read
    // would lead to the same branch again and again.
    bool JumpToSpecial(qint32& addr)
    {
        if (!D || special == 0 || specialsRead.contains(special))
            return false;
        specialsRead.insert(special);
        addr = qint32(special);
        h.Flags = AnimFlag::isSpezPart;
        return true;
    }

    void Call()
    {
        if (A) {
            h.Flags |= AnimFlag::isModular; // the call divides the step counter
            A = false;
        } else if (!h.Has(AnimFlag::isPalette)) {
            Emit();
        }
    }

    void Emit()
    {
        if (B) {
            h.TileAmount >>= 5;
            B = false;
        }
        shape.Copy = emitted;
        conversion.Collect(state, h, shape);
        ++emitted;
        D = A = C = true;
    }

    void LoadLiteral(const TASMCommandValue& v)
    {
        if (OperandKind(v, 1) != AsmPart::PcRelative)
            return;
        const quint32 L = v.Parts[1].Literal;
        if (RoutineValue::IsRomPointer(L)) {
            if (h.FramesPtr == 0 || C) {
                h.FramesPtr = L;
                C = false;
            } else if (h.Has(AnimFlag::isRotation) || h.Has(AnimFlag::isSpezPart)) {
                // a table of destinations, one per timer phase
                const quint32 w = rom.ReadWord(qint32((L & 0x7FFFFFF) + 4 * quint32(slot)));
                if (RoutineValue::IsVram(w))
                    VramDestination(w);
            }
        } else if (RoutineValue::IsVram(L)) {
            VramDestination(L);
        } else if (RoutineValue::IsWorkRam(L) && h.StartTile == 0) {
            h.StartTile = quint16((((L & 0xFFFFFF) - PaletteBufferBase) >> 5) & 0xFFFF); // palette number
            StartSize();
            h.Flags |= AnimFlag::isPalette;
        }
    }

    // An ADD or SUB on the step: of a number, the frame is that many steps
    // ahead or behind; of a register (the phase argument) before the step is
    // masked, each phase's frame lags by its phase.
    void StepOffset(const TASMCommandValue& v, qint32 sign)
    {
        for (size_t i = 0; i < v.Parts.size(); ++i)
            if (v.Parts[i].Kind == AsmPart::Immediate) {
                shape.FrameOffset = sign * qint32(v.Parts[i].Field);
                offsetScaleUnread = true;
                return;
            }
        if (sign < 0) {
            shape.Rotation = true;
            shape.RotationSlot = slot;
        }
    }

    void VramDestination(quint32 x)
    {
        if (h.StartTile == 0 || D) {
            h.StartTile = quint16(((x & 0xFFFFFF) >> 5) & 0xFFFF);
            StartSize();
        }
    }

    void StartSize()
    {
        A = false;
        h.TileAmount = 0;
        B = true;
    }
};

qint32 TRoutineConversion::ReadQueueRoutine(quint32 target, quint8 mask, quint8 slot, TTilesetAnimData& state)
{
    TQueueReader r(*this, state, mask, slot);
    r.shape.QueueRoutine = target;
    walker.Walk(qint32(target), [&](const TASMCommandValue& v, qint32& addr) {
        switch (v.Kind) {
        case AsmKind::Invalid:
            return false;
        case AsmKind::Mov:
            r.Mov(v);
            break;
        case AsmKind::Lsl:
            if (!r.Lsl(v))
                return false;
            break;
        case AsmKind::Add:
            if (r.A && r.D && r.C) {
                r.h.Flags |= AnimFlag::isRotation;
                r.h.Slot = 2;
                r.A = false;
                r.StepOffset(v, 1);
            }
            break;
        case AsmKind::Sub:
            if (r.h.Steps == 0 && r.A) {
                r.h.Flags |= AnimFlag::isRotation;
                r.StepOffset(v, -1);
            }
            break;
        case AsmKind::And:
            r.A = false;
            break;
        case AsmKind::Compare:
            if (OperandKind(v, 1) == AsmPart::Immediate)
                r.cmp = v.Parts[1].Field;
            break;
        case AsmKind::CondBranch:
            r.ConditionalBranch(v);
            break;
        case AsmKind::Branch:
            if (r.JumpToSpecial(addr))
                return true;
            break;
        case AsmKind::Bl:
            r.Call();
            break;
        case AsmKind::Ldr:
            r.LoadLiteral(v);
            break;
        default:
            break;
        }
        return !EndsRoutine(v);
    });
    // Four headers with a special part come as two, two: pair each first
    // part with its special part.
    if (r.h.Has(AnimFlag::isSpezPart) && r.emitted == 4 && state.Last >= 2) {
        std::swap(state.Headers[state.Last - 1], state.Headers[state.Last - 2]);
        std::swap(shapes[state.Last - 1], shapes[state.Last - 2]);
    }
    return r.emitted;
}
