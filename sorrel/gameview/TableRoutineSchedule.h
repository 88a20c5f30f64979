// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "TileCopySource.h"


// One side's header table as the installed routine reads it.
struct TSideTable {
    TAnimHeaderArray Headers; // Count headers are used
    QList<TAnimData> Anims;
    int Count = 0;
    quint16 CounterLength = 256; // the side's counter wraps here (the extended routine's length)
};

// The copies the installed table routine (or the extended routine, which
// adds a counter length per side, the modulo phase and headers that read the
// primary timer) makes: the routine's rule (anim/RoutineRule) over each
// side's headers, with the frames as edited.
class TTableRoutineSchedule : public ITileCopySource {
public:
    TTableRoutineSchedule(TSideTable primary, TSideTable secondary, bool extended);

    QList<TTileCopy> CopiesAt(qint64 frame) const override;
    qint64 CycleLength() const override;

    // The timer the headers of a side see on frame n.
    quint32 TimerAt(TTileCopy::TSide side, qint64 frame) const;

private:
    void ScanSide(TTileCopy::TSide side, qint64 frame, QList<TTileCopy>& copies) const;
    const TSideTable& Table(TTileCopy::TSide side) const;

    TSideTable primary;
    TSideTable secondary;
    bool extended;
};
