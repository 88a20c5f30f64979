// SPDX-License-Identifier: GPL-2.0-or-later
#include "gfx/DoorDrawing.h"

#include "gfx/BuiltInPalettes.h"

#include <QPainter>

// Prepares the built-in palette the door preview draws with and draws the preview's strip of eight
// tiles onto a scratch picture. EnlargeDoorStrip then scales that strip up four times, and
// NewScratchPicture makes a scratch picture large enough to hold it.
DoorPalette PrepareDoorPalette(const QString& paletteSetting)
{
    DoorPalette palette;
    palette.Id = PaletteIdFromSetting(paletteSetting);
    palette.Words = PaletteWords(LoadBuiltInPalette(palette.Id));
    palette.Table = BuildColorTable(palette.Words);
    for (int i = 0; i < 16; ++i)
        palette.Colors[i] = ToQColor(GBAToRGB(palette.Words[i]));
    return palette;
}

void DrawDoorTiles(QImage& scratch, const QByteArray& graphics, const ColorTable& table)
{
    // Only tiles 0..7 are drawn, the eight tiles of one 1 × 2 frame.
    for (int tile = 0; tile < 8; ++tile)
        DrawTile(scratch, tile, graphics, table);
}

void DrawDoorTiles(QImage& scratch, const QByteArray& graphics, const DoorColors& colors)
{
    // The backdrop is painted first, since colour 0 leaves what lies beneath. The temporary
    // QPainter ends at the semicolon, before DrawTile writes to the image.
    QPainter(&scratch).fillRect(0, 0, DoorStripWidth, DoorStripHeight, ToQColor(colors.Backdrop));
    for (int tile = 0; tile < 8; ++tile)
        DrawTile(scratch, tile, graphics, colors.Table, colors.RowOfBlockTile(tile));
}

QImage EnlargeDoorStrip(const QImage& scratch)
{
    // FastTransformation repeats pixels, so 64 × 8 becomes 256 × 32 with sharp edges.
    return scratch.copy(0, 0, DoorStripWidth, DoorStripHeight)
        .scaled(DoorStripWidth * DoorPreviewScale, DoorStripHeight * DoorPreviewScale, Qt::IgnoreAspectRatio,
            Qt::FastTransformation);
}

QImage NewScratchPicture(const QColor& background, int width, int height)
{
    // Smaller sizes are raised to 64 × 8, so the strip always fits.
    QImage scratch(qMax(width, DoorStripWidth), qMax(height, DoorStripHeight), QImage::Format_RGB32);
    scratch.fill(background);
    return scratch;
}
