// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "GameVram.h"
#include "Metatiles.h"

#include <QImage>
#include <QPoint>

// Draws a metatile as the game composes it: the bottom layer over the
// backdrop (colour 0 of palette slot 0), then the top layer with colour 0
// transparent; each entry with its flips and its palette slot. at is the
// top-left pixel in target (Format_RGB32), which must hold the 16 x 16 pixels.
void DrawMetatile(QImage& target, QPoint at, const TMetatile& metatile, const TGameVram& vram);
