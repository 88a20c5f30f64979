// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/CliErrors.h"
#include "cli/CliOutput.h"
#include "cli/CliRequest.h"
#include "cli/CliRom.h"
#include "cli/Commands.h"
#include "cli/WritingCommand.h"
#include "doors/DoorTable.h"
#include "doors/DoorText.h"
#include "doors/RomFile.h"

#include <QJsonValue>

// Every check comes before the write. The door is looked up, the table must be writable, and the
// file is checked against the door's shape. Any refusal throws before RunWritingCommand, so the
// ROM is not touched.
void RunImport(const CliRequest& request, CliOutput& out)
{
    AnimatedDoor found;
    {
        const RomFile rom(request.Rom);
        found = FindAnimatedDoor(rom, request, out, QStringLiteral("imported"));
        RequireWritableTable(found.View);
    }
    // The file is read and checked against the shape read from the ROM. An Error refuses the
    // import, while a Note is only reported.
    const DoorSheetBlock file = ReadDoorAnimationFile(request.File, request.Format, found.Shape);
    if (!file.Error.isEmpty())
        throw ERefused(file.Error);
    if (!file.Note.isEmpty())
        out.Message(file.Note);

    const quint32 graphics = found.Door.GraphicsPointer;
    out.Set(QStringLiteral("door"), request.Door);
    out.Set(QStringLiteral("file"), request.File);
    out.Set(QStringLiteral("format"),
        request.Format == DoorFileFormat::Sheet ? QStringLiteral("png") : QStringLiteral("bin"));
    out.Set(QStringLiteral("graphicsOffset"), PointerToOffset(graphics));
    out.Set(QStringLiteral("bytes"), file.Animation.size());
    SetShapeFields(out, found.Shape);
    // The note is null in JSON when there is none.
    out.Set(QStringLiteral("note"), file.Note.isEmpty() ? QJsonValue() : QJsonValue(file.Note));
    // This line is printed before the write, and a dry run prints "Would import" instead.
    out.Line(QStringLiteral("%1 %2 into door %3 (%4, %5 bytes at %6).")
                 .arg(request.DryRun ? QStringLiteral("Would import") : QStringLiteral("Imported"),
                     request.File, DoorNumberText(request.Door), found.Shape.ShapeText())
                 .arg(file.Animation.size())
                 .arg(HexOffset(PointerToOffset(graphics))));
    // The block size goes along with the data because a .bin may be 768 bytes for any block, and
    // only what the block holds is written.
    const qint64 blockBytes = found.Shape.AnimationBytes();
    RunWritingCommand(request, out, QStringLiteral("Import door %1").arg(DoorNumberText(request.Door)),
        [&](RomFile& rom) { WriteDoorAnimation(rom, graphics, blockBytes, file.Animation); });
}
