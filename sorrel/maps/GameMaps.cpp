// SPDX-License-Identifier: GPL-2.0-or-later
#include "GameMaps.h"

#include "config/Configuration.h"
#include "rom/RomView.h"
#include "rom/Rom.h"

namespace {
constexpr qint32 RevisionByte = 0xBC;
}

TMapPlaces MapPlacesOf(const TConfiguration& config)
{
    const TRom& rom = config.Rom();
    const TRomView view(rom.View());
    TMapPlaces places;
    places.MapBankTable = config.MapBankTable;
    places.RomType = rom.RomType;
    places.FirstTilesetHeader = config.FirstTilesetHeader;
    places.AddedHeaders = config.AddedTilesetHeaders;
    // Only the numbered headers count here: a configuration of 30 tilesets with 2 added headers
    // gives 28.
    places.TilesetCount = config.TilesetCount() - qint32(places.AddedHeaders.size());
    const QString code = rom.GameCode + rom.LanguageCode;
    // A ROM too short to hold this byte counts as revision 0.
    const quint8 revision = view.Holds(RevisionByte, 1) ? quint8(rom.View()[RevisionByte]) : 0;
    // Names are set only for a game code, language code and revision that KnownMapNameTable knows.
    // Otherwise Names stays as TMapPlaces leaves it.
    if (const auto known = KnownMapNameTable(code, revision))
        places.Names = CheckedMapNameTable(view, *known);
    return places;
}

TMapList ReadGameMaps(const TConfiguration& config)
{
    TMapList list = ReadMapList(TRomView(config.Rom().View()), MapPlacesOf(config));
    // The list is still read, and this note is put first among its notes.
    if (config.MapBankTable == 0)
        list.Notes.prepend(QStringLiteral("The settings do not lead to the map bank table (MapBankHeader)."));
    return list;
}
