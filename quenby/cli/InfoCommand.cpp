#include "cli/CliOutput.h"
#include "cli/CliRequest.h"
#include "cli/CliRom.h"
#include "cli/CliSettings.h"
#include "cli/Commands.h"
#include "doors/MapTables.h"
#include "doors/RomFile.h"
#include "gfx/BuiltInPalettes.h"
#include "gfx/PaletteChoice.h"

#include <QJsonArray>

namespace {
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

QString EndEntryText(const DoorRomView& view)
{
    if (view.DoorTable < 0)
        return QStringLiteral("-");
    return view.HasEndEntry ? QStringLiteral("present")
                            : QStringLiteral("missing (the next resize writes it after the last door)");
}
} // namespace

void RunInfo(const CliRequest& request, CliOutput& out)
{
    const RomFile rom(request.Rom);
    const DoorRomView view = ReadDoorRom(rom);
    SetRomFields(out, request.Rom, view);
    out.Set(QStringLiteral("size"), rom.Size());
    QJsonArray sites;
    for (qint32 site : view.Game.PointerSites)
        sites.append(site);
    out.Set(QStringLiteral("pointerSites"), sites);
    out.Set(QStringLiteral("pointerSitesFound"), view.Game.SitesFound);
    out.Set(QStringLiteral("writable"), view.Confirmed);
    out.Set(QStringLiteral("readOnlyReason"), view.Confirmed ? QJsonValue() : QJsonValue(view.Problem));
    out.Set(QStringLiteral("endEntry"), view.DoorTable < 0 ? QJsonValue() : QJsonValue(view.HasEndEntry));
    out.Set(QStringLiteral("freeSpaceStart"), view.Game.FreeSpaceStart);
    out.Line(QStringLiteral("ROM:         %1 (%2 bytes)").arg(request.Rom).arg(rom.Size()));
    out.Line(QStringLiteral("Game:        %1 (%2)").arg(view.Game.Name, view.GameCode));
    out.Line(QStringLiteral("Revision:    %1").arg(view.Game.Revision));
    out.Line(QStringLiteral("Language:    %1").arg(view.Game.Language()));
    out.Line(QStringLiteral("Door table:  %1")
                 .arg(view.DoorTable < 0 ? QStringLiteral("unknown") : HexOffset(view.DoorTable)));
    out.Line(QStringLiteral("Doors:       %1").arg(view.DoorCount));
    out.Line(QStringLiteral("End entry:   %1").arg(EndEntryText(view)));
    out.Line(QStringLiteral("Pointers at: %1").arg(SitesText(view)));
    out.Line(QStringLiteral("Free space:  from %1").arg(HexOffset(view.Game.FreeSpaceStart)));
    out.Line(view.Confirmed ? QStringLiteral("Writable:    yes")
                            : QStringLiteral("Writable:    no, %1").arg(view.Problem));
    // The maps decide the palettes a door is drawn with (see list for each door's).
    const MapTables maps = MapTables::Walk(rom, view.Game);
    const qint64 mapGroups = MapGroupsOffset(view.Game);
    out.Set(QStringLiteral("mapGroupsOffset"), mapGroups < 0 ? QJsonValue() : QJsonValue(mapGroups));
    out.Set(QStringLiteral("mapCount"), maps.Maps().size());
    out.Set(
        QStringLiteral("mapProblem"), maps.Problem().isEmpty() ? QJsonValue() : QJsonValue(maps.Problem()));
    const bool gamePalette = GamePaletteChosen(GamePaletteSetting());
    const DoorPalette builtIn = ChosenPalette(std::nullopt, view.GameCode);
    out.Set(QStringLiteral("doorPalette"), gamePalette ? QStringLiteral("game") : QStringLiteral("built-in"));
    out.Set(QStringLiteral("builtInPalette"), builtIn.Id);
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
