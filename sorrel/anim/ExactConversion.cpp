#include "ExactConversion.h"

#include "rom/Rom.h"

#include <bit>
#include <numeric>

namespace {
// Longer frame lists than this are not made; the animation keeps its table header.
constexpr qint64 MaxListLength = 4096;
constexpr qint64 MaxCounterLength = 0xFFFF;

struct TSide {
    qint64 length = 1; // least common multiple of the periods so far
};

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
} // namespace

qint32 TExactTables::ListBytes() const
{
    qint32 n = 0;
    for (const auto& l : Lists)
        n += qint32(l.size()) * 4;
    return n;
}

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

    TSide primary, secondary;
    for (qint32 i = 0; i < count; ++i) {
        TAnimHeader& h = out.Headers[i];
        if (i >= shapes.size()) {
            out.Notes << TTimingNote { -1, { i }, QStringLiteral("Its timing was not read."),
                QStringLiteral("It keeps the table timing, so it can run differently from the game.") };
            continue;
        }
        const TAnimTimingShape& s = shapes[i];
        const bool onPrimary = !s.Secondary || s.Counter.CopiedFrom != 0;
        TSide& side = onPrimary ? primary : secondary;
        const quint32 M = CounterOf(s, counters, primaryMax);
        const auto keep = [&](const QString& why) {
            h = headers[i];
            out.Notes << Note(s, why);
            // Its period under the table routine is at most 256 frames.
            side.length = std::lcm(side.length, qint64(256));
        };
        if (M == 0 || M > MaxCounterLength) {
            keep(QStringLiteral("The length of its counter was not read."));
            continue;
        }
        if (h.Has(AnimFlag::hasSpezPart) || h.Has(AnimFlag::isSpezPart) || h.Has(AnimFlag::isPalette)) {
            // Run as the table routine runs them, on the game's counter.
            side.length = std::lcm(side.length, qint64(M));
            if (s.Secondary && s.Counter.CopiedFrom != 0)
                h.Set(AnimFlag::usesPrimaryTimer, true);
            continue;
        }
        qint64 d = 0;
        if (s.PhaseDivisor != 0) {
            d = s.PhaseDivisor;
            if (d > 255) {
                keep(QStringLiteral("Its phase divisor is above 255."));
                continue;
            }
        } else {
            if (h.SpeedMask == 0 || !std::has_single_bit(quint32(h.SpeedMask) + 1)
                || h.Speed != std::bit_width(quint32(h.SpeedMask))) {
                keep(QStringLiteral("Its phase mask is not understood."));
                continue;
            }
            d = qint64(h.SpeedMask) + 1;
        }
        const qint64 n = h.StepCount();
        if (n <= 0 || (!h.Has(AnimFlag::isModular) && !std::has_single_bit(quint64(n)))) {
            keep(QStringLiteral("Its step count is not understood."));
            continue;
        }
        const QList<quint32> frames = ReadFrames(rom, h.FramesPtr, n);
        if (frames.isEmpty()) {
            keep(QStringLiteral("Its frame table cannot be read."));
            continue;
        }
        // The game shows frame (t / d + offset - rotation) of its table.
        const qint64 shift = qint64(s.FrameOffset) - (s.Rotation ? qint64(s.RotationSlot) : 0);
        const auto frameAt = [&](qint64 q) { return frames[qsizetype(((q + shift) % n + n) % n)]; };
        qint64 listLength = n;
        qint64 period = d * n;
        if (M % period != 0) {
            // The game wraps inside a cycle: the list follows its counter.
            if (M % d != 0) {
                keep(QStringLiteral("Its counter length is not a multiple of its phase divisor."));
                continue;
            }
            listLength = M / d;
            period = M;
        }
        if (listLength > MaxListLength || std::lcm(side.length, period) > MaxCounterLength) {
            keep(QStringLiteral("Its cycle is too long for the extended routine."));
            continue;
        }
        side.length = std::lcm(side.length, period);

        if (shift != 0 || listLength != n) {
            QList<quint32> list;
            for (qint64 q = 0; q < listLength; ++q)
                list << frameAt(q);
            out.ListOf[i] = qint32(out.Lists.size());
            out.Lists << list;
            const bool mask = std::has_single_bit(quint64(listLength));
            h.Steps = quint16(mask ? listLength - 1 : listLength);
            h.Set(AnimFlag::isModular, !mask);
        }
        if (s.PhaseDivisor != 0) {
            h.Speed = 0;
            h.SpeedMask = quint8(d);
            h.Set(AnimFlag::hasModuloPhase, true);
        }
        if (s.Secondary && s.Counter.CopiedFrom != 0)
            h.Set(AnimFlag::usesPrimaryTimer, true);
    }
    out.Lengths.Primary = quint16(primary.length == 1 ? 256 : std::max<qint64>(primary.length, 1));
    out.Lengths.Secondary = quint16(secondary.length == 1 ? 256 : std::max<qint64>(secondary.length, 1));
    return out;
}
