// SPDX-License-Identifier: GPL-2.0-or-later
#include "ThumbFixtures.h"

#include "RomBuilder.h"

void ThumbFixtures::PlaceCode(RomBuilder& image)
{
    // The code goes where it was linked, so the ThumbSymbol offsets hold.
    image.Bytes(LoadOffset(), Code());
}
