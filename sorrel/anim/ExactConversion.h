#pragma once

#include "AnimHeader.h"
#include "RoutineInstall.h"
#include "TimingNotes.h"
#include "TimingShape.h"

#include <QList>

class TRom;

// The converted tables made exact for the extended routine, from what the
// conversion read of each animation's timing in the game's code (its counter
// length, a phase taken by division, a rotation by the phase, a frame offset):
// headers with the modulo phase test or the primary timer where the game needs
// them, frame lists rotated, offset or expanded over the game's counter, and
// the counter length of each side (the least common multiple of its
// animations' periods). An animation whose timing is not understood keeps its
// table header, and a note says so.
struct TExactTables {
    TAnimHeaderArray Headers; // in the order of the converted headers
    // New frame pointer lists (GBA pointers); ListOf[i] names the list of
    // header i, or is -1 when it keeps the game's frame table.
    QList<QList<quint32>> Lists;
    QList<qint32> ListOf;
    // Headers[i] is converted header Order[i]: a copy shown ahead goes back to
    // the game's phase, and each tileset's headers stay in ascending Slot order.
    QList<qint32> Order;
    TCounterLengths Lengths;
    QList<TTimingNote> Notes; // the animations that keep the table timing

    // Bytes the lists take in the ROM.
    qint32 ListBytes() const;
};

TExactTables MakeExactTables(TRom& rom, const TAnimHeaderArray& headers, qint32 count,
    const QList<TAnimTimingShape>& shapes, const QList<TTilesetCounter>& counters);
