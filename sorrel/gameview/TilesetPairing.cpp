// SPDX-License-Identifier: GPL-2.0-or-later
#include "TilesetPairing.h"

#include "rom/RomView.h"

#include "anim/TilesetHeader.h"
#include "config/Configuration.h"
#include "config/MapLayouts.h"
#include "rom/Rom.h"

#include <QHash>
#include <QMap>
#include <algorithm>

namespace {
constexpr qint32 MaxTilesets = 1024;

using TTilesetNumbers = QHash<qint32, qint32>; // header offset -> tileset number

TTilesetNumbers TilesetNumbersOf(const TMapTables& t)
{
    TTilesetNumbers numbers;
    // Caps how many table headers get numbers.
    const qint32 tableCount = std::min(t.TilesetCount, MaxTilesets);
    for (qint32 n = 0; n < tableCount; ++n)
        numbers.insert(TilesetHeaderOffset(t.FirstTilesetHeader, t.RomType, n), n);
    for (qsizetype k = 0; k < t.AddedHeaders.size(); ++k)
        numbers.insert(t.AddedHeaders[k], std::max(t.TilesetCount, 0) + qint32(k));
    return numbers;
}
} // namespace

TMapTables MapTablesOf(const TConfiguration& config)
{
    // TilesetCount() includes the added headers, so they are subtracted to get the table's own
    // count.
    return { config.MapBankTable, config.FirstTilesetHeader, config.Rom().RomType,
        config.TilesetCount() - qint32(config.AddedTilesetHeaders.size()), config.AddedTilesetHeaders };
}

QList<TTilesetPair> TilesetPairsOf(const TRomView& rom, const TMapTables& tables)
{
    const TTilesetNumbers numbers = TilesetNumbersOf(tables);
    // QMap iterates by ascending (primary, secondary) numbers, and the later stable_sort on Maps
    // keeps that order for ties.
    QMap<QPair<qint32, qint32>, int> counts;
    for (const TLayoutTilesets& map : LayoutTilesetsOf(rom, tables.MapBankTable))
        if (numbers.contains(map.Primary) && numbers.contains(map.Secondary))
            ++counts[{ numbers.value(map.Primary), numbers.value(map.Secondary) }];
    QList<TTilesetPair> pairs;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        pairs.append({ it.key().first, it.key().second, it.value() });
    std::stable_sort(
        pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.Maps > b.Maps; });
    return pairs;
}

QList<TTilesetPair> PairsWith(const QList<TTilesetPair>& pairs, qint32 n)
{
    QList<TTilesetPair> with;
    // copy_if keeps the input order.
    std::copy_if(pairs.cbegin(), pairs.cend(), std::back_inserter(with),
        [n](const TTilesetPair& p) { return p.Primary == n || p.Secondary == n; });
    return with;
}
