#pragma once

#include "AnimHeader.h"
#include "TilesetSchedule.h"
#include "TimingNotes.h"

#include <QList>

// Which routine runs a tileset's headers, and its counter there.
struct TRoutineModel {
    bool Extended
        = false; // the extended routine (else the table routine: mask tests, scan stops at a higher Slot)
    quint32 Length = 256; // where the tileset's counter wraps under it
};

// The copies of one frame: what the routine queues for counter value t with
// these headers; frames[i] are header i's frame pointers.
std::vector<TEmulatedCopy> RoutineCopies(
    const TAnimHeaderArray& headers, const QList<QList<quint32>>& frames, quint32 t, bool extended);

// Runs the recorded schedule and the headers side by side from a restart for
// one common period of both counters (at most MaxMeasuredFrames) and notes
// every header whose place gets different copies, with the number of frames.
constexpr qint64 MaxMeasuredFrames = 1 << 20;
QList<TTimingNote> MeasuredNotes(const TTilesetSchedule& schedule, const TAnimHeaderArray& headers,
    const QList<QList<quint32>>& frames, TRoutineModel routine, const QString& cause);

// The explanations of the tilesets whose code was run (measuredTilesets) keep
// only the animations measured to differ, each with its count; an explanation
// left with none goes. Measured differences no explanation names follow as
// they are. Tilesets not measured keep their explanations.
QList<TTimingNote> CombineTimingNotes(
    const QList<TTimingNote>& explained, const QList<TTimingNote>& measured, const QList<qint32>& measuredTilesets);
