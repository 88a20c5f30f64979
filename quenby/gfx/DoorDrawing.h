// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "gfx/DoorColors.h"
#include "gfx/GbaGraphics.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <array>

// The drawing steps of the door preview: the main window owns the pictures
// and the editor-mode steps (tile editor colours, colour buttons).

struct DoorPalette {
    int Id = 1; // built-in palette id chosen by the setting
    std::array<quint16, 16> Words {}; // its 16 GBA colour words
    std::array<QColor, 16> Colors; // GBAToRGB of each word, for the tile editor and colour buttons
    ColorTable Table; // row 0 holds the palette, the other rows are black
};

// From the "Palette" setting's text ("0" or missing means id 1).
DoorPalette PrepareDoorPalette(const QString& paletteSetting);

inline constexpr int DoorStripWidth = 64; // 8 tiles side by side
inline constexpr int DoorStripHeight = 8;
inline constexpr int DoorPreviewScale = 4; // 256 × 32 on screen

// Draws tiles 0..7 of graphics (tile t at x = 8t) onto the scratch picture's
// top-left 64 × 8 strip; colour 0 leaves the scratch picture's background.
void DrawDoorTiles(QImage& scratch, const QByteArray& graphics, const ColorTable& table);
// The same in a door's own colours: the strip first shows the backdrop, and
// each tile uses the row of its place in its frame.
void DrawDoorTiles(QImage& scratch, const QByteArray& graphics, const DoorColors& colors);

// The scratch picture's 64 × 8 strip enlarged four times, without smoothing.
QImage EnlargeDoorStrip(const QImage& scratch);

// A scratch picture of at least 64 × 8 pixels filled with background.
QImage NewScratchPicture(const QColor& background, int width = DoorStripWidth, int height = DoorStripHeight);
