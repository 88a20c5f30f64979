// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "MapNameTables.h"
#include "rom/RomType.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class TRomView;

// A connection of a map to the next: the neighbour's edge is drawn beside the
// map's, shifted by Offset metatiles along it.
struct TMapConnection {
    enum class TDirection { South = 1, North = 2, West = 3, East = 4, Dive = 5, Emerge = 6 };
    TDirection Direction = TDirection::South;
    qint32 Offset = 0;
    int Group = 0;
    int Number = 0;
    bool operator==(const TMapConnection&) const = default;
};

// One map as its header and layout give it (offsets in the file).
struct TMapEntry {
    int Group = 0;
    int Number = 0;
    qint32 Header = 0;
    qint32 Layout = 0;
    int Width = 0; // in metatiles
    int Height = 0;
    qint32 Blocks = 0; // Width * Height halfwords, row by row
    qint32 Border = 0; // BorderWidth * BorderHeight halfwords
    int BorderWidth = 2;
    int BorderHeight = 2;
    qint32 PrimaryTileset = 0; // tileset header offsets
    qint32 SecondaryTileset = 0;
    // Tileset numbers: the table's, or those given to the headers outside it
    // (TMapPlaces::AddedHeaders); -1 for a header that is not numbered.
    qint32 PrimaryNumber = -1;
    qint32 SecondaryNumber = -1;
    int Section = 0; // of the map's name
    QString Name;
    QList<TMapConnection> Connections;

    QString Id() const { return QStringLiteral("%1.%2").arg(Group).arg(Number); }
};

// Where the game's map tables are.
struct TMapPlaces {
    qint32 MapBankTable = 0;
    TRomType RomType = TRomType::RubySapphire;
    qint32 FirstTilesetHeader = 0;
    qint32 TilesetCount = 0; // the tileset table's headers
    // The headers outside the table that the maps use, ascending by offset:
    // tilesets TilesetCount on (TConfiguration::AddedTilesetHeaders).
    QList<qint32> AddedHeaders;
    std::optional<TMapNameTable> Names;
};

// Every map the game's tables lead to, and why the walk ended early if it did.
struct TMapList {
    QList<TMapEntry> Maps;
    QStringList Notes;

    // The map group.number, or null.
    const TMapEntry* Find(int group, int number) const;
};

// Bounds of the walk: a damaged or hostile table ends the list with a note.
namespace MapBounds {
constexpr int MaxGroups = 256;
constexpr int MaxMapsPerGroup = 1024;
constexpr int MaxMaps = 8192;
constexpr int MaxSide = 1024; // metatiles
constexpr int MaxArea = 0x10000; // metatiles of one map: a picture of 64 MiB at most
constexpr int MaxBorderSide = 64;
constexpr int MaxConnections = 64;
} // namespace MapBounds

// Walks the map bank table: groups until a word that is no pointer, each
// group's maps until a word that is no pointer or where another group's list
// begins. A map whose header, layout or data does not fit the file ends its
// group with a note.
TMapList ReadMapList(const TRomView& rom, const TMapPlaces& places);
