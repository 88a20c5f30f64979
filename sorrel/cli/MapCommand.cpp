// SPDX-License-Identifier: GPL-2.0-or-later
// map ROM GROUP.NUM OUT: a map drawn as the Map View draws it, as a PNG of
// one frame or an animated GIF.
#include "CliContext.h"
#include "CliErrors.h"
#include "Commands.h"

#include "maps/GameMaps.h"
#include "maps/MapGif.h"
#include "maps/MapScene.h"

void MapCommand(TCliContext& c, const QString& romPath, const TMapArgs& args)
{
    c.OpenForReading(romPath);
    // Find returns null when the group and number are absent. The notes gathered while reading the
    // list are then printed to stderr before the refusal.
    const TMapList list = ReadGameMaps(*c.Config);
    const TMapEntry* map = list.Find(args.Group, args.Number);
    if (!map) {
        for (const QString& note : list.Notes)
            c.Err() << "note: " << note << Qt::endl;
        const QString missing = QStringLiteral("The ROM has no map %1.%2.").arg(args.Group).arg(args.Number);
        c.Err() << "error: " << missing << Qt::endl;
        throw ECommandRefused(missing);
    }
    // The scene takes the border width and whether connected maps are drawn.
    const auto scene = BuildMapScene(*c.Config, list, *map, { args.Border, args.Connections });
    // Only a ".gif" OUT, in any case, makes a GIF; any other name is written as a PNG.
    const bool gif = args.Out.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive);
    c.Result[QStringLiteral("map")] = map->Id();
    c.Result[QStringLiteral("name")] = map->Name;
    c.Result[QStringLiteral("cycle")] = scene->Cycle;
    c.Result[QStringLiteral("file")] = args.Out;
    QString error;
    if (!gif) {
        const qint64 frame = args.Frame.value_or(0);
        // Playback is advanced to the requested frame, 0 by default, before its picture is taken.
        scene->Playback->AdvanceTo(frame);
        error = WriteMapPng(args.Out, scene->Playback->Picture(), args.Zoom);
        c.Result[QStringLiteral("frame")] = frame;
        if (error.isEmpty())
            c.Print(
                QStringLiteral("map %1 at frame %2 written to %3").arg(map->Id()).arg(frame).arg(args.Out));
    } else {
        TMapGifRequest request;
        // Without --frame a whole cycle after entering: every animation has shown its steps once.
        request.First = args.Frame.value_or(scene->Cycle);
        // By default the GIF holds one whole cycle, and at least one frame so a cycle of 0 still
        // writes a picture.
        const qint64 wanted = args.Frames.value_or(std::max<qint64>(scene->Cycle, 1));
        // A longer request is cut to MaxFrames, with a note on stderr.
        if (wanted > TMapGifRequest::MaxFrames)
            c.Err() << "note: the cycle of " << wanted << " frames is cut to " << TMapGifRequest::MaxFrames
                    << Qt::endl;
        request.Frames = std::min(wanted, TMapGifRequest::MaxFrames);
        request.Zoom = args.Zoom;
        error = WriteMapGif(args.Out, *scene->Playback, request);
        c.Result[QStringLiteral("frame")] = request.First;
        c.Result[QStringLiteral("frames")] = request.Frames;
        if (error.isEmpty())
            c.Print(QStringLiteral("map %1, frames %2 to %3, written to %4")
                        .arg(map->Id())
                        .arg(request.First)
                        .arg(request.First + request.Frames - 1)
                        .arg(args.Out));
    }
    // The Result fields are already filled when writing fails; the error goes to stderr and then
    // becomes a refusal.
    if (!error.isEmpty()) {
        c.Err() << "error: " << error << Qt::endl;
        throw ECommandRefused(error);
    }
}
