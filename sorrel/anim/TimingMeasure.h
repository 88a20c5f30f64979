// SPDX-License-Identifier: GPL-2.0-or-later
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

// Bounds of the measurement, whatever a ROM's code does: frames of one
// tileset (the games' common cycles are at most 3,840), frames of all
// tilesets of one command (about a second on the test machine), and places
// named one by one in a tileset's notes (the rest share one note).
constexpr qint64 MaxMeasuredFrames = 1 << 16;
constexpr qint64 MeasuredFramesPerCommand = 1 << 19;
constexpr int MaxNotedPlaces = 32;
struct TMeasureBudget {
    qint64 FramesLeft = MeasuredFramesPerCommand;
};

// Runs the recorded schedule and the headers side by side from a restart for
// one common period of both counters (at most MaxMeasuredFrames) and notes
// every header whose place gets different copies, with the number of frames.
// With a budget, a tileset whose period is past what is left is not measured
// and gets a note that says so.
QList<TTimingNote> MeasuredNotes(const TTilesetSchedule& schedule, const TAnimHeaderArray& headers,
    const QList<QList<quint32>>& frames, TRoutineModel routine, const QString& cause,
    TMeasureBudget* budget = nullptr);

// The explanations of the tilesets whose code was run (measuredTilesets) keep
// only the animations measured to differ, each with its count; an explanation
// left with none goes. Measured differences no explanation names follow as
// they are. Tilesets not measured keep their explanations.
QList<TTimingNote> CombineTimingNotes(
    const QList<TTimingNote>& explained, const QList<TTimingNote>& measured, const QList<qint32>& measuredTilesets);
