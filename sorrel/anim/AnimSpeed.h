// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

struct TAnimHeader;

// A header's speed in the units people think in: the table routine changes
// a picture every 2^Speed frames (step counter = timer >> Speed, run when
// timer AND 2^Speed - 1 = Slot), and the game draws 59.7275 frames a second.

constexpr double GameFramesPerSecond = 59.7275;
// The timer counts 0 ... 255, so a step lasts at most 256 frames.
constexpr quint8 MaxSpeed = 8;

constexpr int FramesPerStep(quint8 speed)
{
    return 1 << (speed > MaxSpeed ? MaxSpeed : speed);
}

// How many frames the header's picture stays: 2^Speed, or the divisor of
// the extended routine's modulo phase.
int FramesPerStepOf(const TAnimHeader& header);

double SecondsOfFrames(int frames);

// "every 8 frames, 0.13 s" ("every frame, 0.02 s" for one).
QString FramesAndSeconds(int frames);

// The most steps a header of this speed holds: 0xFFFF >> speed.
int MaxStepCount(quint8 speed);

// The speed that changes the picture every `frames` frames, within
// minSpeed ... maxSpeed; none when no speed there does.
std::optional<quint8> SpeedOfFrames(int frames, quint8 minSpeed = 0, quint8 maxSpeed = MaxSpeed);

// Why `frames` has no speed within minSpeed ... maxSpeed, naming the frame
// counts the routine can express and the nearest ones; empty when it has one.
QString FramesProblem(int frames, quint8 minSpeed = 0, quint8 maxSpeed = MaxSpeed);
