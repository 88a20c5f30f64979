// SPDX-License-Identifier: GPL-2.0-or-later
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

// Reads the door and, for a PNG, chooses its colours, all inside a block so the RomFile object
// ends before any output file is written. The door is looked up before the same-file check, so a
// refusal about the door comes first.
void RunExport(const CliRequest& request, CliOutput& out)
{
    QByteArray block;
    AnimatedDoor found;
    DoorColors colors;
    {
        const RomFile rom(request.Rom);
        found = FindAnimatedDoor(rom, request, out, QStringLiteral("exported"));
        // Only a sheet needs colours. Walking the map tables is skipped for .bin, which holds the
        // raw bytes.
        if (request.Format == DoorFileFormat::Sheet) {
            const MapTables maps = MapTables::Walk(rom, found.View.Game);
            colors = ChosenDoorColors(request.Palette, rom, found.View.Game, maps, found.Door);
        }
        const qint64 offset = PointerToOffset(found.Door.GraphicsPointer);
        // A block that runs past the end of the ROM is only reported, and the export goes on.
        if (!rom.Contains(offset, found.Shape.AnimationBytes()))
            out.Message(QStringLiteral("The animation of door %1 reaches past the end of the ROM file; the "
                                       "bytes the file does not have are exported as 0.")
                            .arg(DoorNumberText(request.Door)));
        // The block's size comes from the door's shape, either 384, 768 or 1536 bytes.
        block = ReadDoorAnimation(rom, found.Door.GraphicsPointer, found.Shape.AnimationBytes());
    }
    // Exporting over the ROM would put the door's bytes where its header belongs.
    if (SameFile(request.File, request.Rom))
        throw ERefused(
            QStringLiteral("\"%1\" is the ROM file itself: nothing was exported.").arg(request.File));

    const qint64 offset = PointerToOffset(found.Door.GraphicsPointer);
    out.Set(QStringLiteral("door"), request.Door);
    out.Set(QStringLiteral("file"), request.File);
    out.Set(QStringLiteral("graphicsOffset"), offset);
    out.Set(QStringLiteral("bytes"), block.size());
    SetShapeFields(out, found.Shape);
    QString form = QStringLiteral("raw bytes");
    // palette, drawnWith and the sheet size are set only for a PNG. A .bin sets only format "bin".
    if (request.Format == DoorFileFormat::Sheet) {
        WriteDoorSheetFile(request.File, block, found.Shape, colors);
        out.Set(QStringLiteral("format"), QStringLiteral("png"));
        out.Set(QStringLiteral("palette"), colors.BuiltInId);
        out.Set(QStringLiteral("drawnWith"), DoorColorsJson(colors));
        out.Set(QStringLiteral("sheetWidth"), DoorSheetWidth(found.Shape));
        out.Set(QStringLiteral("sheetHeight"), DoorSheetHeight(found.Shape));
        const QString sheet = QStringLiteral("a %1 × %2 door sheet")
                                  .arg(DoorSheetWidth(found.Shape))
                                  .arg(DoorSheetHeight(found.Shape));
        // The text names either the game's palette with its description, or the built-in palette's
        // name. For example: a W × H door sheet in "NAME".
        form = colors.FromGame
            ? QStringLiteral("%1 in the game's palette (%2)").arg(sheet, colors.Description)
            : QStringLiteral("%1 in \"%2\"").arg(sheet, BuiltInPaletteName(colors.BuiltInId));
    } else {
        // The .bin holds the block exactly as read from the ROM.
        ReplaceFileContents(request.File, block);
        out.Set(QStringLiteral("format"), QStringLiteral("bin"));
    }
    out.Line(QStringLiteral("Exported door %1 (%2, %3 bytes at %4) to %5 as %6.")
                 .arg(DoorNumberText(request.Door), found.Shape.ShapeText())
                 .arg(block.size())
                 .arg(HexOffset(offset), request.File, form));
}
