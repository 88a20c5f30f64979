// SPDX-License-Identifier: GPL-2.0-or-later
#include "FreeSpaceSearch.h"

#include "NumberText.h"
#include "rom/Errors.h"
#include "rom/Messages.h"
#include "rom/Rom.h"

#include <algorithm>
#include <cstring>

namespace {
qint64 AlignUp(qint64 pos)
{
    return (pos + 3) / 4 * 4;
}

// How many of the first count bytes equal value.
qint64 CountEqual(const quint8* p, qint64 count, quint8 value)
{
    quint64 pattern;
    std::memset(&pattern, value, sizeof pattern);
    qint64 n = 0;
    for (; n + 8 <= count; n += 8) {
        quint64 chunk;
        std::memcpy(&chunk, p + n, sizeof chunk);
        if (chunk != pattern)
            break;
    }
    while (n < count && p[n] == value)
        ++n;
    return n;
}

// Finds runs of one byte value in the bytes before limit.
struct TRunScan {
    const quint8* bytes;
    qint64 limit;
    qint64 size;
    quint8 filler;

    // The lowest multiple of 4 from `from` on where size filler bytes begin; -1 when there is none.
    // Every stretch of size bytes holds exactly one multiple of size, so only those
    // are probed: a probe that is not the filler rules out every run through it, and
    // one that is the filler settles every run through the filler bytes around it.
    qint64 FirstRunFrom(qint64 from) const
    {
        for (qint64 probe = (from + size - 1) / size * size; probe < limit;) {
            if (bytes[probe] != filler) {
                probe += size;
                continue;
            }
            qint64 first = probe;
            while (first > from && bytes[first - 1] == filler)
                --first;
            const qint64 last = probe + 1 + CountEqual(bytes + probe + 1, limit - probe - 1, filler);
            const qint64 start = AlignUp(first);
            if (start + size <= last)
                return start;
            probe = (last + size - 1) / size * size;
        }
        return -1;
    }
};

TFreeSpaceOutcome OutcomeOf(
    const TFreeSpaceQuery& query, const QList<qint32>& offsets, qint64 end, qint64 fileLength)
{
    if (offsets.isEmpty())
        return TFreeSpaceOutcome::NothingFound;
    if (!query.areaEnd && offsets.size() >= MaxResultsWithoutArea)
        return TFreeSpaceOutcome::FoundFive;
    return end == fileLength ? TFreeSpaceOutcome::ReachedEndOfFile : TFreeSpaceOutcome::ReachedEndOfArea;
}
} // namespace

bool IsSearchableSize(qint32 neededSize)
{
    return neededSize >= MinSearchSize && neededSize <= MaxSearchSize;
}

QString SearchSizeErrorText()
{
    return QStringLiteral("Can only search between 2 and 200000 Bytes.");
}

TFreeSpaceResult FindFreeSpace(TRom& rom, const TFreeSpaceQuery& query)
{
    TFreeSpaceResult result;
    if (!IsSearchableSize(query.neededSize)) {
        result.outcome = TFreeSpaceOutcome::SizeOutOfRange;
        return result;
    }
    const qint64 fileLength = rom.FileLength;
    const qint64 end = query.areaEnd ? std::min<qint64>(*query.areaEnd, fileLength) : fileLength;
    result.end = qint32(end);

    const QByteArrayView view = rom.View();
    const TRunScan scan { reinterpret_cast<const quint8*>(view.data()),
        std::min<qint64>(end + 1, view.size()), query.neededSize, query.fillerByte };
    // Offsets before the file hold no data, so no run starts before 0.
    qint64 from = std::max<qint64>(AlignUp(query.start), 0);
    for (qint64 run; (run = scan.FirstRunFrom(from)) >= 0; from = AlignUp(run + query.neededSize)) {
        result.offsets.append(qint32(run));
        if (!query.areaEnd && result.offsets.size() >= MaxResultsWithoutArea)
            break;
    }
    result.outcome = OutcomeOf(query, result.offsets, end, fileLength);
    return result;
}

bool OutcomeIsError(TFreeSpaceOutcome outcome)
{
    return outcome == TFreeSpaceOutcome::SizeOutOfRange || outcome == TFreeSpaceOutcome::NothingFound;
}

QString OutcomeText(const TFreeSpaceQuery& query, const TFreeSpaceResult& result)
{
    switch (result.outcome) {
    case TFreeSpaceOutcome::SizeOutOfRange:
        return SearchSizeErrorText();
    case TFreeSpaceOutcome::FoundFive:
        return QStringLiteral("Stop searching after found 5 Offsets.");
    case TFreeSpaceOutcome::ReachedEndOfFile:
        return QStringLiteral("Stop searching after reach end of file.");
    case TFreeSpaceOutcome::ReachedEndOfArea:
        return QStringLiteral("Stop searching after reach end of search area (%1).")
            .arg(OffsetText(result.end));
    case TFreeSpaceOutcome::NothingFound:
        break;
    }
    return QStringLiteral("No empty place of size %1 found. (Searching: $%2, between %3 and %4)")
        .arg(query.neededSize)
        .arg(QString::number(query.fillerByte, 16).toUpper().rightJustified(2, QLatin1Char('0')))
        .arg(OffsetText(query.start), OffsetText(result.end));
}

void ReportOutcome(const TFreeSpaceQuery& query, const TFreeSpaceResult& result)
{
    const QString text = OutcomeText(query, result);
    if (OutcomeIsError(result.outcome))
        ShowError(text);
    else
        ShowInfo(text);
}
