// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "RomBuilder.h"

#include <QList>

// A game's map tables in the form the games keep them, written into a ROM
// image: the map bank table (one pointer per group) at the version's place,
// each group's list of map header pointers (the lists one after another),
// map headers (layout pointer at +0x00, 0x1C bytes), layouts (+0x00 width,
// +0x04 height, +0x08 border, +0x0C blocks, +0x10 primary, +0x14 secondary
// tileset), block data (u16 a block, bits 0-9 the metatile) and tileset
// headers (+0x01 isSecondary, +0x08 16 palettes of 16 colours).
class MapTablesBuilder {
public:
    // The groups table at groupsOffset; everything else from dataOffset on.
    MapTablesBuilder(RomBuilder& rom, qint32 groupsOffset, qint32 dataOffset);

    // Colour c of palette p of the tileset tagged `tag`: red c, green p, blue tag.
    static quint16 TilesetColour(int tag, int palette, int colour)
    {
        return quint16(colour | palette << 5 | tag << 10);
    }

    // A tileset header with its 16 palettes; returns its offset.
    qint32 Tileset(int tag, bool secondary);
    // A map of group `group` (added in order within it) of width × height
    // blocks, the metatile ids taken from `metatiles` in turn; returns its header.
    qint32 Map(
        int group, int width, int height, const QList<quint16>& metatiles, qint32 primary, qint32 secondary);
    // Writes the lists and the groups table; returns the offset of group g's list in Lists.
    void Finish();

    QList<qint32> Lists; // after Finish: each group's list
    qint32 End() const { return next; }

private:
    qint32 Place(qint32 size);

    RomBuilder& rom;
    qint32 groups;
    qint32 next;
    QList<QList<qint32>> headers; // per group
};

// Where the games keep their map bank table (gMapGroups, file offsets).
inline constexpr qint32 FireRed10MapGroups = 0x3526A8;
inline constexpr qint32 Ruby10MapGroups = 0x308588;
inline constexpr qint32 EmeraldMapGroups = 0x486578;
