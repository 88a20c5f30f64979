// SPDX-License-Identifier: GPL-2.0-or-later
#include "AnimModel.h"

TTilesetAnimData::TTilesetAnimData()
{
    FrameGfx.WidthInTiles = 1;
    FrameGfx.HeightInTiles = 4;
}

TAnimSize AnimShape(quint16 tileAmount)
{
    // Order matters. 8 is also a multiple of 4 but takes 8 by 1; 12 gives 4 by 3; 6 gives 6 by 1.
    if (tileAmount == 4)
        return { 2, 2 };
    if (tileAmount % 8 == 0)
        return { 8, quint8(tileAmount / 8) };
    if (tileAmount % 4 != 0)
        return { quint8(tileAmount), 1 };
    return { 4, quint8(tileAmount / 4) };
}
