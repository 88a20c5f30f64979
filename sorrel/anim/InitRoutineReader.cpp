// SPDX-License-Identifier: GPL-2.0-or-later
#include "RoutineConversion.h"

#include <QPair>
#include <QSet>
#include <array>
#include <map>

// The start-up routine of a tileset: the counter it sets, the per-frame
// routine it registers and, for the palette animation, its frame table.

namespace {

constexpr qint32 InitSearchBytes = 1000;

// R0..R7 of a register operand, -1 for another operand or a high register.
qint32 LowRegister(const TASMCommandValue& v, size_t index)
{
    const qint32 r = index < v.Parts.size() ? v.Parts[index].Register : -1;
    return r >= 0 && r < 8 ? r : -1;
}

} // namespace

// The games keep each counter's maximum in the halfword after the counter, and
// every start-up routine stores both: the maximum is the halfword stored two
// bytes after another one. Registers are followed as far as constants,
// literals and halfwords loaded from known addresses go.
TTilesetCounter TRoutineConversion::ReadCounter(qint32 a)
{
    struct TRegister {
        bool Known = false;
        bool Loaded = false; // Value is the address the halfword came from
        quint32 Value = 0;
    };
    std::array<TRegister, 8> regs {};
    std::map<quint32, TRegister> stores; // halfword stores by address
    const auto constant = [](quint32 value) { return TRegister { true, false, value }; };
    walker.Walk(a, [&](const TASMCommandValue& v, qint32& addr) {
        // Sources are read as they were before the instruction.
        const std::array<TRegister, 8> before = regs;
        const auto source = [&](size_t part) {
            const qint32 n = LowRegister(v, part);
            return n >= 0 ? before[size_t(n)] : TRegister {};
        };
        qint32 dest = -1;
        for (size_t i = 0; i < v.Parts.size(); ++i)
            if (v.Parts[i].Kind == AsmPart::DestRegister && v.Kind != AsmKind::StoreHalf
                && v.Kind != AsmKind::Str && v.Kind != AsmKind::StoreByte && v.Kind != AsmKind::Compare)
                dest = LowRegister(v, i);
        const bool movImmediate = v.Kind == AsmKind::Mov && OperandKind(v, 1) == AsmPart::Immediate;
        if (movImmediate)
            dest = LowRegister(v, 0); // MOV Rn, #: its register field is not marked as the destination
        TRegister result;
        if (movImmediate) {
            result = constant(v.Parts[1].Field);
        } else if (IsPcRelativeLoad(v)) {
            result = constant(v.Parts[1].Literal);
        } else if (v.Kind == AsmKind::Lsl && OperandKind(v, 0) == AsmPart::Immediate) {
            const TRegister from = source(1);
            if (from.Known && !from.Loaded)
                result = constant(from.Value << (v.Parts[0].Field & 31));
        } else if ((v.Kind == AsmKind::LoadHalf || v.Kind == AsmKind::StoreHalf)
            && OperandKind(v, 0) == AsmPart::Immediate) {
            const TRegister base = source(1);
            if (base.Known && !base.Loaded) {
                const quint32 at = base.Value + 2 * v.Parts[0].Field;
                if (v.Kind == AsmKind::LoadHalf)
                    result = { true, true, at };
                else
                    stores[at] = source(2);
            }
        } else if (v.Kind == AsmKind::Bl) {
            for (size_t r = 0; r < 4; ++r)
                regs[r] = {};
        }
        if (dest >= 0)
            regs[size_t(dest)] = result;
        return !(v.Kind == AsmKind::Invalid || EndsRoutine(v) || qint64(addr) >= qint64(a) + InitSearchBytes);
    });
    for (const auto& [at, value] : stores) {
        const auto max = stores.find(at + 2);
        if (max == stores.end() || !max->second.Known)
            continue;
        const quint32 startFrom = value.Known && value.Loaded ? value.Value : 0;
        if (max->second.Loaded)
            return { 0, max->second.Value, startFrom };
        return { max->second.Value & 0xFFFF, 0, startFrom };
    }
    return {};
}

qint32 TRoutineConversion::ReadInitRoutine(TTilesetAnimData& state, qint32 a)
{
    const qint32 p = FindPerFrameRoutine(a);
    return p == 0 ? 0 : ReadPerFrameRoutine(state, p);
}

// The start-up routine stores the per-frame routine's pointer, loaded from a
// literal within its first bytes.
qint32 TRoutineConversion::FindPerFrameRoutine(qint32 a)
{
    qint32 p = 0;
    walker.Walk(a, [&](const TASMCommandValue& v, qint32& addr) {
        if (v.Kind == AsmKind::Invalid)
            return false;
        if (IsPcRelativeLoad(v) && RoutineValue::IsRomPointer(v.Parts[1].Literal)) {
            p = qint32(v.Parts[1].Literal);
            return false;
        }
        return !(qint64(addr) >= qint64(a) + InitSearchBytes || EndsRoutine(v));
    });
    return p;
}

quint32 TRoutineConversion::FindPaletteFrames(qint32 a)
{
    quint32 result = 0;
    quint32 first = 0;
    // A call followed again with nothing learnt since would repeat forever.
    QSet<QPair<quint32, quint32>> followedCalls; // target, first
    walker.Walk(a + 16, [&](const TASMCommandValue& v, qint32& addr) {
        if (v.Kind == AsmKind::Bl) {
            if (OperandKind(v, 0) != AsmPart::BranchOffset)
                return false;
            const quint32 target = v.Parts[0].Address;
            if (followedCalls.contains({ target, first }))
                return false;
            followedCalls.insert({ target, first });
            addr = qint32(target + 4); // past the called routine's first two instructions
        } else if (v.Kind == AsmKind::Ldr) {
            if (OperandKind(v, 1) != AsmPart::PcRelative)
                return false;
            const quint32 L = v.Parts[1].Literal;
            if (!RoutineValue::IsRomPointer(L))
                return false;
            if (first != 0) {
                result = L;
                return false;
            }
            first = L;
            addr = qint32(L + 16);
        } else {
            return false;
        }
        return !EndsRoutine(v);
    });
    return result;
}
