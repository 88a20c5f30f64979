// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "rom/RomType.h"

#include <QList>
#include <QtGlobal>

class TRomView;

// A primary and a secondary tileset that map layouts use together, and on
// how many maps.
struct TTilesetPair {
    qint32 Primary = -1;
    qint32 Secondary = -1;
    int Maps = 0;
    bool operator==(const TTilesetPair&) const = default;
};

class TConfiguration;

// Where the game's tables are and how many tileset headers there are.
struct TMapTables {
    qint32 MapBankTable = 0;
    qint32 FirstTilesetHeader = 0;
    TRomType RomType = TRomType::RubySapphire;
    qint32 TilesetCount = 0; // of the table
    QList<qint32> AddedHeaders = {}; // outside it, numbered from TilesetCount on
};
// The open ROM's tables as Load Rom found them.
TMapTables MapTablesOf(const TConfiguration& config);

// Every pairing the maps use (config/MapLayouts' walk), the most used first
// (equal counts: by tileset numbers). A map whose layout does not lead to
// two numbered tileset headers is left out.
QList<TTilesetPair> TilesetPairsOf(const TRomView& rom, const TMapTables& tables);

// The pairings that have tileset n on either side, in the same order.
QList<TTilesetPair> PairsWith(const QList<TTilesetPair>& pairs, qint32 n);
