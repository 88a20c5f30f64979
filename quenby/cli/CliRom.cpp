// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/CliRom.h"

#include "cli/CliErrors.h"
#include "cli/CliOutput.h"
#include "cli/CliRequest.h"
#include "doors/DoorTable.h"
#include "doors/DoorTableSites.h"
#include "doors/DoorText.h"
#include "doors/RomFile.h"

#include <QFileInfo>

// A ROM for which LocateDoorTable finds nothing is refused here, so every view returned names a
// supported game, though its table may still be unconfirmed.
DoorRomView ReadDoorRom(const RomFile& rom)
{
    const std::optional<DoorTableLocation> location = LocateDoorTable(rom);
    if (!location)
        throw ERefused(QString::fromLatin1(UnsupportedRomMessage));
    DoorRomView view;
    view.GameCode = location->Game.GameCode;
    view.Game = location->Game;
    view.DoorTable = location->DoorTable;
    view.DoorCount = location->DoorCount;
    view.Confirmed = location->Confirmed;
    view.Problem = location->Problem;
    view.HasEndEntry = location->HasEndEntry;
    return view;
}

void RequireWritableTable(const DoorRomView& view)
{
    // Only Confirmed decides. Problem already holds the reason, and the added sentence tells the
    // user the ROM was left as it was.
    if (!view.Confirmed)
        throw ERefused(view.Problem + QStringLiteral(" Nothing was written."));
}

DoorRecord ReadNumberedDoor(const RomFile& rom, const DoorRomView& view, int doorNumber)
{
    // The 1-based number is checked against DoorCount and then turned into an index: with 40
    // doors, 1 to 40 pass, and door 40 is read at index 39.
    if (doorNumber < 1 || doorNumber > view.DoorCount)
        throw ERefused(QStringLiteral("The door table has no door %1: it holds %2 doors.")
                           .arg(DoorNumberText(doorNumber))
                           .arg(view.DoorCount));
    return ReadDoor(rom, view.DoorTable, doorNumber - 1);
}

AnimatedDoor FindAnimatedDoor(
    const RomFile& rom, const CliRequest& request, CliOutput& out, const QString& done)
{
    const DoorRomView view = ReadDoorRom(rom);
    SetRomFields(out, request.Rom, view);
    const DoorRecord door = ReadNumberedDoor(rom, view, request.Door);
    // The done text completes the message: "exported" gives "nothing was exported."
    if (!door.HasGraphics())
        throw ERefused(
            QStringLiteral("Door %1 has no animation (its graphics pointer is empty): nothing was %2.")
                .arg(DoorNumberText(request.Door), done));
    // The shape comes from the game and the door's type, not from the animation bytes themselves.
    return { view, door, DoorArrangementFor(view.Game, door.DoorType) };
}

void SetShapeFields(CliOutput& out, const DoorArrangement& shape)
{
    out.Set(QStringLiteral("shape"), QStringLiteral("%1x%2").arg(shape.BlocksWide).arg(shape.BlocksHigh));
    out.Set(QStringLiteral("blockBytes"), shape.AnimationBytes());
}

void SetRomFields(CliOutput& out, const QString& romPath, const DoorRomView& view)
{
    out.Set(QStringLiteral("rom"), romPath);
    out.Set(QStringLiteral("gameCode"), view.GameCode);
    out.Set(QStringLiteral("game"), view.Game.Name);
    out.Set(QStringLiteral("revision"), view.Game.Revision);
    out.Set(QStringLiteral("language"), view.Game.Language());
    out.Set(QStringLiteral("version"), view.Game.VersionText());
    out.Set(QStringLiteral("doorTableOffset"), view.DoorTable);
    out.Set(QStringLiteral("doorCount"), view.DoorCount);
}

bool SameFile(const QString& a, const QString& b)
{
    const QFileInfo first(a), second(b);
    // A path that does not exist yet is never the same file, so an output file about to be created
    // passes. Otherwise canonical paths are compared, which catches links and relative paths to
    // the ROM.
    if (!first.exists() || !second.exists())
        return false;
    return first.canonicalFilePath() == second.canonicalFilePath();
}
