// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "doors/GameInfo.h"

#include <QList>
#include <QString>
#include <bitset>

class RomFile;

// How the game lays out its map tileset slots (BG tiles, metatiles and
// palettes): the primary tileset's come first, the secondary's follow.
struct TilesetSlots {
    int PrimaryMetatiles = 512; // metatile ids below this are the primary's
    int PrimaryPalettes = 6; // palette slots 0 .. this − 1 come from the primary
    int PaletteSlots = 12; // slots loaded from the two tilesets in all
};
TilesetSlots TilesetSlotsOf(GameFamily family);

// File offset of the map bank table (the list of map groups) of a listed
// version, or -1 for a version the list does not have.
qint64 MapGroupsOffset(const GameInfo& game);

inline constexpr int MetatileIdCount = 1024; // bits 0-9 of a map block

// The maps of the ROM as their tables lead to them: for each map the two
// tilesets its layout names and which metatiles its blocks use. Every count
// and pointer is bounded, so a damaged or hostile table ends the walk early
// (Problem says where), never reads outside the file and never runs long.
class MapTables {
public:
    struct Map {
        int Group = 0;
        int Number = 0;
        qint64 Primary = 0; // file offsets of the tileset headers
        qint64 Secondary = 0;
        std::bitset<MetatileIdCount> Metatiles;
    };

    static MapTables Walk(const RomFile& rom, const GameInfo& game);

    const QList<Map>& Maps() const { return maps; }
    // Why the walk found no map or stopped early; empty when it ended where
    // the tables end.
    const QString& Problem() const { return problem; }

private:
    QList<Map> maps;
    QString problem;
};

// The tilesets a door's metatile is drawn with: of the maps whose blocks
// hold it, the secondary tileset most of them use (the first met on a tie)
// and the primary most of those use.
struct MetatileTilesets {
    bool Found = false;
    qint64 Primary = -1;
    qint64 Secondary = -1;
    int MapsWithPair = 0; // maps holding the metatile with these two tilesets
    int MapsWithMetatile = 0; // maps holding it at all
    int FirstGroup = 0, FirstNumber = 0; // the first such map, as "group.number"
};
MetatileTilesets TilesetsOfMetatile(const MapTables& tables, quint16 metatile);
