// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "MetatileSheet.h"
#include "TileCopySource.h"

#include <memory>

// The tileset view's picture over time: the sheet of metatiles, redrawn
// where the copies of each frame change tiles.
class TTilesetPlayback {
public:
    // vram holds the tilesets' tiles and the game's palettes as loaded.
    TTilesetPlayback(TMetatileSheet sheet, TGameVram vram, std::shared_ptr<const ITileCopySource> source);

    const TMetatileSheet& Sheet() const { return sheet; }
    const TGameVram& Vram() const { return vram; }
    qint64 Frame() const { return frame; }

    // Runs the game's frames up to frame (at most MaxCatchUp of them; a
    // longer jump runs only the last ones) and returns the sheet rectangles
    // that changed.
    QList<QRect> AdvanceTo(qint64 frame);
    static constexpr qint64 MaxCatchUp = 1024;

private:
    TMetatileSheet sheet;
    TGameVram vram;
    std::shared_ptr<const ITileCopySource> source;
    qint64 frame = 0;
};
