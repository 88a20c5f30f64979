// SPDX-License-Identifier: GPL-2.0-or-later
#include "MapLayouts.h"

#include "rom/RomView.h"

#include <QSet>

namespace {
using namespace MapRecords;

// Limits that bound the walk, so a damaged table cannot run on without end.
constexpr int MaxBanks = 256;
constexpr int MaxMapsPerBank = 1024;

QList<qint32> BankLists(const TRomView& rom, qint32 mapBankTable)
{
    QList<qint32> banks;
    // Banks are read as 4-byte words from the bank table until the first word that is no pointer.
    for (int b = 0; b < MaxBanks; ++b) {
        const auto list = rom.Pointer(qint64(mapBankTable) + 4 * b);
        if (!list)
            break;
        banks.append(*list);
    }
    return banks;
}
} // namespace

QList<TLayoutTilesets> LayoutTilesetsOf(const TRomView& rom, qint32 mapBankTable)
{
    const QList<qint32> banks = BankLists(rom, mapBankTable);
    QSet<qint32> listStarts(banks.begin(), banks.end());
    // The bank table itself counts as a list start, so a bank list that runs into it or into
    // another bank's list ends there. m > 0 keeps a list from stopping at its own start.
    listStarts.insert(mapBankTable);
    QList<TLayoutTilesets> maps;
    for (qint32 list : banks) {
        for (int m = 0; m < MaxMapsPerBank; ++m) {
            const qint64 at = qint64(list) + 4 * m;
            if (m > 0 && listStarts.contains(qint32(at)))
                break;
            const auto header = rom.Pointer(at);
            // A header word that is no pointer ends the bank, while an unreadable layout only
            // skips this one map.
            if (!header)
                break;
            const auto layout = rom.Pointer(qint64(*header) + HeaderLayoutField);
            if (!layout)
                continue;
            maps.append({ rom.Pointer(qint64(*layout) + LayoutPrimaryField).value_or(-1),
                rom.Pointer(qint64(*layout) + LayoutSecondaryField).value_or(-1) });
        }
    }
    return maps;
}
