// SPDX-License-Identifier: GPL-2.0-or-later
// repair ROM (--at OFFSET | --auto): the tilesets added after Insert Routine get tables of their own.
#include "CliAnimations.h"
#include "CliContext.h"
#include "CliErrors.h"
#include "CliPlacement.h"
#include "Commands.h"

#include "anim/RoutineInstall.h"
#include "anim/TilesetRepair.h"
#include "config/Configuration.h"

#include <QJsonArray>

void RepairCommand(TCliContext& c, const QString& romPath, const TPlacementArgs& placement)
{
    c.OpenForWriting(romPath);
    // Converting needs the installed routine; without it the command is refused with the repair's
    // own message before anything is searched.
    if (!RoutineInstalled(c.Rom, *c.Config))
        Refuse(QString::fromLatin1(TTilesetRepair::NotInstalledMessage));
    const QList<TUnconvertedTileset> found = UnconvertedTilesets(c.Rom, *c.Config);
    QJsonArray converted;
    // With nothing to convert, "converted" is still set to an empty array, so scripts always find
    // the key, and nothing is written.
    if (found.isEmpty()) {
        c.Result[QStringLiteral("converted")] = converted;
        c.Print(
            QStringLiteral("Every tileset's animation field holds 0 or an animation table: nothing to do."));
        return;
    }
    // Decides where the new tables go: the offset given by --at, or a place chosen automatically
    // with --auto.
    TCliPlacement asker(c.Rom, *c.Config, placement.At, placement.Auto);
    TTilesetRepair repair(c.Rom, *c.Config, asker);
    const auto change = c.RunWriting([&] {
        if (!repair.Convert(found))
            return false;
        for (qsizetype i = 0; i < found.size(); ++i) {
            const TUnconvertedTileset& t = found[i];
            // Counts are indexed like found; QList::value gives 0 for a missing index. A count of
            // 1 prints "animation", any other count prints "animations".
            const qint32 count = repair.Counts().value(i);
            converted.append(QJsonObject { { QStringLiteral("tileset"), t.Tileset },
                { QStringLiteral("header"), t.Header }, { QStringLiteral("animations"), count } });
            c.Print(QStringLiteral("tileset %1 (header at %2): %3 animation%4")
                        .arg(t.Tileset)
                        .arg(Hex(t.Header))
                        .arg(count)
                        .arg(count == 1 ? "" : "s"));
        }
        c.Result[QStringLiteral("converted")] = converted;
        ReportTimingNotes(c, repair.TimingNotes());
        return true;
    });
    // When the writing run reports failure, the command is refused with the installation's abort
    // message.
    if (!change)
        throw ECommandRefused(QString::fromLatin1(TRoutineInstallation::AbortedMessage));
}
