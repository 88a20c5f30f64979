// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "AnimHeader.h"
#include "TimingShape.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

// A converted animation (or a group of them) that the table-driven routine
// runs with a different timing than the game's own code: why, and what the
// player will see.
struct TTimingNote {
    qint32 Tileset = -1;
    QList<qint32> Animations; // indices in the tileset's table, ascending
    QString Reason;
    QString Effect;
    // A note measured by running the game's code: the frames of one common
    // cycle (MeasuredFrames) in which the animation's copies differ.
    qint64 DifferingFrames = 0;
    qint64 MeasuredFrames = 0;

    bool operator==(const TTimingNote&) const = default;
};

// The table-driven routine counts one timer to 256, runs a header when
// (timer AND SpeedMask) = Slot and steps by timer >> Speed. Notes on the
// converted headers whose game code does something else: a phase that is a
// remainder, a rotation, a copy shown at a step offset, a counter that wraps
// at another length. shapes[i] belongs to headers[i].
QList<TTimingNote> TimingNotes(const TAnimHeaderArray& headers, const QList<TAnimTimingShape>& shapes);

// The notes on one animation as one text ("" when there is none).
QString TimingNoteText(const QList<TTimingNote>& notes, qint32 tileset, qint32 animation);

// The notes of the last Insert Routine and the headers they were made for: a
// note stays with its animation only while it still has that header, so an
// edited, added or removed animation does not show another one's note.
class TTimingNoteBook {
public:
    // headers and shapes as the conversion left them (shapes[i] belongs to headers[i]).
    void Set(const QList<TTimingNote>& notes, const TAnimHeaderArray& headers,
        const QList<TAnimTimingShape>& shapes);
    void Clear();
    const QList<TTimingNote>& Notes() const { return notes; }
    // The note text on animation n of tileset t, whose header is now current; "" when none.
    QString TextFor(qint32 tileset, qint32 animation, const TAnimHeader& current) const;

private:
    QList<TTimingNote> notes;
    QMap<QPair<qint32, qint32>, TAnimHeader> converted; // by tileset, animation
};
