// SPDX-License-Identifier: GPL-2.0-or-later
#include "GameCounts.h"

TGameCounts GameCountsOf(TRomType romType)
{
    // FireRed/LeafGreen give the primary 640 tiles and metatiles and 7 palettes. Any type other
    // than Emerald gets the defaults.
    switch (romType) {
    case TRomType::FireRedLeafGreen:
        return { 640, 1024, 640, 1024, 7, 13 };
    case TRomType::Emerald:
        return { 512, 1024, 512, 1024, 6, 13 };
    default:
        return { 512, 1024, 512, 1024, 6, 12 };
    }
}
