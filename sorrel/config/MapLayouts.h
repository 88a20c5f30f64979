// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QList>
#include <QtGlobal>

class TRomView;

// The game's map records, as far as the tilesets need them.
namespace MapRecords {
constexpr qint32 HeaderLayoutField = 0x00; // map header: its layout
constexpr qint32 LayoutPrimaryField = 0x10; // layout: its two tileset headers
constexpr qint32 LayoutSecondaryField = 0x14;
} // namespace MapRecords

// The two tileset headers one map's layout names, as ROM offsets (-1: the
// word is no pointer into the file).
struct TLayoutTilesets {
    qint32 Primary = -1;
    qint32 Secondary = -1;
};

// Every map of every bank (map bank table -> map headers -> layouts), bank
// after bank, map after map. A bank ends at a word that is no pointer, at
// another bank's list, or after 1024 maps; at most 256 banks. A map whose
// header or layout cannot be read is left out.
QList<TLayoutTilesets> LayoutTilesetsOf(const TRomView& rom, qint32 mapBankTable);
