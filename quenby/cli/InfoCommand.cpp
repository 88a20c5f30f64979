// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/CliOutput.h"
#include "cli/CliRequest.h"
#include "cli/CliRom.h"
#include "cli/CliSettings.h"
#include "cli/Commands.h"
#include "doors/DoorTable.h"
#include "doors/MapTables.h"
#include "doors/RomFile.h"
#include "gfx/BuiltInPalettes.h"
#include "gfx/DoorArrangement.h"
#include "gfx/PaletteChoice.h"

#include <QJsonArray>
#include <QMap>

namespace {
// Lists the pointer sites in hexadecimal, for example two sites joined by ", " with "(found in the
// ROM)" or "(listed)" after them. With no sites it gives "not known".
QString SitesText(const DoorRomView& view)
{
    QStringList sites;
    for (qint32 site : view.Game.PointerSites)
        sites << HexOffset(site);
    if (sites.isEmpty())
        return QStringLiteral("not known");
    return sites.join(QStringLiteral(", "))
        + (view.Game.SitesFound ? QStringLiteral(" (found in the ROM)") : QStringLiteral(" (listed)"));
}

// Gives "-" when no door table was found, because there is then no end entry to look for.
QString EndEntryText(const DoorRomView& view)
{
    if (view.DoorTable < 0)
        return QStringLiteral("-");
    return view.HasEndEntry ? QStringLiteral("present")
                            : QStringLiteral("missing (the next resize writes it after the last door)");
}
// Counts the doors of one shape. Shape is kept so that its text and byte size can be printed.
struct ShapeCount {
    DoorArrangement Shape;
    int Doors = 0;
};

// How many doors have each shape, by the JSON's name of the shape ("1x1").
QMap<QString, ShapeCount> DoorShapeCounts(const RomFile& rom, const DoorRomView& view)
{
    // QMap orders by the key text, so the text and the JSON list the shapes in that order, for
    // example "1x1", then "1x2", then "2x1". With a door count of 0 the map stays empty.
    QMap<QString, ShapeCount> counts;
    for (int i = 0; i < view.DoorCount; ++i) {
        const DoorArrangement shape
            = DoorArrangementFor(view.Game, ReadDoor(rom, view.DoorTable, i).DoorType);
        // operator[] inserts an entry with Doors = 0 the first time a key appears. Shape is then
        // overwritten by each door with the same key.
        ShapeCount& count = counts[QStringLiteral("%1x%2").arg(shape.BlocksWide).arg(shape.BlocksHigh)];
        count.Shape = shape;
        ++count.Doors;
    }
    return counts;
}

// "24 of 1 × 1 block (384 bytes), 8 of 1 × 2 blocks (768 bytes)".
QString ShapeCountsText(const QMap<QString, ShapeCount>& counts)
{
    QStringList parts;
    for (const ShapeCount& count : counts)
        parts << QStringLiteral("%1 of %2 (%3 bytes)")
                     .arg(count.Doors)
                     .arg(count.Shape.ShapeText())
                     .arg(count.Shape.AnimationBytes());
    // With no doors this gives "-".
    return parts.isEmpty() ? QStringLiteral("-") : parts.join(QStringLiteral(", "));
}
} // namespace

