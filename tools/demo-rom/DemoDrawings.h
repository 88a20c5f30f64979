// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>

// The demo's pictures, drawn from formulas: tileset palettes and tiles, the
// frames of the four animations and the doors. Every call gives the same bytes.

// 16 palettes of 16 GBA colours (512 bytes) for the primary and the secondary tileset.
QByteArray DemoPrimaryPalettes();
QByteArray DemoSecondaryPalettes();

// 4bpp tiles of the two demo tilesets, with frame 0 of their animations in the
// animated tiles.
QByteArray DemoPrimaryTiles();
QByteArray DemoSecondaryTiles();

// One frame (step) of an animation as 4bpp tiles, laid out the way the editor
// previews it (2 x 2 tiles for four tiles, 8 tiles a row otherwise).
QByteArray DemoFlowerFrame(int step);
QByteArray DemoWaterFrame(int step);
QByteArray DemoShoreFrame(int step);
QByteArray DemoFountainFrame(int step);
QByteArray DemoBloomFrame(int step); // a flower opening and closing over eight steps
QByteArray DemoJetFrame(int step); // a water jet rising over five steps

// A door's animation: three frames (closed, half open, open) of 2 x 4 tiles,
// 768 bytes. style varies the colours and the panels.
QByteArray DemoDoorGraphics(int style);
