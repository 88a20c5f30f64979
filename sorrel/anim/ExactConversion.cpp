#include "ExactConversion.h"

#include "rom/Rom.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace {
// Longer frame lists than this are not made; the animation keeps its table header.
constexpr qint64 MaxListLength = 4096;
constexpr qint64 MaxCounterLength = 0xFFFF;

TTimingNote Note(const TAnimTimingShape& s, const QString& why)
{
    return { s.Tileset, { s.Animation }, why,
        QStringLiteral("It keeps the table timing, so it can run differently from the game.") };
}

// The game's counter length for the animation: its own, or the primary's when
// it copies it.
quint32 CounterOf(const TAnimTimingShape& s, const QList<TTilesetCounter>& counters, quint32 primaryMax)
{
    if (s.Counter.CopiedFrom != 0)
        return primaryMax;
    if (s.Counter.Max == 0 && s.Tileset >= 0 && s.Tileset < counters.size())
        return counters[s.Tileset].Max;
    return s.Counter.Max;
}

// The frame pointers of a game's frame table, or empty when they cannot all be read.
QList<quint32> ReadFrames(TRom& rom, quint32 framesPtr, qint64 count)
{
    QList<quint32> frames;
    if (count <= 0 || count > MaxListLength || framesPtr < 0x08000000u || framesPtr > 0x09FFFFFFu)
        return frames;
    const qint64 at = framesPtr & 0x01FFFFFFu;
    if (at + 4 * count > rom.FileLength)
        return frames;
    for (qint64 i = 0; i < count; ++i)
        frames << rom.ReadWordRaw(qint32(at + 4 * i));
    return frames;
}
// The extended routine scans a tileset's headers in ascending Slot order, as
// the table routine does; the conversion made them so, and a copy moved back
// to the game's phase keeps them so. Only a tileset with a moved copy is
// sorted, stably.
void SortBySlot(TExactTables& out, const TAnimHeaderArray& converted, const QList<TAnimTimingShape>& shapes)
{
    const qint32 count = qint32(out.Headers.size());
    out.Order.resize(count);
    std::iota(out.Order.begin(), out.Order.end(), 0);
    const auto tilesetOf = [&](qint32 i) { return i < shapes.size() ? shapes[i].Tileset : -1; };
    for (qint32 first = 0; first < count;) {
        qint32 end = first + 1;
        while (end < count && tilesetOf(first) >= 0 && tilesetOf(end) == tilesetOf(first))
            ++end;
        bool moved = false;
        for (qint32 i = first; i < end; ++i)
            moved = moved || out.Headers[i].Slot != converted[i].Slot;
        if (moved)
            std::stable_sort(out.Order.begin() + first, out.Order.begin() + end,
                [&](qint32 a, qint32 b) { return out.Headers[a].Slot < out.Headers[b].Slot; });
        first = end;
    }
    const TAnimHeaderArray headers = out.Headers;
    const QList<qint32> listOf = out.ListOf;
    for (qint32 k = 0; k < count; ++k) {
        out.Headers[k] = headers[out.Order[k]];
        out.ListOf[k] = listOf[out.Order[k]];
    }
}
} // namespace

qint32 TExactTables::ListBytes() const
{
    qint32 n = 0;
    for (const auto& l : Lists)
        n += qint32(l.size()) * 4;
    return n;
}

namespace {
// What one converted animation needs of the extended routine.
struct TPlanned {
    bool keep = true; // keeps its table header
    QString why; // when kept for a reason worth a note
    bool onPrimary = false;
    qint64 d = 0; // phase divisor
    qint64 n = 0; // steps of the game's frame table
    qint64 M = 0; // the game's counter length
    qint64 period = 0; // its cycle; 0 = only exact with the side's counter at M itself
    QList<quint32> frames;
};
} // namespace

