// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "GbaMachine.h"

#include <QByteArray>
#include <ostream>
#include <vector>

// One copy the game queued for the next vertical blank.
struct TQueued {
    quint32 Source, Destination, Size;
    bool operator==(const TQueued&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const TQueued& q)
{
    return os << std::hex << "{" << q.Source << " -> " << q.Destination << ", " << q.Size << "}";
}

// What the demo's own code should queue on timer value t (map 0 of bank 0).
std::vector<TQueued> ExpectedCopies(const QByteArray& rom, quint32 t);

// What the table-driven routine queues on timer value t with the converted
// headers: the same, except for the two animations it cannot time like the
// demo's code (the blooming beds change together, the jet runs on
// (timer AND 12) = 0 and steps every 16 frames).
std::vector<TQueued> ExpectedTableCopies(const QByteArray& rom, quint32 t);

// VRAM address of flower bed n.
quint32 BedVram(quint32 bed);

// What the demo game's copy queue holds now.
std::vector<TQueued> QueuedCopies(const TGbaMachine& machine);

// Makes map 0 of bank 0 the current map: its header in RAM starts with the layout pointer.
void EnterFirstMap(TGbaMachine& machine, const QByteArray& rom);
