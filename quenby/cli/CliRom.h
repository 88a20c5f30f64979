// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "doors/DoorRecord.h"
#include "doors/GameInfo.h"
#include "gfx/DoorArrangement.h"

#include <QString>

class CliOutput;
class RomFile;

// The ROM as Open ROM reads it: the version, where its door table lies, how
// many doors it counts, and whether its pointer sites check out.
struct DoorRomView {
    QString GameCode;
    GameInfo Game;
    qint64 DoorTable = 0; // -1 when the sites do not agree on one
    int DoorCount = 0;
    bool Confirmed = false; // the table may be written
    QString Problem; // why not, when it may not
    bool HasEndEntry = false;
};

// Refuses (ERefused) a game Quenby does not support, with the window's message.
DoorRomView ReadDoorRom(const RomFile& rom);

// Refuses (ERefused) a write that depends on the door table when the ROM's
// pointer sites do not check out.
void RequireWritableTable(const DoorRomView& view);

// Door doorNumber (1-based, as the list counts); refused when the table has no such door.
DoorRecord ReadNumberedDoor(const RomFile& rom, const DoorRomView& view, int doorNumber);

// The numbered door of request.Rom and its shape, after the ROM fields are
// set; refused when the door has no animation ("nothing was <done>").
struct CliRequest;
struct AnimatedDoor {
    DoorRomView View;
    DoorRecord Door;
    DoorArrangement Shape;
};
AnimatedDoor FindAnimatedDoor(
    const RomFile& rom, const CliRequest& request, CliOutput& out, const QString& done);

// "shape" ("1x1", "1x2", "2x2": blocks wide × high) and "blockBytes" (the
// door's own animation block: 384, 768 or 1536).
void SetShapeFields(CliOutput& out, const DoorArrangement& shape);

// The fields every command's JSON result starts with: rom, gameCode, game,
// revision, language, version, doorTableOffset, doorCount.
void SetRomFields(CliOutput& out, const QString& romPath, const DoorRomView& view);

// Whether two paths name the same file (a file written must never be the ROM).
bool SameFile(const QString& a, const QString& b);
