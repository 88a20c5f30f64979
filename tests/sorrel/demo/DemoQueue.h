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

// What the demo's four animations should queue on timer value t (map 0 of bank 0).
std::vector<TQueued> ExpectedCopies(const QByteArray& rom, quint32 t);

// What the demo game's copy queue holds now.
std::vector<TQueued> QueuedCopies(const TGbaMachine& machine);

// Makes map 0 of bank 0 the current map: its header in RAM starts with the layout pointer.
void EnterFirstMap(TGbaMachine& machine, const QByteArray& rom);
