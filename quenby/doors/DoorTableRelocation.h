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

// Why the move may not be made (a range outside the file), or empty when it may.
QString CheckDoorTableMove(const RomFile& rom, const GameInfo& game, const DoorTableMove& move);

// Writes the table at its new place first (the old entries, 0xFF over the
// space given up, blank entries for new doors) and only then the pointer
// sites, so the game never points at an incomplete table. Old and new place
// may overlap. Call CheckDoorTableMove first.
void MoveDoorTable(RomFile& rom, const GameInfo& game, const DoorTableMove& move);
