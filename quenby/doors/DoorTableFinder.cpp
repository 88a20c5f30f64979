// SPDX-License-Identifier: GPL-2.0-or-later
#include "doors/DoorTableFinder.h"

#include "doors/DoorRecord.h"
#include "doors/RomFile.h"

#include <QHash>
#include <QSet>
#include <QtEndian>
#include <algorithm>

namespace {
// The cartridge header holds no table.
constexpr qint64 FinderFirstPlace = 0x100;
// The highest value accepted for entry byte 2, the low byte of DoorType; byte 3 is not checked.
constexpr quint8 MaxSound = 2;

// A little-endian read at any byte position. Callers keep at + 4 inside bytes.
quint32 FinderWordAt(const QByteArray& bytes, qint64 at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// An entry as the games write them; byte 11 is 0x08, so the count rule goes
// on over it and stops at the end entry.
bool LooksLikeDoorEntry(const QByteArray& bytes, qint64 at)
{
    const qint64 size = bytes.size();
    // Both pointers must pass IsPointerIntoFile for this file's size, and byte 11 must be the
    // count marker that CountDoors follows.
    return quint8(bytes[at + 2]) <= MaxSound && quint8(bytes[at + CountMarkerByte]) == CountMarker
        && IsPointerIntoFile(FinderWordAt(bytes, at + 4), size)
        && IsPointerIntoFile(FinderWordAt(bytes, at + 8), size);
}

bool IsEndEntry(const QByteArray& bytes, qint64 at)
{
    // The three words cover all 12 bytes, so only an all-zero entry matches.
    return FinderWordAt(bytes, at) == 0 && FinderWordAt(bytes, at + 4) == 0 && FinderWordAt(bytes, at + 8) == 0;
}

// Every place a table could start: each entry of each block of door entries
// that ends with the all-zero entry (the table may start inside the block).
QSet<quint32> CandidateTablePointers(const QByteArray& bytes)
{
    QSet<quint32> pointers;
    const qint64 size = bytes.size();
    // Only end entries at positions stepped by 4 are tried, and the whole 12-byte end entry must
    // lie inside the file. The first end tried starts at 0x10C, so the entry before it starts at
    // 0x100 or later.
    for (qint64 end = FinderFirstPlace + DoorRecordSize; end + DoorRecordSize <= size; end += 4) {
        // The entry right before the zeros must look like a door; otherwise the zeros do not end a
        // table.
        if (!IsEndEntry(bytes, end) || !LooksLikeDoorEntry(bytes, end - DoorRecordSize))
            continue;
        // Walks back over every entry that still looks like a door and adds each start, since a
        // table may begin at any of them. For example, entries at 0x5000, 0x500C and 0x5018 with
        // the end entry at 0x5024 add all three starts.
        for (qint64 start = end - DoorRecordSize; start >= FinderFirstPlace && LooksLikeDoorEntry(bytes, start);
             start -= DoorRecordSize)
            pointers.insert(OffsetToPointer(start));
    }
    return pointers;
}

QString FinderHex(qint64 value)
{
    return QStringLiteral("0x") + QString::number(value, 16).toUpper();
}
} // namespace

FoundDoorTable FindDoorTable(const RomFile& rom, GameFamily family)
{
    const QByteArray& bytes = rom.Bytes();
    const qint64 size = bytes.size();
    const int siteCount = PointerSiteCount(family);
    const QSet<quint32> candidates = CandidateTablePointers(bytes);

    QHash<quint32, QList<qint32>> sitesByPointer;
    if (!candidates.isEmpty())
        for (qint64 at = 0; at + 4 <= size; at += 4) {
            const quint32 word = FinderWordAt(bytes, at);
            if (IsPointerIntoFile(word, size) && candidates.contains(word))
                sitesByPointer[word].append(qint32(at));
        }

    QList<FoundDoorTable> fits;
    for (auto it = sitesByPointer.cbegin(); it != sitesByPointer.cend(); ++it) {
        const QList<qint32>& sites = it.value();
        // The number of sites must equal the family's count exactly, and the span must be within
        // the limit. For example, sites at 0x1000 and 0x1180 span 0x180 and fit.
        if (sites.size() == siteCount && sites.back() - sites.front() <= MaxPointerSiteSpan)
            fits.append({ PointerToOffset(it.key()), sites, {} });
    }
    // Only a single fit is taken. None, or several, give Table -1 with a Problem.
    if (fits.size() == 1)
        return fits.front();

    FoundDoorTable none;
    if (fits.isEmpty()) {
        none.Problem = QStringLiteral("no block of door entries ending with the all-zero entry is pointed to by "
                                      "exactly %1 words of the game's code within %2 bytes of each other")
                           .arg(siteCount)
                           .arg(MaxPointerSiteSpan);
        return none;
    }
    QStringList places;
    // Sorted by table offset because QHash order is not fixed, so the message lists the places in
    // a stable order.
    std::sort(fits.begin(), fits.end(), [](const auto& a, const auto& b) { return a.Table < b.Table; });
    for (const FoundDoorTable& fit : fits)
        places << FinderHex(fit.Table);
    none.Problem = QStringLiteral("%1 blocks of door entries fit equally well (at %2), so none is taken")
                       .arg(fits.size())
                       .arg(places.join(QStringLiteral(", ")));
    return none;
}
