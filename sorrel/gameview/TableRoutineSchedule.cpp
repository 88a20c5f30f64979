#include "TableRoutineSchedule.h"

namespace {
quint32 CounterAt(qint64 frame, quint16 length)
{
    return length == 0 ? 0 : quint32(frame % length);
}
} // namespace

TTableRoutineSchedule::TTableRoutineSchedule(TSideTable primary, TSideTable secondary, bool extended)
    : primary(std::move(primary))
    , secondary(std::move(secondary))
    , extended(extended)
{
    // The table routine has one timer that wraps at 256 for both sides.
    if (!extended)
        this->primary.CounterLength = this->secondary.CounterLength = 256;
}

const TSideTable& TTableRoutineSchedule::Table(TTileCopy::TSide side) const
{
    return side == TTileCopy::TSide::Primary ? primary : secondary;
}

quint32 TTableRoutineSchedule::TimerAt(TTileCopy::TSide side, qint64 frame) const
{
    return CounterAt(std::max<qint64>(frame, 0), Table(side).CounterLength);
}

QList<TTileCopy> TTableRoutineSchedule::CopiesAt(qint64 frame) const
{
    QList<TTileCopy> copies;
    ScanSide(TTileCopy::TSide::Primary, frame, copies);
    ScanSide(TTileCopy::TSide::Secondary, frame, copies);
    return copies;
}

void TTableRoutineSchedule::ScanSide(TTileCopy::TSide side, qint64 frame, QList<TTileCopy>& copies) const
{
    const TSideTable& table = Table(side);
    const int count = std::min<int>({ table.Count, int(table.Headers.size()), int(table.Anims.size()) });
    for (int i = 0; i < count; ++i) {
        const TAnimHeader& h = table.Headers.at(i);
        if (h.Has(AnimFlag::isSpezPart))
            continue;
        const bool primaryTimer = extended && h.Has(AnimFlag::usesPrimaryTimer);
        const quint32 t = TimerAt(primaryTimer ? TTileCopy::TSide::Primary : side, frame);
        const bool modulo = extended && h.Has(AnimFlag::hasModuloPhase);
        if (modulo && h.SpeedMask == 0)
            continue; // a divisor of 0 never runs
        const quint32 p = modulo ? t % h.SpeedMask : t & h.SpeedMask;
        const quint32 s = modulo ? t / h.SpeedMask : t >> std::min<int>(h.Speed, 31);
        // The table routine's headers stand in Slot order; the extended routine's
        // phase tests differ in divisor, so it looks at every header.
        if (!extended && h.Slot > p)
            break;
        if (h.Slot != p)
            continue;
        if (auto copy = RunHeader(table, i, s, p)) {
            copy->Side = side;
            copies.append(*copy);
        }
    }
}

std::optional<TTileCopy> TTableRoutineSchedule::RunHeader(
    const TSideTable& table, int i, quint32 s, quint32 p) const
{
    const TAnimHeader& first = table.Headers.at(i);
    if (first.Has(AnimFlag::isPalette))
        s = (s - p) & 0xFFFF;
    int used = i;
    if (first.Has(AnimFlag::hasSpezPart) && s > first.SpecialStep) {
        if (i + 1 >= table.Count || !table.Headers.at(i + 1).Has(AnimFlag::isSpezPart))
            return std::nullopt;
        used = i + 1;
    }
    const TAnimHeader& h = table.Headers.at(used);
    if (h.Has(AnimFlag::isModular)) {
        if (h.Steps == 0)
            return std::nullopt;
        s %= h.Steps;
    } else {
        s &= h.Steps;
    }
    const TAnimData& d = table.Anims.at(used);
    if (s >= quint32(d.Frames.size()) || !d.Frames.at(s))
        return std::nullopt;
    TTileCopy copy;
    copy.Animation = used;
    copy.Step = int(s);
    copy.Destination = h.StartTile;
    copy.Amount = h.TileAmount;
    copy.Palette = h.Has(AnimFlag::isPalette);
    copy.Source = d.Frames.at(s);
    return copy;
}
