// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "AnimHeader.h"

#include <vector>

// One header the installed routine runs at a timer value: the header whose
// frame it copies (a special part stands right after its header) and the
// index into that header's frame list.
struct TRoutineRun {
    qsizetype Header = 0;
    quint32 Index = 0;
};

// How the table routine (extended = false: mask phase tests, the scan stops
// at the first Slot above the phase) or the extended routine (modulo phases,
// the primary timer, every header scanned) runs the first count headers of a
// tileset's table when its side's timer is sideTimer and the primary's is
// primaryTimer. The same steps as the routines' THUMB code.
std::vector<TRoutineRun> RoutineRuns(
    const TAnimHeaderArray& headers, qsizetype count, quint32 sideTimer, quint32 primaryTimer, bool extended);
