// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "AnimHeader.h"
#include "TilesetSchedule.h"
#include "TimingNotes.h"

#include <QList>

// One tileset's table for the extended routine.
struct TScheduledTileset {
    bool FromSchedule = false; // made from its recorded schedule; else its table headers are kept
    TAnimHeaderArray Headers;
    QList<qint32> ListOf; // per header: its frame list in TScheduleTables::Lists, -1 = FramesPtr as it is
    quint16 Length = 0; // its counter length; 0 = none of its own
    QString Problem; // why the schedule was not used
};

// The extended routine's tables made from the recorded schedules: per tileset
// and destination a phase test and a frame list, and the tileset's counter
// length.
struct TScheduleTables {
    QList<TScheduledTileset> Tilesets; // by tileset number
    QList<QList<quint32>> Lists; // frame lists (GBA pointers), each stored once
    qint32 ListBytes() const;
};

// tableHeaders[t]: tileset t's headers as the table conversion made them,
// kept (with the table routine's 256-frame counter) where its schedule was
// not recorded or cannot be expressed.
TScheduleTables MakeScheduleTables(
    const QList<TTilesetSchedule>& schedules, const QList<TAnimHeaderArray>& tableHeaders);

// The headers of one tileset from its schedule; false with why when the
// extended routine cannot express it.
bool HeadersFromSchedule(
    const TTilesetSchedule& schedule, TScheduledTileset& out, QList<QList<quint32>>& lists);
