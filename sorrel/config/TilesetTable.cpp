// SPDX-License-Identifier: GPL-2.0-or-later
#include "TilesetTable.h"

#include "rom/RomView.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace {
constexpr qint32 EmeraldLastUnshiftedTileset = 57;
constexpr qint32 EmeraldShift = 8;
// Longer than any game's table; a walk over 0x08 bytes stops there.
constexpr int MaxWalkBack = 4096;
// How many of the most used headers propose a table start.
constexpr int ProposingHeaders = 8;

// Steps back 24 bytes at a time while byte 7 of the record is 0x08, and returns the lowest record
// that passed. If from itself fails, from is returned. Example: records at 0x1000 and 0xFE8 pass
// and the one at 0xFD0 does not, so the result is 0xFE8. A record that Holds refuses ends the
// walk.
qint32 WalkBack(const TRomView& rom, qint32 from)
{
    qint32 first = from;
    qint64 p = from;
    for (int step = 0; step < MaxWalkBack; ++step, p -= TilesetTable::HeaderSize) {
        if (!rom.Holds(p + TilesetTable::TilesPointerTopByte, 1)
            || quint8(rom.Bytes()[p + TilesetTable::TilesPointerTopByte]) != GbaAddress::RomBaseTopByte)
            break;
        first = qint32(p);
    }
    return first;
}

// Maps per tileset header offset, primaries and secondaries together.
QHash<qint32, int> MapsPerHeader(const QList<TLayoutTilesets>& maps)
{
    QHash<qint32, int> uses;
    for (const TLayoutTilesets& m : maps) {
        // Negative offsets are not counted. A map that uses one header as both primary and
        // secondary counts it twice.
        if (m.Primary >= 0)
            ++uses[m.Primary];
        if (m.Secondary >= 0)
            ++uses[m.Secondary];
    }
    return uses;
}

qint64 TableUses(const QHash<qint32, int>& uses, qint32 first, TRomType romType, qint32 highestNumber)
{
    qint64 score = 0;
    // A negative highestNumber scores 0.
    for (qint32 n = 0; n <= highestNumber; ++n)
        score += uses.value(TilesetTable::HeaderOffset(first, romType, n));
    return score;
}
} // namespace

namespace TilesetTable {
qint32 HeaderOffset(qint32 firstHeader, TRomType romType, qint32 n)
{
    // Example: in Emerald, tileset 57 lies at firstHeader + 1368 and tileset 58 at firstHeader +
    // 1400 (24 × 58 + 8). Other games add no shift.
    const qint32 shift = romType == TRomType::Emerald && n > EmeraldLastUnshiftedTileset ? EmeraldShift : 0;
    return firstHeader + HeaderSize * n + shift;
}

bool LooksLikeHeader(const TRomView& rom, qint64 offset)
{
    return rom.Holds(offset, HeaderSize) && rom.Pointer(offset + 4) && rom.Pointer(offset + 8)
        && rom.Pointer(offset + 12);
}

std::optional<qint32> FirstHeaderFromMap0(const TRomView& rom, qint32 mapBankTable)
{
    // Follows four pointers: the bank table's first entry to bank 0, that bank's first entry to
    // map 0.0's header, the word at that header's start to its layout, and the layout's primary
    // tileset field. Any unreadable pointer gives nothing.
    const auto bank0 = rom.Pointer(mapBankTable);
    const auto map0 = bank0 ? rom.Pointer(*bank0) : std::nullopt;
    const auto layout = map0 ? rom.Pointer(*map0) : std::nullopt;
    const auto primary = layout ? rom.Pointer(qint64(*layout) + MapRecords::LayoutPrimaryField) : std::nullopt;
    if (!primary)
        return std::nullopt;
    return WalkBack(rom, *primary);
}

std::optional<qint32> FindFirstHeader(const TRomView& rom, TRomType romType, qint32 mapBankTable,
    const QList<TLayoutTilesets>& maps, qint32 highestNumber)
{
    const QHash<qint32, int> uses = MapsPerHeader(maps);
    const std::optional<qint32> fromMap0 = FirstHeaderFromMap0(rom, mapBankTable);
    QList<std::pair<int, qint32>> used; // (maps, header)
    for (auto it = uses.cbegin(); it != uses.cend(); ++it)
        used.append({ it.value(), it.key() });
    // Most used first, with ties broken by the lower offset, so the result does not depend on
    // QHash order.
    std::sort(used.begin(), used.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    QList<qint32> candidates;
    if (fromMap0)
        candidates << *fromMap0;
    // Starts already proposed are dropped, so several used headers in one run propose it only
    // once.
    for (qsizetype i = 0; i < std::min<qsizetype>(used.size(), ProposingHeaders); ++i)
        if (const qint32 start = WalkBack(rom, used[i].second); !candidates.contains(start))
            candidates << start;
    if (candidates.isEmpty())
        return std::nullopt;
    // The first candidate is map 0.0's: a later one must do better to win.
    qint32 best = candidates.front();
    qint64 bestUses = TableUses(uses, best, romType, highestNumber);
    for (qint32 c : candidates) {
        const qint64 score = TableUses(uses, c, romType, highestNumber);
        // A tie keeps the earlier candidate: map 0.0's run when it was read, else the run of the
        // most used header.
        if (score > bestUses) {
            best = c;
            bestUses = score;
        }
    }
    return best;
}

QList<qint32> AddedHeaders(const TRomView& rom, TRomType romType, const QList<TLayoutTilesets>& maps,
    qint32 firstHeader, qint32 highestNumber)
{
    QSet<qint32> table;
    // The set is built with HeaderOffset, so Emerald's shifted positions count as table entries.
    for (qint32 n = 0; n <= highestNumber; ++n)
        table.insert(HeaderOffset(firstHeader, romType, n));
    QSet<qint32> added;
    for (const TLayoutTilesets& m : maps)
        for (qint32 h : { m.Primary, m.Secondary })
            if (h >= 0 && !table.contains(h) && !added.contains(h) && LooksLikeHeader(rom, h))
                added.insert(h);
    QList<qint32> sorted(added.begin(), added.end());
    std::sort(sorted.begin(), sorted.end());
    // The cut comes after sorting, so the lowest offsets are kept.
    if (sorted.size() > MaxAddedHeaders)
        sorted.resize(MaxAddedHeaders);
    return sorted;
}
} // namespace TilesetTable
