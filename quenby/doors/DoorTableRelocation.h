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

// The bytes the move writes at the new place: the larger of the two tables,
// since fewer doors fill the dropped entries there with 0xFF.
qint64 DoorTableMoveBytes(const DoorTableMove& move);

// Why the move may not be made, naming the range and the reason, or empty
// when it may: a range outside the file, the new table in the cartridge header
// (below 0x100) or over one of the game's table pointer sites, which the move
// itself rewrites.
QString CheckDoorTableMove(const RomFile& rom, const GameInfo& game, const DoorTableMove& move);

// How many bytes the new table would overwrite that are not free space
// (0xFF). The old table counts as free: the move gives it up.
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

// Writes the table at its new place first (the old entries, 0xFF over the
// space given up, blank entries for new doors) and only then the pointer
// sites, so the game never points at an incomplete table. Old and new place
// may overlap. Call CheckDoorTableMove first.
void MoveDoorTable(RomFile& rom, const GameInfo& game, const DoorTableMove& move);
