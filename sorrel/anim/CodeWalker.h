// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "rom/GbaAddress.h"

#include "rom/Errors.h"
#include "thumb/ThumbDecoder.h"

#include <unordered_map>
#include <utility>

class TRom;

// An instruction as the decoder read it, and the address after it (the
// decoder's result: 0 or -1 when there is no instruction).
struct TDecodedInstruction {
    qint32 Next = 0;
    TASMCommandValue Value;
};

// Walks the game's THUMB routines instruction by instruction for the readers
// of the conversion. Each instruction is decoded once: one walker serves one
// conversion of an unchanging ROM.
class TCodeWalker {
public:
    explicit TCodeWalker(TRom& rom)
        : decoder(rom)
    {
    }

    // Decodes from start on. step(v, addr) sees each instruction with addr
    // already past it, may move addr, and returns false to stop. A failed
    // decode, a literal word that cannot be read, MaxWalkBytes of code or
    // MaxZeroHalfwords zero halfwords in a row end the walk quietly.
    template <class Step> void Walk(qint32 start, Step&& step);

private:
    // The games' per-frame and queue routines are a few hundred bytes at most
    // (the test routines written like them: 82 bytes for a tileset with five
    // animations, 104 for a queue routine with two special parts), and the
    // start-up routine is searched for 1000 bytes. A walk that has read 1 KiB
    // is in something that is not such a routine: a wrong pointer, filler, data.
    static constexpr qint32 MaxWalkBytes = 1024;
    // Zero-filled space decodes as LSL R0, R0, #0, an instruction that does
    // nothing: a run of it is filler, not code.
    static constexpr qint32 MaxZeroHalfwords = 8;
    // Enough for every instruction a conversion of the games' routines reads.
    static constexpr size_t MaxCachedInstructions = 1 << 15;

    const TDecodedInstruction& Decode(qint32 address, TDecodedInstruction& scratch);

    TThumbDecoder decoder;
    std::unordered_map<qint32, TDecodedInstruction> decoded;
};

// The kind of operand index of v, -1 when v has no such operand.
qint32 OperandKind(const TASMCommandValue& v, size_t index);
// LDR Rd, [PC, #]: a literal load.
bool IsPcRelativeLoad(const TASMCommandValue& v);
// BX, B or POP {..., PC}: the routine returns or leaves here.
bool EndsRoutine(const TASMCommandValue& v);

// What a word the routines load points to.
namespace RoutineValue {
// Anywhere in the game pak's space, mirrors included.
inline bool IsRomPointer(quint32 value)
{
    return GbaAddress::IsGamePakPointer(value);
}
inline bool IsVram(quint32 value)
{
    return (value & 0xFF000000) == 0x06000000;
}
inline bool IsWorkRam(quint32 value)
{
    return (value & 0xFF000000) == 0x02000000;
}
} // namespace RoutineValue

template <class Step> void TCodeWalker::Walk(qint32 start, Step&& step)
{
    // A literal word that cannot be read ends the walk; what the reader
    // collected stays.
    try {
        TDecodedInstruction scratch;
        qint32 walked = 0;
        qint32 zeros = 0;
        for (qint32 addr = start;;) {
            const TDecodedInstruction& d = Decode(addr, scratch);
            if (d.Next <= 0)
                return;
            walked += d.Next - (addr & ~1);
            zeros = d.Value.Halfword == 0 ? zeros + 1 : 0;
            if (walked > MaxWalkBytes || zeros >= MaxZeroHalfwords)
                return;
            addr = d.Next;
            if (!step(d.Value, addr))
                return;
        }
    } catch (const EVarkoError&) {
    } catch (const EInOutError&) {
    }
}
