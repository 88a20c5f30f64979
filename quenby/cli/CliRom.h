#pragma once

#include "doors/DoorRecord.h"
#include "doors/GameInfo.h"

#include <QString>

class CliOutput;
class RomFile;

// The ROM as Open ROM reads it: the game, where its door table lies and how
// many doors it counts.
struct DoorRomView {
    QString GameCode;
    const GameInfo* Game = nullptr;
    qint64 DoorTable = 0;
    int DoorCount = 0;
};

// Refuses (ERefused) a game Quenby does not support, with the window's message.
DoorRomView ReadDoorRom(const RomFile& rom);

// Door doorNumber (1-based, as the list counts); refused when the table has no such door.
DoorRecord ReadNumberedDoor(const RomFile& rom, const DoorRomView& view, int doorNumber);

// The graphics pointer of the numbered door of request.Rom, after the ROM
// fields are set; refused when the door has no animation ("nothing was <done>").
struct CliRequest;
quint32 AnimatedDoorGraphics(
    const RomFile& rom, const CliRequest& request, CliOutput& out, const QString& done);

// The fields every command's JSON result starts with: rom, gameCode, game,
// doorTableOffset, doorCount.
void SetRomFields(CliOutput& out, const QString& romPath, const DoorRomView& view);

// Whether two paths name the same file (a file written must never be the ROM).
bool SameFile(const QString& a, const QString& b);
