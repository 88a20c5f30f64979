#pragma once

#include "IndexedPng.h"

#include <QList>
#include <QString>

// The time one step of an animation stays on screen, in hundredths of a
// second (the unit of a GIF frame delay), for the header's Speed.
int GifDelayFromSpeed(int speed);

// Writes the pictures (all of one size, colour numbers 0 to 15 of the first
// picture's palette) as a GIF that loops forever, each picture shown for
// delay hundredths of a second and enlarged zoom times without smoothing.
// Replaces the file only when all of it is written. Empty on success, else the reason.
QString WriteAnimatedGif(
    const QString& fileName, const QList<TIndexedPicture>& pictures, int delay, int zoom);
