// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "anim/AnimModel.h"

#include <QList>

// One copy the game's animation code makes in a frame: the bytes of an
// animation step to BG tiles (or, for a palette animation, to palette slots).
struct TTileCopy {
    enum class TSide { Primary, Secondary };
    TSide Side = TSide::Primary;
    int Animation = 0; // index in the side's header table
    int Step = 0;
    int Destination = 0; // first BG tile, or first palette slot
    int Amount = 0; // tiles or palettes
    bool Palette = false;
    TFrame Source; // Amount * 32 bytes (or fewer, when the frame is shorter)
};

// What the tileset view plays: the copies the game makes on frame n, in the
// order it makes them. Frame 1 is the first update after a full map load.
// Any source that can say this (the installed routine's rule, a schedule
// recorded by running the game's own code) can drive the view.
class ITileCopySource {
public:
    virtual ~ITileCopySource() = default;
    virtual QList<TTileCopy> CopiesAt(qint64 frame) const = 0;
    // Frames after which the copies repeat (frame n + length copies what n
    // does, from frame 1 on); 0 when the source cannot tell.
    virtual qint64 CycleLength() const { return 0; }
};
