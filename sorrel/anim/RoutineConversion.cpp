#include "RoutineConversion.h"

#include "GameType.h"
#include "TilesetHeader.h"

#include "config/Configuration.h"
#include "rom/Errors.h"
#include "rom/Rom.h"

#include <QPair>
#include <QSet>
#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <map>
#include <numeric>
#include <stdexcept>

namespace {

constexpr qint32 InitSearchBytes = 1000;
// The games' per-frame and queue routines are a few hundred bytes at most
// (the test routines written like them: 82 bytes for a tileset with five
// animations, 104 for a queue routine with two special parts), and the
// start-up routine is searched for 1000 bytes. A walk that has read 1 KiB
// is in something that is not such a routine: a wrong pointer, filler, data.
constexpr qint32 MaxWalkBytes = 1024;
// Zero-filled space decodes as LSL R0, R0, #0, an instruction that does
// nothing: a run of it is filler, not code.
constexpr qint32 MaxZeroHalfwords = 8;
// Enough for every instruction a conversion of the games' routines reads.
constexpr size_t MaxCachedInstructions = 1 << 15;
constexpr qint32 PaletteTileset = 61;
constexpr qint32 CapacityStep = 10;
constexpr quint32 PaletteBufferBase = 0x37714; // palette 0 of the game's palette buffer, low 24 bits

// An operand text that is not a number.
class EOperandText : public std::runtime_error {
public:
    explicit EOperandText(const QString& text)
        : std::runtime_error("not a number: " + text.toStdString())
    {
    }
};

bool IsRomPointer(quint32 value)
{
    return (value & 0xF8000000) == 0x08000000;
}
bool IsVram(quint32 value)
{
    return (value & 0xFF000000) == 0x06000000;
}
bool IsWorkRam(quint32 value)
{
    return (value & 0xFF000000) == 0x02000000;
}

qint32 PartKind(const TASMCommandValue& v, size_t index)
{
    return index < v.Parts.size() ? v.Parts[index].Kind : -1;
}

const QString& PartValue(const TASMCommandValue& v, size_t index)
{
    if (index >= v.Parts.size())
        throw EOperandText(QStringLiteral("(missing operand)"));
    return v.Parts[index].Value;
}

// Decimal, or hexadecimal after "$".
quint32 TextNumber(const QString& text)
{
    bool ok = false;
    const qint64 n
        = text.startsWith(QLatin1Char('$')) ? text.mid(1).toLongLong(&ok, 16) : text.toLongLong(&ok, 10);
    if (!ok)
        throw EOperandText(text);
    return quint32(n);
}

quint32 PartNumber(const TASMCommandValue& v, size_t index)
{
    return TextNumber(PartValue(v, index));
}

// The literal of a PC-relative load: the text after "=" of "$address=$literal".
quint32 PartLiteral(const TASMCommandValue& v, size_t index)
{
    const QString& text = PartValue(v, index);
    const qsizetype at = text.indexOf(QLatin1Char('='));
    if (at < 0)
        throw EOperandText(text);
    return TextNumber(text.mid(at + 1));
}

bool IsPcRelativeLoad(const TASMCommandValue& v)
{
    return v.Kind == AsmKind::Ldr && PartKind(v, 1) == AsmPart::PcRelative;
}

// BX, B or POP {..., PC}: the routine returns or leaves here.
bool EndsRoutine(const TASMCommandValue& v)
{
    const bool popWithPc
        = v.Kind == AsmKind::Pop && v.Parts.size() > 1 && v.Parts[1].Value == QLatin1String("1");
    return v.Command == nullptr || v.Kind == AsmKind::Bx || v.Kind == AsmKind::Branch || popWithPc;
}

// A literal word that cannot be read or an operand text that is no number
// ends the reading loop it happens in; what was collected stays.
template <class Loop> void ReadQuietly(Loop&& loop)
{
    try {
        loop();
    } catch (const EOperandText&) {
    } catch (const EVarkoError&) {
    } catch (const EInOutError&) {
    }
}

// Decodes from start on. step(v, addr) sees each instruction with addr already
// past it, may move addr, and returns false to stop. A failed decode, an
// error while reading, MaxWalkBytes of code or MaxZeroHalfwords zero
// halfwords in a row end the walk quietly.
template <class Decode, class Step> void WalkCode(Decode&& decode, qint32 start, Step&& step)
{
    ReadQuietly([&] {
        TDecodedInstruction scratch;
        qint32 walked = 0;
        qint32 zeros = 0;
        for (qint32 addr = start;;) {
            const TDecodedInstruction& d = decode(addr, scratch);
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
    });
}

} // namespace

void AppendConvertedHeader(TTilesetAnimData& state, const TAnimHeader& h)
{
    ++state.Last;
    if (state.Last >= state.Capacity)
        state.Capacity += CapacityStep;
    if (state.Headers.size() < state.Capacity)
        state.Headers.resize(state.Capacity);
    state.Headers[state.Last] = h;
}

// Several calls of one queue routine, or tilesets that share code, read it
// from the ROM and decode it once. Entries are never removed, so a reference
// stays valid while a nested walk adds others.
const TDecodedInstruction& TRoutineConversion::Decode(qint32 address, TDecodedInstruction& scratch)
{
    if (const auto known = decoded.find(address); known != decoded.end())
        return known->second;
    TDecodedInstruction& d = decoded.size() < MaxCachedInstructions ? decoded[address] : scratch;
    d.Next = decoder.DecodeAt(address, d.Value);
    return d;
}

template <class Step> void TRoutineConversion::Walk(qint32 start, Step&& step)
{
    WalkCode(
        [this](qint32 address, TDecodedInstruction& scratch) -> const TDecodedInstruction& {
            return Decode(address, scratch);
        },
        start, std::forward<Step>(step));
}

TRoutineConversion::TRoutineConversion(TRom& rom, const TConfiguration& config)
    : rom(rom)
    , config(config)
    , decoder(rom)
{
}

void TRoutineConversion::ConvertTilesetRoutines(TTilesetAnimData& state, QList<qint32>& tilesetCounts)
{
    // AnzTilesets comes from the settings file: the table it names must lie
    // in the file before a count is kept for each of its tilesets.
    if (config.AnzTilesets >= 0)
        rom.CheckReadEnd(qint64(config.FirstTilesetHeader)
            + qint64(TTilesetHeader::Size) * (qint64(config.AnzTilesets) + 1));
    state.Headers = TAnimHeaderArray(CapacityStep);
    state.Capacity = CapacityStep;
    state.Last = -1;
    shapes.clear();
    tilesetCounts = QList<qint32>(config.TilesetCount(), 0);
    counters = QList<TTilesetCounter>(tilesetCounts.size());
    for (qint32 t = 0; t < config.TilesetCount(); ++t) {
        state.Tileset.Number = t;
        state.Tileset.Header = ReadTilesetHeader(rom, config.TilesetHeaderAt(t));
        // The table's tileset 61 only: a header added outside the table may get that number too.
        const bool inTable = t < config.TilesetCount() - qint32(config.AddedTilesetHeaders.size());
        if (t == PaletteTileset && inTable && rom.RomType != GameFireRedLeafGreen) {
            current = {};
            current.Tileset = t;
            current.Animation = 0;
            current.Secondary = state.Tileset.Header.Secondary != 0;
            Collect(state, PaletteAnimHeader(FindPaletteFrames(state.Tileset.Header.Field20)), current);
            tilesetCounts[t] = 1;
        } else {
            tilesetCounts[t] = ConvertTileset(state);
        }
        // The installation writes every header into the ROM: more than the
        // file can hold need not be collected.
        const qint64 headerBytes = (qint64(state.Last) + 1) * TAnimHeader::Size;
        if (headerBytes > rom.FileLength)
            throw EDataError(
                QStringLiteral("The %1 animations converted up to tileset %2 do not fit into the ROM.")
                    .arg(state.Last + 1)
                    .arg(t));
    }
}

TAnimHeader TRoutineConversion::PaletteAnimHeader(quint32 framesPtr)
{
    TAnimHeader h;
    h.FramesPtr = framesPtr;
    h.Speed = 2;
    h.SpecialStep = 0;
    h.SpeedMask = 3;
    h.Slot = 0;
    h.StartTile = 8; // palette 8
    h.Steps = 3;
    h.TileAmount = 1;
    h.Flags = AnimFlag::isPalette;
    h.AnimAmount = 1;
    return h;
}

qint32 TRoutineConversion::ConvertTileset(TTilesetAnimData& state)
{
    const qint32 a = AnimOffsetOf(state.Tileset.Header, rom.RomType);
    if (a == 0)
        return 0;
    const qint32 t = state.Tileset.Number;
    current = {};
    current.Tileset = t;
    current.Secondary = state.Tileset.Header.Secondary != 0;
    current.Counter = ReadCounter(a);
    if (t >= 0 && t < counters.size())
        counters[t] = current.Counter;
    const qint32 c = ReadInitRoutine(state, a);
    if (c <= 0)
        return c;
    // Every header of the table carries the count in its 8-bit AnimAmount.
    constexpr qint32 MaxAnimAmount = std::numeric_limits<decltype(TAnimHeader::AnimAmount)>::max();
    if (c > MaxAnimAmount)
        throw EDataError(
            QStringLiteral("Tileset %1 would get %2 animations. A tileset can have at most %3 animations.")
                .arg(state.Tileset.Number)
                .arg(c)
                .arg(MaxAnimAmount));
    for (qint32 i = state.Last - c + 1; i <= state.Last; ++i)
        state.Headers[i].AnimAmount = quint8(c);
    SortTileset(state, state.Last - c + 1, c);
    return c;
}

// Headers sharing a timer mask must stand in ascending slot order; their
// shapes move with them and learn their place in the table.
void TRoutineConversion::SortTileset(TTilesetAnimData& state, qint32 first, qint32 count)
{
    shapes.resize(state.Last + 1);
    std::vector<qint32> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), first);
    std::stable_sort(order.begin(), order.end(),
        [&](qint32 x, qint32 y) { return state.Headers[x].Slot < state.Headers[y].Slot; });
    TAnimHeaderArray headers;
    QList<TAnimTimingShape> sortedShapes;
    for (const qint32 i : order) {
        headers << state.Headers[i];
        sortedShapes << shapes[i];
    }
    for (qint32 k = 0; k < count; ++k) {
        state.Headers[first + k] = headers[k];
        shapes[first + k] = sortedShapes[k];
        shapes[first + k].Animation = k;
    }
}

