// SPDX-License-Identifier: GPL-2.0-or-later
#include "CodeWalker.h"

// Several calls of one queue routine, or tilesets that share code, read it
// from the ROM and decode it once. Entries are never removed, so a reference
// stays valid while a nested walk adds others.
const TDecodedInstruction& TCodeWalker::Decode(qint32 address, TDecodedInstruction& scratch)
{
    if (const auto known = decoded.find(address); known != decoded.end())
        return known->second;
    TDecodedInstruction& d = decoded.size() < MaxCachedInstructions ? decoded[address] : scratch;
    d.Next = decoder.DecodeAt(address, d.Value);
    return d;
}

qint32 OperandKind(const TASMCommandValue& v, size_t index)
{
    return index < v.Parts.size() ? v.Parts[index].Kind : -1;
}

bool IsPcRelativeLoad(const TASMCommandValue& v)
{
    return v.Kind == AsmKind::Ldr && OperandKind(v, 1) == AsmPart::PcRelative;
}

bool EndsRoutine(const TASMCommandValue& v)
{
    const bool popWithPc = v.Kind == AsmKind::Pop && v.Parts.size() > 1 && v.Parts[1].Field == 1;
    return v.Command == nullptr || v.Kind == AsmKind::Bx || v.Kind == AsmKind::Branch || popWithPc;
}
