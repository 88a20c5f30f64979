// SPDX-License-Identifier: GPL-2.0-or-later
#include "TableRoutineSchedule.h"

#include "anim/RoutineRule.h"

#include <algorithm>
#include <numeric>

namespace {
quint32 CounterAt(qint64 frame, quint16 length)
{
    // A zero length always gives 0. Frame 300 with length 256 gives 44.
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
    // Negative frames are treated as frame 0.
    return CounterAt(std::max<qint64>(frame, 0), Table(side).CounterLength);
}

qint64 TTableRoutineSchedule::CycleLength() const
{
    // Zero lengths count as 1. Lengths 256 and 96 repeat after lcm = 768 frames.
    return std::lcm<qint64>(
        std::max<quint16>(primary.CounterLength, 1), std::max<quint16>(secondary.CounterLength, 1));
}

QList<TTileCopy> TTableRoutineSchedule::CopiesAt(qint64 frame) const
{
    QList<TTileCopy> copies;
    // Primary copies come before the secondary's, in the order the routine makes them.
    ScanSide(TTileCopy::TSide::Primary, frame, copies);
    ScanSide(TTileCopy::TSide::Secondary, frame, copies);
    return copies;
}

void TTableRoutineSchedule::ScanSide(TTileCopy::TSide side, qint64 frame, QList<TTileCopy>& copies) const
{
    const TSideTable& table = Table(side);
    // Caps the headers handed to the rule at the animation data actually loaded.
    const qsizetype count = std::min<qsizetype>(table.Count, table.Anims.size());
    const quint32 t = TimerAt(side, frame);
    // The primary timer is passed for both sides, for headers that read it in the extended
    // routine.
    const quint32 primaryTimer = TimerAt(TTileCopy::TSide::Primary, frame);
    for (const TRoutineRun& run : RoutineRuns(table.Headers, count, t, primaryTimer, extended)) {
        const TAnimHeader& h = table.Headers.at(run.Header);
        const TAnimData& d = table.Anims.at(run.Header);
        // Skips a step with no frame loaded or a null frame.
        if (run.Index >= quint32(d.Frames.size()) || !d.Frames.at(run.Index))
            continue;
        TTileCopy copy;
        copy.Side = side;
        copy.Animation = int(run.Header);
        copy.Step = int(run.Index);
        copy.Destination = h.StartTile;
        copy.Amount = h.TileAmount;
        copy.Palette = h.Has(AnimFlag::isPalette);
        copy.Source = d.Frames.at(run.Index);
        copies.append(copy);
    }
}
