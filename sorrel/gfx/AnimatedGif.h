// SPDX-License-Identifier: GPL-2.0-or-later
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

struct TGifRead {
    // Every frame as the whole screen shows it then (earlier frames below,
    // transparent pixels and disposal as the file says).
    QList<TIndexedPicture> Frames;
    // The frames' numbers are the file's colour numbers when one table of at
    // most 16 colours serves every frame (as pixel artists' tools and Sorrel
    // write it); otherwise they index each picture's own Colors, to be
    // matched by colour.
    bool Indexed = false;
    QString Error; // the refusal when not empty; then Frames is empty
};

// Reads an animated (or single-picture) GIF.
TGifRead ReadAnimatedGif(const QString& fileName);
