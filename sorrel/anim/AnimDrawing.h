// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "AnimModel.h"

#include <QImage>
#include <QSize>

// What an image control needs: the picture, and the size on screen to which
// the control stretches it.
struct TStretchImage {
    QImage Picture;
    QSize Size;
};

// Renders FrameGfx, sized from animation a, with palette paletteNr of the
// state's palette; the picture is the frame at one pixel per tile pixel and
// the size that times zoom. The caller has put the step's frame into FrameGfx.
void DrawAnimFrame(TTilesetAnimData& state, TStretchImage& image, int a, int zoom, int paletteNr);

// Draws tile tileNr of FrameGfx onto the picture at tile position (x, y).
void DrawFrameTile(TTilesetAnimData& state, TStretchImage& image, int tileNr, int paletteNr, int x, int y);

// Copies the frame of a step into FrameGfx's Data (at most the 64 KiB it
// holds) and makes the tile cache redraw; and back into the frame array.
void CopyStepToFrameGfx(TTilesetAnimData& state, int a, int step);
void CopyFrameGfxToStep(TTilesetAnimData& state, int a, int step);
