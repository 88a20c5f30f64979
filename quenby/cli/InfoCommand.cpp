#include "cli/CliOutput.h"
#include "cli/CliRequest.h"
#include "cli/CliRom.h"
#include "cli/Commands.h"
#include "doors/RomFile.h"

void RunInfo(const CliRequest& request, CliOutput& out)
{
    const RomFile rom(request.Rom);
    const DoorRomView view = ReadDoorRom(rom);
    SetRomFields(out, request.Rom, view);
    out.Set(QStringLiteral("size"), rom.Size());
    out.Line(QStringLiteral("ROM:         %1 (%2 bytes)").arg(request.Rom).arg(rom.Size()));
    out.Line(QStringLiteral("Game:        %1 (%2)").arg(view.Game->Name, view.GameCode));
    out.Line(QStringLiteral("Door table:  %1").arg(HexOffset(view.DoorTable)));
    out.Line(QStringLiteral("Doors:       %1").arg(view.DoorCount));
}
