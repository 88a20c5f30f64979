#pragma once

#include "AnimHeader.h"
#include "TimingShape.h"

#include <QList>
#include <QString>

// A converted animation (or a group of them) that the table-driven routine
// runs with a different timing than the game's own code: why, and what the
// player will see.
struct TTimingNote {
    qint32 Tileset = -1;
    QList<qint32> Animations; // indices in the tileset's table, ascending
    QString Reason;
    QString Effect;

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
