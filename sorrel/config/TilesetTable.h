// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "MapLayouts.h"
#include "rom/RomType.h"

#include <QList>
#include <QtGlobal>
#include <optional>

class TRomView;

// Where the game keeps its tileset headers: one table of 24-byte records
// (Emerald's headers above 57 lie 8 bytes further, behind two pointer
// words), and the headers map editors add elsewhere that layouts point at.
namespace TilesetTable {
constexpr qint32 HeaderSize = 24;
// Byte 7 of a tileset header is the top byte of its tiles pointer.
constexpr qint32 TilesPointerTopByte = 7;
// Headers outside the table that are numbered, at most.
constexpr qint32 MaxAddedHeaders = 1024;

qint32 HeaderOffset(qint32 firstHeader, TRomType romType, qint32 n);

// Bytes 4 to 15 are the tiles, palettes and blocks pointers into the file.
bool LooksLikeHeader(const TRomView& rom, qint64 offset);

// Map 0.0's primary tileset, walked back over every 24-byte record whose
// byte 7 is 0x08; nothing when a word on the way cannot be read.
std::optional<qint32> FirstHeaderFromMap0(const TRomView& rom, qint32 mapBankTable);

// The start of the table: of the runs of headers that the most used headers
// lie in (each walked back as from map 0.0), the one whose tilesets
// 0..highestNumber the most maps use; map 0.0's run where it is as good.
// So a map 0.0 pointed at a header of its own keeps the table where it is,
// and an unchanged game gets map 0.0's run. Nothing when no map is read.
// maps: every map's layout tilesets (LayoutTilesetsOf).
std::optional<qint32> FindFirstHeader(const TRomView& rom, TRomType romType, qint32 mapBankTable,
    const QList<TLayoutTilesets>& maps, qint32 highestNumber);

// The headers the maps use that are not tilesets 0..highestNumber of the
// table: ascending by offset, at most MaxAddedHeaders, each one that looks
// like a header.
QList<qint32> AddedHeaders(const TRomView& rom, TRomType romType, const QList<TLayoutTilesets>& maps,
    qint32 firstHeader, qint32 highestNumber);
} // namespace TilesetTable
