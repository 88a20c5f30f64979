// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "doors/GameInfo.h"

#include <QList>
#include <QString>

class RomFile;

// A door table found in the ROM itself, not from the list of versions.
struct FoundDoorTable {
    qint64 Table = -1; // -1: none was found (or more than one)
    QList<qint32> PointerSites;
    QString Problem; // why none was taken, when Table is -1
};

// The words that point to a door table lie in one routine of the game's code.
inline constexpr qint64 MaxPointerSiteSpan = 0x200;

// Looks for a block of door entries (pointers into the file or empty, sound
// byte 0–2) ended by the all-zero entry, whose start is held by exactly
// the family's number of aligned words, all within MaxPointerSiteSpan bytes.
// Takes it only when exactly one block fits. Reads each aligned word of the
// file once.
FoundDoorTable FindDoorTable(const RomFile& rom, GameFamily family);
