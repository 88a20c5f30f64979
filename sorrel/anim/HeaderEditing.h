#pragma once

#include "AnimModel.h"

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
