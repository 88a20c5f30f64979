// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>

// The metatiles of the two demo tilesets, 16 bytes each (bottom layer's
// four map entries, then the top layer's): grass, paths, water, shore and
// flowers in the primary; walls, the fountain, flower beds and the water jet
// in the secondary. Every call gives the same bytes.
QByteArray DemoPrimaryMetatiles();
QByteArray DemoSecondaryMetatiles();

// The palette slots the metatiles draw the animations with (the demo's
// palettes are all alike, so every slot shows the same colours).
constexpr int DemoGroundSlot = 0;
constexpr int DemoWaterSlot = 2; // the water and the shore (one shore metatile uses DemoSandSlot)
constexpr int DemoSandSlot = 4;
constexpr int DemoFlowerSlot = 3;
constexpr int DemoWallSlot = 7;
constexpr int DemoFountainSlot = 8;
constexpr int DemoBloomSlot = 9;
