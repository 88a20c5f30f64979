#include "cli/CliRom.h"

#include "cli/CliErrors.h"
#include "cli/CliOutput.h"
#include "cli/CliRequest.h"
#include "doors/DoorTable.h"
#include "doors/DoorText.h"
#include "doors/RomFile.h"

#include <QFileInfo>

DoorRomView ReadDoorRom(const RomFile& rom)
{
    DoorRomView view;
    view.GameCode = ReadGameCode(rom);
    view.Game = FindGame(view.GameCode);
    if (!view.Game)
        throw ERefused(QString::fromLatin1(UnsupportedRomMessage));
    view.DoorTable = ReadDoorTableOffset(rom, *view.Game);
    view.DoorCount = CountDoors(rom, view.DoorTable);
    return view;
}

DoorRecord ReadNumberedDoor(const RomFile& rom, const DoorRomView& view, int doorNumber)
{
    if (doorNumber < 1 || doorNumber > view.DoorCount)
        throw ERefused(QStringLiteral("The door table has no door %1: it holds %2 doors.")
                           .arg(DoorNumberText(doorNumber))
                           .arg(view.DoorCount));
    return ReadDoor(rom, view.DoorTable, doorNumber - 1);
}

quint32 AnimatedDoorGraphics(
    const RomFile& rom, const CliRequest& request, CliOutput& out, const QString& done)
{
    const DoorRomView view = ReadDoorRom(rom);
    SetRomFields(out, request.Rom, view);
    const DoorRecord door = ReadNumberedDoor(rom, view, request.Door);
    if (!door.HasGraphics())
        throw ERefused(
            QStringLiteral("Door %1 has no animation (its graphics pointer is empty): nothing was %2.")
                .arg(DoorNumberText(request.Door), done));
    return door.GraphicsPointer;
}

void SetRomFields(CliOutput& out, const QString& romPath, const DoorRomView& view)
{
    out.Set(QStringLiteral("rom"), romPath);
    out.Set(QStringLiteral("gameCode"), view.GameCode);
    out.Set(QStringLiteral("game"), view.Game->Name);
    out.Set(QStringLiteral("doorTableOffset"), view.DoorTable);
    out.Set(QStringLiteral("doorCount"), view.DoorCount);
}

bool SameFile(const QString& a, const QString& b)
{
    const QFileInfo first(a), second(b);
    if (!first.exists() || !second.exists())
        return false;
    return first.canonicalFilePath() == second.canonicalFilePath();
}
