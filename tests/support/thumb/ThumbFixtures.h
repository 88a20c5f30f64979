// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "ThumbFixtureSymbols.h"

#include <QByteArray>

class RomBuilder;

// The game-like THUMB routines of tests/support/thumb/*.s, assembled and
// linked to run at 0x08000000 + LoadOffset(). Their labels are the ROM
// offsets in namespace ThumbSymbol (for example ThumbSymbol::init_general).
namespace ThumbFixtures {
QByteArray Code();
qint32 LoadOffset();

// Puts the code into the image at LoadOffset().
void PlaceCode(RomBuilder& image);

// A GBA pointer to a code label, with the THUMB bit, as the game stores it.
inline quint32 CodePointer(qint32 offset)
{
    return 0x08000000u + quint32(offset) + 1;
}
// A GBA pointer to a data label.
inline quint32 DataPointer(qint32 offset)
{
    return 0x08000000u + quint32(offset);
}
} // namespace ThumbFixtures
