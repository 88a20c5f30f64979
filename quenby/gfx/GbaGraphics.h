// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <array>
#include <span>

// Screen colour: red + 256 × green + 65536 × blue, each 0..255.
using ScreenColor = quint32;

// Colour table: Entries[row][colour number], 16 palette rows of 16 colours.
struct ColorTable {
    std::array<std::array<ScreenColor, 16>, 16> Entries {};
    ScreenColor Entry(int colorNumber, int row) const { return Entries[row][colorNumber]; }
};

// Each 5-bit component times 8 (31 becomes 248); bit 15 is ignored.
ScreenColor GBAToRGB(quint16 gbaColor);
QColor ToQColor(ScreenColor color);

// Row p, colour i from word 16p + i; words beyond the span count as 0.
ColorTable BuildColorTable(std::span<const quint16> words);

// Draws tile t (0..1023) of tileData with palette row `row` (0 unless a tile
// names its own) of table, tiles laid out eight to a row (top-left at
// 8 × (t mod 8), 8 × (t div 8)). Colour 0 is transparent: those pixels keep
// what the surface had. Tile bytes missing from tileData count as 0; pixels
// outside the surface are skipped.
void DrawTile(
    QImage& surface, int tileNumber, const QByteArray& tileData, const ColorTable& table, int row = 0);
