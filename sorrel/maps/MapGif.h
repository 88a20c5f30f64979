// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QRect>
#include <QImage>
#include <QString>

class TMapPlayback;

// The game shows 59.7275 frames a second.
constexpr double GameFramesPerSecond = 59.7275;

// What of a playing map goes into an animated GIF.
struct TMapGifRequest {
    qint64 First = 0; // the frame the GIF starts with
    qint64 Frames = 1; // game frames it covers, at most MaxFrames
    int Zoom = 1;
    QRect Area; // in picture pixels; empty: the whole picture
    static constexpr qint64 MaxFrames = 4096; // 68.6 seconds of the game
};

// Plays the map from request.First for request.Frames frames and writes what
// is seen as a GIF that loops forever, at the game's speed: a picture for
// each change (changes less than 1/50 s apart go into one), each only the
// rectangle that changed, its unchanged pixels transparent, with its own
// colour table (a frame of the map never shows more than 241 colours). Replaces the file only when all of it
// is written. Empty on success, else the reason.
QString WriteMapGif(const QString& fileName, TMapPlayback& playback, const TMapGifRequest& request);

// The map's picture as shown, enlarged zoom times, as a PNG file written all
// or nothing. Empty on success, else the reason.
QString WriteMapPng(const QString& fileName, const QImage& picture, int zoom);
