// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "gfx/IndexedPng.h"
#include "gfx/Palette.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <array>

// A frame of `tiles` tiles whose every byte differs from its neighbours and
// from the same byte of another seed's frame.
inline QByteArray PatternFrame(int tiles, int seed)
{
    QByteArray frame(tiles * 32, '\0');
    for (int i = 0; i < frame.size(); ++i)
        frame[i] = char((i * 7 + seed * 29 + i / 32) & 0xFF);
    return frame;
}

// Sixteen colours as the program shows GBA colours (multiples of 8), with
// colour 0 and colour 5 equal, as GBA palettes often have.
inline std::array<TRgb32, 16> PaletteWithDuplicate()
{
    std::array<TRgb32, 16> colors {};
    for (int i = 0; i < 16; ++i)
        colors[i] = TRgb32(i * 8) << 16 | TRgb32(248 - i * 8) << 8 | TRgb32((i * 40) & 0xF8);
    colors[5] = colors[0];
    return colors;
}

// An 8-bit palette PNG written by Qt, which keeps a colour number beyond
// the palette as it is: the faults a sheet from another tool may have.
inline void WriteQtIndexedPng(
    const QString& name, int width, int height, int paletteEntries, int x, int y, int colorNr)
{
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < paletteEntries; ++i)
        table << qRgb(i * 8 % 256, 16, 32);
    image.setColorTable(table);
    image.fill(1);
    image.scanLine(y)[x] = uchar(colorNr);
    image.save(name, "PNG");
}
