// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "doors/GameInfo.h"
#include "support/FileErrors.h"

#include <QString>
#include <optional>

class RomFile;

// A write that would repoint the door table, refused because the ROM's own
// bytes do not confirm where the table's pointer is. Nothing was written.
class EDoorTableNotConfirmed : public EQuenbyFileError {
public:
    using EQuenbyFileError::EQuenbyFileError;
};

// Whether the entries at table are a door table: the entries the count rule
// finds each point into the file (or hold the empty pointer), and a table
// without doors at least has its all-zero end entry. Why not, or empty.
QString DoorTableShapeProblem(const RomFile& rom, qint64 table);

// Whether every pointer site of game holds the same pointer and it leads to a
// door table. Empty when they do (table then receives its offset); otherwise
// the refusal, naming the version, the site and what it holds.
QString CheckPointerSites(const RomFile& rom, const GameInfo& game, qint64* table = nullptr);

// Raises EDoorTableNotConfirmed unless the sites check out and lead to expectedTable.
void RequireConfirmedSites(const RomFile& rom, const GameInfo& game, qint64 expectedTable);

// Where the open ROM keeps its door table, as Open ROM decides it.
struct DoorTableLocation {
    GameInfo Game; // the version, with the sites that hold the table pointer
    bool Confirmed = false; // the sites check out: the table may be written
    QString Problem; // why it may not, when not confirmed
    // Where the doors are read from: the table the sites lead to, or when the
    // sites do not agree, nowhere (-1, no doors).
    qint64 DoorTable = -1;
    int DoorCount = 0;
    bool HasEndEntry = false; // the all-zero entry follows the last door
};

// The game of the ROM's header, or nullopt for a game Quenby does not support.
// A listed version whose sites check out uses them; otherwise (another
// language or revision, or code a hack moved) the table and its sites are
// searched for in the ROM, and used only when exactly one table fits.
std::optional<DoorTableLocation> LocateDoorTable(const RomFile& rom);
