#include "cli/CliOutput.h"
#include "cli/CliRequest.h"
#include "cli/CliRom.h"
#include "cli/Commands.h"
#include "doors/DoorTable.h"
#include "doors/RomFile.h"
#include "gfx/DoorArrangement.h"

#include <QJsonArray>
#include <QMap>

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
// How many doors have each shape: "1x1" → 24.
QMap<QString, int> DoorShapeCounts(const RomFile& rom, const DoorRomView& view)
{
    QMap<QString, int> counts;
    for (int i = 0; i < view.DoorCount; ++i) {
        const DoorArrangement shape = DoorArrangementFor(view.Game, ReadDoor(rom, view.DoorTable, i).DoorType);
        ++counts[QStringLiteral("%1x%2").arg(shape.BlocksWide).arg(shape.BlocksHigh)];
    }
    return counts;
}

QString ShapeCountsText(const QMap<QString, int>& counts)
{
    QStringList parts;
    for (auto shape = counts.cbegin(); shape != counts.cend(); ++shape)
        parts << QStringLiteral("%1 of %2").arg(shape.value()).arg(QString(shape.key()).replace('x', QStringLiteral(" × ")));
    return parts.isEmpty() ? QStringLiteral("-") : parts.join(QStringLiteral(", "));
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
    const QMap<QString, int> shapes = DoorShapeCounts(rom, view);
    QJsonObject shapeCounts;
    for (auto shape = shapes.cbegin(); shape != shapes.cend(); ++shape)
        shapeCounts.insert(shape.key(), shape.value());
    out.Set(QStringLiteral("doorShapes"), shapeCounts);
    out.Line(QStringLiteral("ROM:         %1 (%2 bytes)").arg(request.Rom).arg(rom.Size()));
    out.Line(QStringLiteral("Game:        %1 (%2)").arg(view.Game.Name, view.GameCode));
    out.Line(QStringLiteral("Revision:    %1").arg(view.Game.Revision));
    out.Line(QStringLiteral("Language:    %1").arg(view.Game.Language()));
    out.Line(QStringLiteral("Door table:  %1")
                 .arg(view.DoorTable < 0 ? QStringLiteral("unknown") : HexOffset(view.DoorTable)));
    out.Line(QStringLiteral("Doors:       %1").arg(view.DoorCount));
    out.Line(QStringLiteral("Door shapes: %1 blocks").arg(ShapeCountsText(shapes)));
    out.Line(QStringLiteral("End entry:   %1").arg(EndEntryText(view)));
    out.Line(QStringLiteral("Pointers at: %1").arg(SitesText(view)));
    out.Line(QStringLiteral("Free space:  from %1").arg(HexOffset(view.Game.FreeSpaceStart)));
    out.Line(view.Confirmed ? QStringLiteral("Writable:    yes")
                            : QStringLiteral("Writable:    no, %1").arg(view.Problem));
}
