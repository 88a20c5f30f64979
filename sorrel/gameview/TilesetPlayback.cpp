// SPDX-License-Identifier: GPL-2.0-or-later
#include "TilesetPlayback.h"

#include <QSet>

TTilesetPlayback::TTilesetPlayback(
    TMetatileSheet sheet, TGameVram vram, std::shared_ptr<const ITileCopySource> source)
    : sheet(std::move(sheet))
    , vram(std::move(vram))
    , source(std::move(source))
{
    // Draws every metatile once from the loaded VRAM; later frames redraw only what changes.
    this->sheet.DrawAll(this->vram);
}

QList<QRect> TTilesetPlayback::AdvanceTo(qint64 to)
{
    // Frames only move forward, and nothing is drawn when going back or without a source.
    if (to <= frame || !source) {
        frame = std::max(frame, to);
        return {};
    }
    QSet<int> changed;
    bool paletteChanged = false;
    // Frames past the catch-up limit are skipped. Going from 0 to 5000 runs frames 3977 to 5000
    // (5000 - 1024 + 1).
    for (qint64 f = std::max(frame + 1, to - MaxCatchUp + 1); f <= to; ++f)
        for (const TTileCopy& copy : source->CopiesAt(f)) {
            // Apply writes the copy into VRAM, returns the tile range [first, end) it touched and
            // sets paletteChanged for palette copies.
            const auto [first, end] = vram.Apply(copy, paletteChanged);
            for (int i : sheet.MetatilesShowing(first, end))
                changed.insert(i);
        }
    frame = to;
    QList<QRect> rects;
    // A palette change can affect any metatile, so the whole sheet is redrawn and reported as one
    // rectangle.
    if (paletteChanged) {
        sheet.DrawAll(vram);
        rects.append(QRect(QPoint(0, 0), sheet.Size()));
        return rects;
    }
    for (int i : changed) {
        sheet.Draw(i, vram);
        rects.append(sheet.RectOf(i));
    }
    return rects;
}