void TRoutineConversion::Collect(TTilesetAnimData& state, const TAnimHeader& h, TAnimTimingShape shape)
{
    AppendConvertedHeader(state, h);
    shapes.resize(state.Last + 1);
    shapes[state.Last] = shape;
}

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
    const auto number = [](const TASMCommandValue& v, size_t part) {
        const QString& text = PartValue(v, part);
        const qint32 n = text.startsWith(QLatin1Char('R')) ? text.mid(1).toInt() : -1;
        return n >= 0 && n < 8 ? n : -1;
    };
    const auto constant = [](quint32 value) { return TRegister { true, false, value }; };
    Walk(a, [&](const TASMCommandValue& v, qint32& addr) {
        // Sources are read as they were before the instruction.
        const std::array<TRegister, 8> before = regs;
        const auto source = [&](size_t part) {
            const qint32 n = number(v, part);
            return n >= 0 ? before[size_t(n)] : TRegister {};
        };
        qint32 dest = -1;
        for (size_t i = 0; i < v.Parts.size(); ++i)
            if (v.Parts[i].Kind == AsmPart::DestRegister && v.Kind != AsmKind::StoreHalf
                && v.Kind != AsmKind::Str && v.Kind != AsmKind::StoreByte && v.Kind != AsmKind::Compare)
                dest = number(v, i);
        const bool movImmediate = v.Kind == AsmKind::Mov && PartKind(v, 1) == AsmPart::Immediate;
        if (movImmediate)
            dest = number(v, 0); // MOV Rn, #: its register field is not marked as the destination
        TRegister result;
        if (movImmediate) {
            result = constant(PartNumber(v, 1));
        } else if (IsPcRelativeLoad(v)) {
            result = constant(PartLiteral(v, 1));
        } else if (v.Kind == AsmKind::Lsl && PartKind(v, 0) == AsmPart::Immediate) {
            const TRegister from = source(1);
            if (from.Known && !from.Loaded)
                result = constant(from.Value << (PartNumber(v, 0) & 31));
        } else if ((v.Kind == AsmKind::LoadHalf || v.Kind == AsmKind::StoreHalf)
            && PartKind(v, 0) == AsmPart::Immediate) {
            const TRegister base = source(1);
            if (base.Known && !base.Loaded) {
                const quint32 at = base.Value + 2 * PartNumber(v, 0);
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
    Walk(a, [&](const TASMCommandValue& v, qint32& addr) {
        if (v.Kind == AsmKind::Invalid)
            return false;
        if (IsPcRelativeLoad(v) && IsRomPointer(PartLiteral(v, 1))) {
            p = qint32(PartLiteral(v, 1));
            return false;
        }
        return !(qint64(addr) >= qint64(a) + InitSearchBytes || EndsRoutine(v));
    });
    return p;
}

// Per animation: MOV of the timer mask, AND, compare with the phase, BL to
// the queue routine.
qint32 TRoutineConversion::ReadPerFrameRoutine(TTilesetAnimData& state, qint32 p)
{
    quint8 val = 0, mask = 0, slot = 255;
    bool collecting = true; // flag A: the mask is still being built
    bool afterCall = false;
    bool divided = false; // the timer went through a call with val as its divisor
    qint32 result = 0;
    Walk(p, [&](const TASMCommandValue& v, qint32& addr) {
        switch (v.Kind) {
        case AsmKind::Invalid:
            return false;
        case AsmKind::Mov:
            if (((val == 0 && collecting) || afterCall) && PartKind(v, 1) == AsmPart::Immediate) {
                val = quint8(PartNumber(v, 1));
                collecting = true;
                afterCall = false;
                divided = false;
            }
            break;
        case AsmKind::Lsl:
            if (val != 0 && collecting && PartKind(v, 0) == AsmPart::Immediate) {
                const qint32 s = qint32(PartNumber(v, 0));
                val = quint8((quint32(val) >> ((16 - s) & 31)) & 0xFF);
                collecting = false;
            }
            break;
        case AsmKind::And:
            collecting = false;
            divided = false;
            break;
        case AsmKind::Compare:
            if (PartKind(v, 1) == AsmPart::Immediate) {
                if (!collecting)
                    mask = val;
                slot = quint8(PartNumber(v, 1));
                current.PhaseDivisor = divided ? val : 0;
            }
            break;
        case AsmKind::Bl:
            if (PartKind(v, 0) == AsmPart::BranchOffset) {
                const qint32 emitted = ReadQueueRoutine(PartNumber(v, 0), mask, slot, state);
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
        if (PartKind(v, 1) != AsmPart::Immediate)
            return;
        const quint32 n = PartNumber(v, 1);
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

    void Lsl(const TASMCommandValue& v)
    {
        const quint32 s = PartNumber(v, 0);
        const bool immediate = PartKind(v, 0) == AsmPart::Immediate;
        if (h.Steps != 0 && A) {
            if (immediate)
                h.Steps = quint16(s <= 15 ? h.Steps >> (16 - s) : h.Steps >> ((24 - s) & 31));
        } else if (h.TileAmount != 0 && B && immediate) {
            // a size in bytes becomes a number of tiles
            h.TileAmount = quint16(((quint32(h.TileAmount) << s) >> 5) & 0xFFFF);
            B = false;
        }
    }

    void ConditionalBranch(const TASMCommandValue& v)
    {
        if (PartValue(v, 0) == QLatin1String("HI") && cmp != 0) {
            special = PartNumber(v, 1);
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
        if (PartKind(v, 1) != AsmPart::PcRelative)
            return;
        const quint32 L = PartLiteral(v, 1);
        if (IsRomPointer(L)) {
            if (h.FramesPtr == 0 || C) {
                h.FramesPtr = L;
                C = false;
            } else if (h.Has(AnimFlag::isRotation) || h.Has(AnimFlag::isSpezPart)) {
                // a table of destinations, one per timer phase
                const quint32 w = rom.ReadWord(qint32((L & 0x7FFFFFF) + 4 * quint32(slot)));
                if (IsVram(w))
                    VramDestination(w);
            }
        } else if (IsVram(L)) {
            VramDestination(L);
        } else if (IsWorkRam(L) && h.StartTile == 0) {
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
                shape.FrameOffset = sign * qint32(PartNumber(v, i));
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
    Walk(qint32(target), [&](const TASMCommandValue& v, qint32& addr) {
        switch (v.Kind) {
        case AsmKind::Invalid:
            return false;
        case AsmKind::Mov:
            r.Mov(v);
            break;
        case AsmKind::Lsl:
            r.Lsl(v);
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
            if (PartKind(v, 1) == AsmPart::Immediate)
                r.cmp = PartNumber(v, 1);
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

quint32 TRoutineConversion::FindPaletteFrames(qint32 a)
{
    quint32 result = 0;
    quint32 first = 0;
    // A call followed again with nothing learnt since would repeat forever.
    QSet<QPair<quint32, quint32>> followedCalls; // target, first
    Walk(a + 16, [&](const TASMCommandValue& v, qint32& addr) {
        if (v.Kind == AsmKind::Bl) {
            if (PartKind(v, 0) != AsmPart::BranchOffset)
                return false;
            const quint32 target = PartNumber(v, 0);
            if (followedCalls.contains({ target, first }))
                return false;
            followedCalls.insert({ target, first });
            addr = qint32(target + 4); // past the called routine's first two instructions
        } else if (v.Kind == AsmKind::Ldr) {
            if (PartKind(v, 1) != AsmPart::PcRelative)
                return false;
            const quint32 L = PartLiteral(v, 1);
            if (!IsRomPointer(L))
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
