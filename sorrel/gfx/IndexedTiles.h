// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Gfx.h"
#include "IndexedPng.h"

#include <QByteArrayView>
#include <array>
#include <span>

// Copying 4bpp tiles to and from a picture of colour numbers, without any
// colour matching: the tile's nibbles are the picture's numbers.

QList<TRgb32> PaletteEntries(const std::array<TRgb32, TPalette::ColorCount>& colors);

// Draws widthInTiles x heightInTiles tiles of tileBytes, in reading order, at
// (left, top) of the picture; tiles beyond tileBytes show colour 0.
void PutTiles(TIndexedPicture& picture, int left, int top, QByteArrayView tileBytes, int widthInTiles,
    int heightInTiles);

// The reverse: the tiles at (left, top) into tileBytes, as far as it reaches.
// Colour numbers above 15 are cut to their low four bits; check them first.
void TakeTiles(const TIndexedPicture& picture, int left, int top, std::span<quint8> tileBytes,
    int widthInTiles, int heightInTiles);

// The frame the preview shows (W x H tiles of Data) as colour numbers with
// the shown palette.
TIndexedPicture FrameToIndexed(const TGFX& gfx, const std::array<TRgb32, TPalette::ColorCount>& colors);

// Like LoadFromBitmap, but takes the numbers as they are: W and H become the
// picture's size in whole tiles and its tiles fill Data in its reading order
// (as far as Data reaches; later tiles keep their bytes). The picture must
// have passed CheckSixteenColors.
void LoadFromIndexed(TGFX& gfx, const TIndexedPicture& picture);
