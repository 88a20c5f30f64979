// SPDX-License-Identifier: GPL-2.0-or-later
#include "ScheduleTables.h"

#include <algorithm>
#include <bit>
#include <map>
#include <vector>

namespace {
constexpr quint32 VramBase = 0x06000000, VramEnd = 0x06018000;
constexpr quint32 TileBytes = 32;
constexpr quint32 MaxDivisor = 256; // a mask of 255; a modulo phase goes to 255
constexpr qint32 MaxHeaders = 255; // AnimAmount is one byte
constexpr qint32 MaxTestsPerPlace = 8;
constexpr quint16 TableLength = 256;

// Where a copy goes: one header per phase test serves one place.
using TPlace = std::pair<quint32, quint32>; // destination, size

struct TPlaceCopies {
    std::vector<bool> Fires; // by counter value: a copy then
    std::vector<quint32> Pointer;
    qint32 FirstPosition = 0; // its place in the queue where it first copies
};

// The shortest p with s[q] = s[q mod p] for every q (the prefix function's period).
qsizetype SmallestPeriod(const QList<quint32>& s)
{
    const qsizetype n = s.size();
    std::vector<qsizetype> pi(size_t(n), 0);
    for (qsizetype i = 1; i < n; ++i) {
        qsizetype k = pi[size_t(i - 1)];
        while (k > 0 && s[i] != s[k])
            k = pi[size_t(k - 1)];
        if (s[i] == s[k])
            ++k;
        pi[size_t(i)] = k;
    }
    return n == 0 ? 0 : n - pi[size_t(n - 1)];
}

// The phase tests "t mod d = slot" that together fire exactly at the counter
// values the game copies on: the smallest divisor first, for the earliest
// value not yet covered; the routine can test d up to 256.
bool PhaseTests(std::vector<bool> remaining, quint32 length, std::vector<std::pair<quint32, quint32>>& tests)
{
    for (quint32 first = 0; first < length; ++first) {
        if (!remaining[first])
            continue;
        bool found = false;
        for (quint32 d = 1; d <= std::min(length, MaxDivisor) && !found; ++d) {
            if (d > 255 && !std::has_single_bit(d))
                continue;
            const quint32 slot = first % d;
            bool all = true;
            for (quint32 t = slot; t < length && all; t += d)
                all = remaining[t];
            if (!all)
                continue;
            for (quint32 t = slot; t < length; t += d)
                remaining[t] = false;
            tests.emplace_back(d, slot);
            found = true;
        }
        if (!found || qint32(tests.size()) > MaxTestsPerPlace)
            return false;
    }
    return true;
}

qint32 StoreList(QList<QList<quint32>>& lists, const QList<quint32>& list)
{
    const auto same = std::find(lists.begin(), lists.end(), list);
    if (same != lists.end())
        return qint32(same - lists.begin());
    lists << list;
    return qint32(lists.size() - 1);
}
} // namespace

qint32 TScheduleTables::ListBytes() const
{
    qint32 n = 0;
    for (const auto& l : Lists)
        n += qint32(l.size()) * 4;
    return n;
}

