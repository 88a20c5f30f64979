#include "cli/CliErrors.h"
#include "cli/CliOutput.h"
#include "cli/CliRequest.h"
#include "cli/CliRom.h"
#include "cli/Commands.h"
#include "cli/WritingCommand.h"
#include "doors/DoorTable.h"
#include "doors/DoorText.h"
#include "doors/RomFile.h"

void RunImport(const CliRequest& request, CliOutput& out)
{
    quint32 graphics = EmptyPointer;
    {
        const RomFile rom(request.Rom);
        graphics = AnimatedDoorGraphics(rom, request, out, QStringLiteral("imported"));
        RequireWritableTable(ReadDoorRom(rom));
    }
    const DoorSheetBlock file = ReadDoorAnimationFile(request.File, request.Format);
    if (!file.Error.isEmpty())
        throw ERefused(file.Error);

    out.Set(QStringLiteral("door"), request.Door);
    out.Set(QStringLiteral("file"), request.File);
    out.Set(QStringLiteral("format"),
        request.Format == DoorFileFormat::Sheet ? QStringLiteral("png") : QStringLiteral("bin"));
    out.Set(QStringLiteral("graphicsOffset"), PointerToOffset(graphics));
    out.Line(QStringLiteral("%1 %2 into door %3 (768 bytes at %4).")
                 .arg(request.DryRun ? QStringLiteral("Would import") : QStringLiteral("Imported"),
                     request.File, DoorNumberText(request.Door), HexOffset(PointerToOffset(graphics))));
    RunWritingCommand(request, out, QStringLiteral("Import door %1").arg(DoorNumberText(request.Door)),
        [&](RomFile& rom) { WriteDoorAnimation(rom, graphics, file.Animation); });
}
