// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "anim/TilesetHeader.h"

#include <QList>
#include <array>

class TRomView;

// One entry of a metatile: a GBA text-mode map entry.
struct TMetatileEntry {
    quint16 Raw = 0;

    int Tile() const { return Raw & 0x3FF; } // BG tile number, 0 ... 1023
    bool HFlip() const { return (Raw & 0x400) != 0; }
    bool VFlip() const { return (Raw & 0x800) != 0; }
    int PaletteSlot() const { return Raw >> 12; }
};

// A 16 x 16 pixel block of the map: 16 bytes in the ROM, the bottom layer's
// four entries (top-left, top-right, bottom-left, bottom-right), then the
// top layer's in the same order.
struct TMetatile {
    static constexpr int Bytes = 16;
    static constexpr int EntriesPerLayer = 4;
    std::array<TMetatileEntry, 8> Entries {};

    TMetatileEntry Bottom(int quarter) const { return Entries[size_t(quarter)]; }
    TMetatileEntry Top(int quarter) const { return Entries[size_t(EntriesPerLayer + quarter)]; }
};

// How many metatiles a tileset has. The count is not stored: the attribute
// array (2 bytes a metatile in Ruby/Sapphire/Emerald, 4 in FireRed/LeafGreen)
// has as many entries and normally follows the metatiles, so the distance
// tells it. Either way the count stays within the game's numbering for the
// tileset's kind and within the ROM's bytes.
int MetatileCountOf(const TRomView& rom, const TTilesetHeader& header, TRomType romType);

// The tileset's metatiles (header holds ROM offsets, as ReadTilesetHeader gives it).
QList<TMetatile> ReadMetatiles(const TRomView& rom, const TTilesetHeader& header, TRomType romType);
