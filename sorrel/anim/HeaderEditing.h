// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "AnimModel.h"

#include <optional>

// Changes to one animation that the option panel applies in memory; saving
// later writes what the change marks name.

// Only 2, 4, 8, 16 and 32 steps run through an AND mask; every other count,
// 1 and 64 or more included, runs modular.
bool IsMaskStepCount(int steps);

// Whether the header stores another step count than steps.
bool StepCountDiffers(const TAnimHeader& h, int steps);

// Gives the animation steps frames (later ones dropped, new ones zero, new
// frame pointers 0), stores the count in h.Steps as the flag in force reads
// it, and marks StepsChanged.
void SetStepCount(TAnimHeader& h, TAnimData& d, int steps);

// Resizes every frame to tileAmount tiles, keeping its first bytes and
// filling with zeros, and marks SizeChanged. The resized frames belong to
// this animation alone: another animation showing the same frame keeps its
// own size.
void SetTileAmount(TAnimHeader& h, TAnimData& d, int tileAmount);

// The next arrangement narrower or wider than d's whose width divides
// tileAmount, as width and height in 8 bits; d's own when there is none.
TAnimSize NarrowerShape(const TAnimData& d, int tileAmount);
TAnimSize WiderShape(const TAnimData& d, int tileAmount);

// The extended routine's fields of a header and its side, as the option
// panel's row holds them (shown for a loaded tileset of a ROM with that routine).
struct TExactTimingEntry {
    bool ModuloPhase = false;
    int ModuloDivisor = 1; // 1 to 255
    bool UsesPrimaryTimer = false;
    int CounterLength = 0;
};

// The divisor the row shows for h: its SpeedMask with a modulo phase, else
// 2^Speed, which runs the same frames should the phase be turned on.
int ModuloDivisorOf(const TAnimHeader& h);

// Applies the speed (the exponent of a mask header) and the row, when shown,
// to h. A modulo header keeps its Speed and SpeedMask as loaded unless the
// divisor changes; a primary tileset's headers always read the primary
// timer. A counter length other than state's is stored there, marked
// CounterLengthChanged.
void ApplyExactTiming(
    TAnimHeader& h, int speed, const std::optional<TExactTimingEntry>& entry, TTilesetAnimData& state);

// At 0 the counter stands still: a length of 0 loaded from the ROM may stay;
// the user cannot set one.
bool CounterLengthAccepted(int entered, int loaded);
