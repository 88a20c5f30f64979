// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QtGlobal>

// How long the game's own counter of a tileset runs, as its start-up routine
// sets it.
struct TTilesetCounter {
    quint32 Max = 0; // the counter wraps to 0 here; 0 = not read
    quint32 CopiedFrom = 0; // RAM address of the maximum the routine copies (the primary's); 0 = a constant
    // RAM address of the counter whose value the routine copies as its start; 0 = a constant.
    quint32 StartCopiedFrom = 0;

    // The routine copies another counter together with its maximum (the
    // halfword after it, as the games keep them): its counter then runs in
    // step with that one, which is the primary timer for a secondary tileset.
    bool FollowsCopiedCounter() const { return StartCopiedFrom != 0 && CopiedFrom == StartCopiedFrom + 2; }

    bool operator==(const TTilesetCounter&) const = default;
};

// What the conversion read from the game's code about when and with which
// frame one converted animation runs, beyond what its header can hold. One
// per converted header, in table order.
struct TAnimTimingShape {
    qint32 Tileset = -1;
    qint32 Animation = -1; // index in the tileset's table
    bool Secondary = false; // the tileset's counter is the secondary one
    quint32 QueueRoutine = 0; // GBA address of the queue routine read; 0 = none
    qint32 Copy = 0; // 0 = the first copy the queue routine makes, 1 = the second...
    TTilesetCounter Counter;
    // The game runs the animation when timer % PhaseDivisor == phase, computed
    // through a division routine; 0 = by an AND mask, as the header says.
    quint32 PhaseDivisor = 0;
    // The game subtracts the phase from the step (a rotation): the animation
    // of phase RotationSlot shows step - RotationSlot.
    bool Rotation = false;
    quint8 RotationSlot = 0;
    // Steps the game adds to the step before choosing the frame (a copy shown
    // ahead of the first one); negative: subtracted.
    qint32 FrameOffset = 0;
    // The phase of the timer the game runs the animation on (the table
    // header moves a copy shown ahead to another slot); -1 = not read.
    qint32 Phase = -1;

    bool operator==(const TAnimTimingShape&) const = default;
};