void RunInfo(const CliRequest& request, CliOutput& out)
{
    const RomFile rom(request.Rom);
    const DoorRomView view = ReadDoorRom(rom);
    SetRomFields(out, request.Rom, view);
    out.Set(QStringLiteral("size"), rom.Size());
    // The sites are written as plain numbers in JSON, and as hexadecimal only in the text lines.
    QJsonArray sites;
    for (qint32 site : view.Game.PointerSites)
        sites.append(site);
    out.Set(QStringLiteral("pointerSites"), sites);
    out.Set(QStringLiteral("pointerSitesFound"), view.Game.SitesFound);
    out.Set(QStringLiteral("writable"), view.Confirmed);
    // readOnlyReason is null when the table is writable. endEntry is null when there is no door
    // table.
    out.Set(QStringLiteral("readOnlyReason"), view.Confirmed ? QJsonValue() : QJsonValue(view.Problem));
    out.Set(QStringLiteral("endEntry"), view.DoorTable < 0 ? QJsonValue() : QJsonValue(view.HasEndEntry));
    out.Set(QStringLiteral("freeSpaceStart"), view.Game.FreeSpaceStart);
    const QMap<QString, ShapeCount> shapes = DoorShapeCounts(rom, view);
    QJsonObject shapeCounts;
    // The JSON keeps only each shape's count. The text also gives its size.
    for (auto shape = shapes.cbegin(); shape != shapes.cend(); ++shape)
        shapeCounts.insert(shape.key(), shape->Doors);
    out.Set(QStringLiteral("doorShapes"), shapeCounts);
    out.Line(QStringLiteral("ROM:         %1 (%2 bytes)").arg(request.Rom).arg(rom.Size()));
    out.Line(QStringLiteral("Game:        %1 (%2)").arg(view.Game.Name, view.GameCode));
    out.Line(QStringLiteral("Revision:    %1").arg(view.Game.Revision));
    out.Line(QStringLiteral("Language:    %1").arg(view.Game.Language()));
    out.Line(QStringLiteral("Door table:  %1")
                 .arg(view.DoorTable < 0 ? QStringLiteral("unknown") : HexOffset(view.DoorTable)));
    out.Line(QStringLiteral("Doors:       %1").arg(view.DoorCount));
    out.Line(QStringLiteral("Door shapes: %1").arg(ShapeCountsText(shapes)));
    out.Line(QStringLiteral("End entry:   %1").arg(EndEntryText(view)));
    out.Line(QStringLiteral("Pointers at: %1").arg(SitesText(view)));
    out.Line(QStringLiteral("Free space:  from %1").arg(HexOffset(view.Game.FreeSpaceStart)));
    out.Line(view.Confirmed ? QStringLiteral("Writable:    yes")
                            : QStringLiteral("Writable:    no, %1").arg(view.Problem));
    // The maps decide the palettes a door is drawn with (see list for each door's).
    const MapTables maps = MapTables::Walk(rom, view.Game);
    // A negative map groups offset is written as null.
    const qint64 mapGroups = MapGroupsOffset(view.Game);
    out.Set(QStringLiteral("mapGroupsOffset"), mapGroups < 0 ? QJsonValue() : QJsonValue(mapGroups));
    out.Set(QStringLiteral("mapCount"), maps.Maps().size());
    out.Set(
        QStringLiteral("mapProblem"), maps.Problem().isEmpty() ? QJsonValue() : QJsonValue(maps.Problem()));
    // info takes no --palette, so the settings decide. ChosenPalette is given nullopt and returns
    // the built-in palette the settings choose for this game.
    const bool gamePalette = GamePaletteChosen(GamePaletteSetting());
    const DoorPalette builtIn = ChosenPalette(std::nullopt, view.Game);
    out.Set(QStringLiteral("doorPalette"), gamePalette ? QStringLiteral("game") : QStringLiteral("built-in"));
    out.Set(QStringLiteral("builtInPalette"), builtIn.Id);
    // With no maps it prints why. Otherwise it prints the count and the table offset, followed by
    // any problem in parentheses.
    out.Line(QStringLiteral("Maps:        %1")
                 .arg(maps.Maps().isEmpty()
                         ? QStringLiteral("none read: %1").arg(maps.Problem())
                         : QStringLiteral("%1 from the map table at %2%3")
                               .arg(maps.Maps().size())
                               .arg(HexOffset(mapGroups),
                                   maps.Problem().isEmpty() ? QString()
                                                            : QStringLiteral(" (%1)").arg(maps.Problem()))));
    out.Line(QStringLiteral("Drawn with:  %1")
                 .arg(gamePalette ? QStringLiteral(
                          "the game's palette where a map holds the door's block, else \"%1\"")
                                        .arg(BuiltInPaletteName(builtIn.Id))
                                  : QStringLiteral("\"%1\"").arg(BuiltInPaletteName(builtIn.Id))));
}
