#include "ThumbFixtures.h"

#include "RomBuilder.h"

void ThumbFixtures::PlaceCode(RomBuilder& image)
{
    image.Bytes(LoadOffset(), Code());
}