bool HeadersFromSchedule(
    const TTilesetSchedule& schedule, TScheduledTileset& out, QList<QList<quint32>>& lists)
{
    const quint32 length = std::max<quint32>(schedule.Length, 1);
    out.Length = quint16(schedule.Length);
    // The routine restarts the counter at 0 where the game starts it at Start.
    const auto gameFrame = [&](quint32 t) -> const std::vector<TEmulatedCopy>& {
        return schedule.Frames[qsizetype((t + schedule.Start) % length)];
    };
    std::map<TPlace, TPlaceCopies> places;
    std::vector<TPlace> order;
    for (quint32 t = 0; t < length && qsizetype(t) < schedule.Frames.size(); ++t) {
        const auto& copies = gameFrame(t);
        for (qint32 k = 0; k < qint32(copies.size()); ++k) {
            const TEmulatedCopy& c = copies[size_t(k)];
            const TPlace place { c.Destination, c.Size };
            if (c.Destination < VramBase || c.Destination >= VramEnd || c.Destination % TileBytes != 0
                || c.Size == 0 || c.Size % TileBytes != 0 || c.Size / TileBytes > 0xFFFF) {
                out.Problem = QStringLiteral("It copies %1 bytes to $%2, which a header cannot name.")
                                  .arg(c.Size)
                                  .arg(c.Destination, 8, 16, QLatin1Char('0'));
                return false;
            }
            // Each place needs a header of its own: past the table's limit
            // no further place is kept (each holds a word per counter value:
            // 255 places of a 65,535-frame cycle are 64 MiB).
            if (!places.contains(place) && qint32(places.size()) >= MaxHeaders) {
                out.Problem = QStringLiteral("It copies to more than %1 places.").arg(MaxHeaders);
                return false;
            }
            auto [it, isNew] = places.try_emplace(place);
            if (isNew) {
                it->second.Fires.assign(length, false);
                it->second.Pointer.assign(length, 0);
                it->second.FirstPosition = k;
                order.push_back(place);
            }
            if (it->second.Fires[t]) {
                out.Problem = QStringLiteral("It copies to tile %1 twice in one frame.")
                                  .arg((c.Destination - VramBase) / TileBytes);
                return false;
            }
            it->second.Fires[t] = true;
            it->second.Pointer[t] = c.Source;
        }
    }
    struct TMade {
        TAnimHeader Header;
        qint32 List;
        qint32 Position;
        quint32 Slot;
    };
    std::vector<TMade> made;
    for (const TPlace& place : order) {
        const TPlaceCopies& copies = places[place];
        std::vector<std::pair<quint32, quint32>> tests;
        if (!PhaseTests(copies.Fires, length, tests)) {
            out.Problem = QStringLiteral("Its copies to tile %1 follow no phase test the routine has.")
                              .arg((place.first - VramBase) / TileBytes);
            return false;
        }
        for (const auto& [d, slot] : tests) {
            QList<quint32> list;
            for (quint32 t = slot; t < length; t += d)
                list << copies.Pointer[t];
            list.resize(SmallestPeriod(list));
            const qsizetype steps = list.size();
            TAnimHeader h;
            if (std::has_single_bit(d)) {
                h.SpeedMask = quint8(d - 1);
                h.Speed = quint8(std::countr_zero(d));
            } else {
                h.SpeedMask = quint8(d);
                h.Set(AnimFlag::hasModuloPhase, true);
            }
            h.Slot = quint8(slot);
            h.StartTile = quint16((place.first - VramBase) / TileBytes);
            h.TileAmount = quint16(place.second / TileBytes);
            const bool mask = std::has_single_bit(quint64(steps));
            h.Steps = quint16(mask ? steps - 1 : steps);
            h.Set(AnimFlag::isModular, !mask);
            h.Set(AnimFlag::usesPrimaryTimer, schedule.Secondary && schedule.FollowsPrimaryCounter);
            made.push_back({ h, StoreList(lists, list), copies.FirstPosition, slot });
        }
    }
    if (qint32(made.size()) > MaxHeaders) {
        out.Problem = QStringLiteral("It would need %1 headers.").arg(made.size());
        return false;
    }
    // In the queue the game's order: a copy it queues first in a frame comes first.
    std::stable_sort(made.begin(), made.end(), [](const TMade& a, const TMade& b) {
        return std::tie(a.Position, a.Slot) < std::tie(b.Position, b.Slot);
    });
    out.Headers.clear();
    out.ListOf.clear();
    for (TMade& m : made) {
        m.Header.AnimAmount = quint8(made.size());
        out.Headers << m.Header;
        out.ListOf << m.List;
    }
    out.FromSchedule = true;
    return true;
}

TScheduleTables MakeScheduleTables(
    const QList<TTilesetSchedule>& schedules, const QList<TAnimHeaderArray>& tableHeaders)
{
    TScheduleTables tables;
    tables.Tilesets.resize(tableHeaders.size());
    for (qsizetype t = 0; t < tableHeaders.size(); ++t) {
        TScheduledTileset& out = tables.Tilesets[t];
        const TTilesetSchedule* s = t < schedules.size() ? &schedules[t] : nullptr;
        if (s && s->Recorded) {
            QList<QList<quint32>> lists = tables.Lists;
            if (HeadersFromSchedule(*s, out, lists)) {
                tables.Lists = lists;
                continue;
            }
        } else {
            out.Problem = s ? s->Problem : QStringLiteral("Its code was not run.");
        }
        // The table headers run as the table routine runs them.
        out.FromSchedule = false;
        out.Headers = tableHeaders[t];
        out.ListOf = QList<qint32>(out.Headers.size(), -1);
        out.Length = out.Headers.isEmpty() ? 0 : TableLength;
    }
    return tables;
}
