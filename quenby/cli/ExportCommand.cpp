#include "cli/CliErrors.h"
#include "cli/CliOutput.h"
#include "cli/CliRequest.h"
#include "cli/CliRom.h"
#include "cli/CliSettings.h"
#include "cli/Commands.h"
#include "doors/DoorTable.h"
#include "doors/DoorText.h"
#include "doors/MapTables.h"
#include "doors/RomFile.h"
#include "gfx/BuiltInPalettes.h"
#include "gfx/DoorSheet.h"
#include "support/BinaryFiles.h"

void RunExport(const CliRequest& request, CliOutput& out)
{
    QByteArray block;
    quint32 graphics = EmptyPointer;
    DoorColors colors;
    {
        const RomFile rom(request.Rom);
        graphics = AnimatedDoorGraphics(rom, request, out, QStringLiteral("exported"));
        if (request.Format == DoorFileFormat::Sheet) {
            const DoorRomView view = ReadDoorRom(rom);
            const DoorRecord door = ReadNumberedDoor(rom, view, request.Door);
            const MapTables maps = MapTables::Walk(rom, view.Game);
            colors = ChosenDoorColors(request.Palette, rom, view.Game, maps, door);
        }
        if (!rom.Contains(PointerToOffset(graphics), DoorAnimationSize))
            out.Message(QStringLiteral("The animation of door %1 reaches past the end of the ROM file; the "
                                       "bytes the file does not have are exported as 0.")
                            .arg(DoorNumberText(request.Door)));
        block = ReadDoorAnimation(rom, graphics);
    }
    // Exporting over the ROM would put 768 bytes where its header belongs.
    if (SameFile(request.File, request.Rom))
        throw ERefused(
            QStringLiteral("\"%1\" is the ROM file itself: nothing was exported.").arg(request.File));

    out.Set(QStringLiteral("door"), request.Door);
    out.Set(QStringLiteral("file"), request.File);
    out.Set(QStringLiteral("graphicsOffset"), PointerToOffset(graphics));
    out.Set(QStringLiteral("bytes"), DoorAnimationSize);
    QString form = QStringLiteral("raw bytes");
    if (request.Format == DoorFileFormat::Sheet) {
        WriteDoorSheetFile(request.File, block, colors);
        out.Set(QStringLiteral("format"), QStringLiteral("png"));
        out.Set(QStringLiteral("palette"), colors.BuiltInId);
        out.Set(QStringLiteral("drawnWith"), DoorColorsJson(colors));
        form = colors.FromGame
            ? QStringLiteral("a door sheet in the game's palette (%1)").arg(colors.Description)
            : QStringLiteral("a door sheet in \"%1\"").arg(BuiltInPaletteName(colors.BuiltInId));
    } else {
        ReplaceFileContents(request.File, block);
        out.Set(QStringLiteral("format"), QStringLiteral("bin"));
    }
    out.Line(
        QStringLiteral("Exported door %1 (768 bytes at %2) to %3 as %4.")
            .arg(DoorNumberText(request.Door), HexOffset(PointerToOffset(graphics)), request.File, form));
}
