// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "AnimModel.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

// A whole animation read from the places artists and the decompilation
// projects keep frames: one picture of steps side by side or stacked (a
// strip, or a grid as Sorrel's sheet), an animated GIF, or a folder of
// numbered pictures (0.png, 1.png, ...). The number of steps follows the
// source. Indexed PNGs and GIFs of at most 16 colours give their colour
// numbers; any other picture is matched by colour against the shown palette,
// a colour not in it taking the nearest one.

// The most steps an imported animation may have at the header's speed: what
// the option panel lets the user enter, and no more than the 256 values of
// the game's animation timer.
int MaxImportedSteps(const TAnimHeader& h);

struct TFramesRead {
    QList<QByteArray> Frames; // FrameSize bytes each, one per step
    qint64 ApproximatedPixels = 0; // pixels that took the nearest palette colour
    QString Source; // what was read, for the status line: "the folder flower"
    QStringList Notes; // pictures whose tile count differs from the frame: what was used
    QString Error; // the refusal when not empty; then Frames is empty
};

// Reads path (a folder, a ".gif", or a ".png"/other picture as a strip or
// grid of cells of the animation's arrangement) for animation d with header
// h. Frames of pictures smaller than the frame keep the rest of the current
// frame of that step (zeros for a step the animation does not have yet).
TFramesRead ReadAnimationFrames(const QString& path, const TAnimHeader& h, const TAnimData& d,
    const std::array<TRgb32, 16>& colors);

// Puts the frames into the animation: the step count becomes theirs, and
// the frames go into the steps. When the count stays and no two steps that
// share one frame get different pixels, the frames are overwritten where
// they are (Save writes them in place); otherwise every step gets a frame of
// its own and Save moves the frames to a new place.
void ApplyAnimationFrames(TAnimHeader& h, TAnimData& d, const QList<QByteArray>& frames);

// What a chosen file stands for: a numbered picture (0.png) of a folder
// that holds step 0 is the folder; any other file itself.
QString FrameSourceOf(const QString& chosenFile);

// The status line's text after an import: what was read and how many
// pixels took the nearest colour.
QString FramesImportSummary(const TFramesRead& read);
// "12 pixels took the nearest palette colour." or empty.
QString ApproximatedPixelsText(qint64 approximated);
// After Load Image of one step: the pixels that took the nearest colour, and
// which tiles were used when the picture's tile count is not the frame's.
// Empty when there is nothing to say.
QString LoadedPictureNotes(qint64 approximated, int pictureTiles, int frameTiles);
// For a picture whose tile count differs from the frame's: which tiles were used.
QString TileUseText(int pictureTiles, int frameTiles);