TExactTables MakeExactTables(TRom& rom, const TAnimHeaderArray& headers, qint32 count,
    const QList<TAnimTimingShape>& shapes, const QList<TTilesetCounter>& counters)
{
    TExactTables out;
    out.Headers = headers.mid(0, count);
    out.ListOf = QList<qint32>(count, -1);
    // The primary maximum a copying tileset gets: the primary tilesets'
    // counters agree in every game (256 in Ruby, Sapphire and Emerald).
    quint32 primaryMax = 0;
    for (qint32 i = 0; i < count && i < shapes.size(); ++i)
        if (!shapes[i].Secondary && shapes[i].Counter.Max != 0)
            primaryMax = std::max(primaryMax, shapes[i].Counter.Max);
    if (primaryMax == 0)
        primaryMax = 256;

    // First what each animation needs.
    QList<TPlanned> plans(count);
    for (qint32 i = 0; i < count; ++i) {
        TPlanned& p = plans[i];
        const TAnimHeader& h = headers[i];
        if (i >= shapes.size()) {
            p.why = QStringLiteral("Its timing was not read.");
            continue;
        }
        const TAnimTimingShape& s = shapes[i];
        // A secondary tileset that copies the primary counter with its maximum
        // runs on the primary timer; one that copies only the maximum keeps
        // its own counter, which restarts at a connection crossing.
        p.onPrimary = !s.Secondary || s.Counter.FollowsCopiedCounter();
        p.M = CounterOf(s, counters, primaryMax);
        if (p.M == 0 || p.M > MaxCounterLength) {
            p.why = QStringLiteral("The length of its counter was not read.");
            continue;
        }
        if (h.Has(AnimFlag::hasSpezPart) || h.Has(AnimFlag::isSpezPart) || h.Has(AnimFlag::isPalette)) {
            // Run as the table routine runs them, on the game's counter: exact
            // when the side's counter wraps where the game's does.
            p.keep = false;
            p.period = 0;
            continue;
        }
        if (s.PhaseDivisor != 0) {
            p.d = s.PhaseDivisor;
            if (p.d > 255) {
                p.why = QStringLiteral("Its phase divisor is above 255.");
                continue;
            }
        } else {
            if (h.SpeedMask == 0 || !std::has_single_bit(quint32(h.SpeedMask) + 1)
                || h.Speed != std::bit_width(quint32(h.SpeedMask))) {
                p.why = QStringLiteral("Its phase mask is not understood.");
                continue;
            }
            p.d = qint64(h.SpeedMask) + 1;
        }
        p.n = h.StepCount();
        if (p.n <= 0 || (!h.Has(AnimFlag::isModular) && !std::has_single_bit(quint64(p.n)))) {
            p.why = QStringLiteral("Its step count is not understood.");
            continue;
        }
        p.frames = ReadFrames(rom, h.FramesPtr, p.n);
        if (p.frames.isEmpty()) {
            p.why = QStringLiteral("Its frame table cannot be read.");
            continue;
        }
        p.keep = false;
        // A cycle that divides the game's counter repeats seamlessly under any
        // multiple of it; one the game cuts at its wrap is followed by a list
        // as long as the counter; a phase the wrap cuts needs the counter itself.
        if (p.M % (p.d * p.n) == 0)
            p.period = p.d * p.n;
        else if (p.M % p.d == 0 && p.M / p.d <= MaxListLength)
            p.period = p.M;
        else
            p.period = 0;
    }

    // Then each side's counter length: the least common multiple of the
    // cycles, or the game's own length where an animation needs it.
    const auto sideLength = [&](bool primarySide) -> qint64 {
        qint64 length = 1, fixed = 0;
        for (TPlanned& p : plans) {
            if (p.keep || p.onPrimary != primarySide)
                continue;
            if (p.period != 0) {
                length = std::lcm(length, p.period);
            } else if (fixed == 0 || fixed == p.M) {
                fixed = p.M;
            } else {
                p.keep = true;
                p.why = QStringLiteral("It needs its counter to wrap at %1 frames, another animation at %2.")
                            .arg(p.M)
                            .arg(fixed);
            }
        }
        if (fixed != 0 && fixed % length == 0)
            return fixed;
        if (fixed != 0) {
            for (TPlanned& p : plans)
                if (!p.keep && p.onPrimary == primarySide && p.period == 0) {
                    p.keep = true;
                    p.why = QStringLiteral("It needs its counter to wrap at %1 frames, which the other "
                                           "animations' cycles do not fit.")
                                .arg(p.M);
                }
        }
        if (length > MaxCounterLength) {
            for (TPlanned& p : plans)
                if (!p.keep && p.onPrimary == primarySide) {
                    p.keep = true;
                    p.why = QStringLiteral("The cycles of this side's animations need a counter longer than "
                                           "65535 frames.");
                }
            return 256;
        }
        return length == 1 ? 256 : length;
    };
    out.Lengths.Primary = quint16(sideLength(true));
    out.Lengths.Secondary = quint16(sideLength(false));

    // Last the headers and lists.
    for (qint32 i = 0; i < count; ++i) {
        const TPlanned& p = plans[i];
        TAnimHeader& h = out.Headers[i];
        if (p.keep)
            continue;
        const TAnimTimingShape& s = shapes[i];
        if (s.FrameOffset != 0 && s.Phase >= 0)
            h.Slot = quint8(s.Phase);
        if (s.Secondary && p.onPrimary)
            h.Set(AnimFlag::usesPrimaryTimer, true);
        if (p.frames.isEmpty())
            continue; // a palette or special part, as converted
        // The game shows frame (t / d + offset - rotation) of its table.
        const qint64 shift = qint64(s.FrameOffset) - (s.Rotation ? qint64(s.RotationSlot) : 0);
        const qint64 listLength = p.period == p.M && p.M % (p.d * p.n) != 0 ? p.M / p.d : p.n;
        if (shift != 0 || listLength != p.n) {
            QList<quint32> list;
            for (qint64 q = 0; q < listLength; ++q)
                list << p.frames[qsizetype(((q + shift) % p.n + p.n) % p.n)];
            out.ListOf[i] = qint32(out.Lists.size());
            out.Lists << list;
            const bool mask = std::has_single_bit(quint64(listLength));
            h.Steps = quint16(mask ? listLength - 1 : listLength);
            h.Set(AnimFlag::isModular, !mask);
        }
        if (s.PhaseDivisor != 0) {
            h.Speed = 0;
            h.SpeedMask = quint8(p.d);
            h.Set(AnimFlag::hasModuloPhase, true);
        }
    }
    SortBySlot(out, headers, shapes);
    for (qint32 k = 0; k < count; ++k) {
        const qint32 i = out.Order[k];
        if (!plans[i].keep)
            continue;
        TAnimTimingShape s = i < shapes.size() ? shapes[i] : TAnimTimingShape {};
        if (s.Animation >= 0)
            s.Animation = k - (i - s.Animation); // its place in the tileset's table as installed
        out.Notes << Note(s, plans[i].why);
    }
    return out;
}
