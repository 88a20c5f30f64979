#include "TilesetPairing.h"

#include "RomView.h"

#include "anim/TilesetHeader.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>

namespace {
// The game's map records, as far as the pairing needs them.
constexpr qint32 MapHeaderLayoutField = 0x00;
constexpr qint32 LayoutPrimaryField = 0x10;
constexpr qint32 LayoutSecondaryField = 0x14;

constexpr int MaxBanks = 256;
constexpr int MaxMapsPerBank = 1024;
constexpr qint32 MaxTilesets = 1024;

using TTilesetNumbers = QHash<qint32, qint32>; // header offset -> tileset number

TTilesetNumbers TilesetNumbersOf(const TMapTables& t)
{
    TTilesetNumbers numbers;
    for (qint32 n = 0; n < std::min(t.TilesetCount, MaxTilesets); ++n)
        numbers.insert(TilesetHeaderOffset(t.FirstTilesetHeader, t.RomType, n), n);
    return numbers;
}

QList<qint32> BankLists(const TRomView& rom, qint32 mapBankTable)
{
    QList<qint32> banks;
    for (int b = 0; b < MaxBanks; ++b) {
        const auto list = rom.Pointer(qint64(mapBankTable) + 4 * b);
        if (!list)
            break;
        banks.append(*list);
    }
    return banks;
}

std::optional<TTilesetPair> PairOfMap(const TRomView& rom, qint32 mapHeader, const TTilesetNumbers& numbers)
{
    const auto layout = rom.Pointer(qint64(mapHeader) + MapHeaderLayoutField);
    if (!layout)
        return std::nullopt;
    const auto primary = rom.Pointer(qint64(*layout) + LayoutPrimaryField);
    const auto secondary = rom.Pointer(qint64(*layout) + LayoutSecondaryField);
    if (!primary || !secondary || !numbers.contains(*primary) || !numbers.contains(*secondary))
        return std::nullopt;
    return TTilesetPair { numbers.value(*primary), numbers.value(*secondary), 1 };
}
} // namespace

QList<TTilesetPair> TilesetPairsOf(const TRomView& rom, const TMapTables& tables)
{
    const TTilesetNumbers numbers = TilesetNumbersOf(tables);
    const QList<qint32> banks = BankLists(rom, tables.MapBankTable);
    QSet<qint32> listStarts(banks.begin(), banks.end());
    listStarts.insert(tables.MapBankTable);
    QMap<QPair<qint32, qint32>, int> counts;
    for (qint32 list : banks) {
        for (int m = 0; m < MaxMapsPerBank; ++m) {
            const qint64 at = qint64(list) + 4 * m;
            if (m > 0 && listStarts.contains(qint32(at)))
                break;
            const auto header = rom.Pointer(at);
            if (!header)
                break;
            if (const auto pair = PairOfMap(rom, *header, numbers))
                ++counts[{ pair->Primary, pair->Secondary }];
        }
    }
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
    std::copy_if(pairs.cbegin(), pairs.cend(), std::back_inserter(with),
        [n](const TTilesetPair& p) { return p.Primary == n || p.Secondary == n; });
    return with;
}
