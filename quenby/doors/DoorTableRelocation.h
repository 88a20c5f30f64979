// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

class RomFile;
struct GameInfo;

// Moving the door table and changing its number of entries in one step.
struct DoorTableMove {
    qint64 OldOffset = 0;
    int OldAmount = 0;
    qint64 NewOffset = 0;
    int NewAmount = 0;
};

// The cartridge header (entry branch, logo, title, game code, checksum): a
// table there leaves a ROM that no longer starts.
inline constexpr qint64 CartridgeHeaderEnd = 0x100;

// The bytes the move writes at the new place: the new doors and the all-zero
// end entry after them, or the old table's size when that is larger, since
// fewer doors fill the dropped entries there with 0xFF.
qint64 DoorTableMoveBytes(const DoorTableMove& move);

// The bytes the old table gives up: its entries, and its end entry when it has one.
qint64 OldTableBytes(const RomFile& rom, const DoorTableMove& move);

// Why the move may not be made, naming the range and the reason, or empty
// when it may: the game's pointer sites do not all hold the pointer to the old
// table (CheckPointerSites), a range outside the file, the new table in the
// cartridge header (below 0x100) or over one of the game's table pointer
// sites, which the move itself rewrites.
QString CheckDoorTableMove(const RomFile& rom, const GameInfo& game, const DoorTableMove& move);

// Why the game cannot be given newAmount doors, or empty: a table found by
// searching the ROM (a version Quenby does not list) is found by its doors,
// so a table of none could not be found again, not even to add doors back.
QString CheckNewDoorAmount(const GameInfo& game, int newAmount);

// CheckDoorTableMove without the pointer sites' contents: only where the new
// table goes, and CheckNewDoorAmount.
QString CheckDoorTablePlacement(const RomFile& rom, const GameInfo& game, const DoorTableMove& move);

// How many bytes the new table would overwrite that are not free space
// (0xFF). The old table (with its end entry) counts as free: the move gives it up.
qint64 NonFreeBytesForMove(const RomFile& rom, const DoorTableMove& move);

// "The new table (… bytes at 0x…–0x…) would overwrite n bytes that are not
// free space (0xFF): data of the game or of other doors may be lost."
QString NonFreeBytesWarning(const DoorTableMove& move, qint64 nonFree);

// "Door #06 will be removed." / "Doors #06–#08 will be removed."; empty when
// the move removes no door.
QString RemovedDoorsText(const DoorTableMove& move);

// The first place at or after from (never in the cartridge header), on a
// multiple of 4, where the move may be made and overwrites only free space:
// the free-space search of the door table, which keeps the move's size and
// amounts and only chooses NewOffset. -1 when the file has no such place.
qint64 FindFreePlaceForMove(const RomFile& rom, const GameInfo& game, DoorTableMove move, qint64 from);

// Writes the table at its new place first (the old entries, blank entries
// for new doors, the all-zero end entry, 0xFF over the space given up) and only
// then the pointer sites, so the game never points at an incomplete table.
// Old and new place may overlap. Call CheckDoorTableMove first; sites that do
// not check out raise EDoorTableNotConfirmed before anything is written.
void MoveDoorTable(RomFile& rom, const GameInfo& game, const DoorTableMove& move);
