// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Colors.h"
#include "IndexedPng.h"

#include <QImage>
#include <array>

// Colour numbers for picture colours. A colour of the palette takes its
// number (a colour there twice: an even, left pixel the highest number, an
// odd one the lowest, so that a picture drawn with such a palette reads
// back); any other colour takes the nearest palette colour, with the same
// preference among equally near ones.
struct TColorMatch {
    quint8 ColorNr = 0;
    bool Exact = true;
};
TColorMatch MatchPaletteColor(TRgb32 color, const std::array<TRgb32, 16>& colors, bool evenPixel);

// The picture as colour numbers of the palette; approximated counts the
// pixels that took the nearest colour.
TIndexedPicture MatchPictureToPalette(
    const QImage& image, const std::array<TRgb32, 16>& colors, qint64& approximated);
