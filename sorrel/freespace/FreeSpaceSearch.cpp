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

    // Offsets before the file hold no data, so no run starts before 0.
    qint64 pos = std::max<qint64>(AlignUp(query.start), 0);
    qint64 runStart = pos;
    qint64 count = 0;
    const quint8 filler = query.fillerByte;
    const QByteArrayView view = rom.View();
    const auto* image = reinterpret_cast<const quint8*>(view.data());
    while (pos <= end) {
        qint64 available = std::min(view.size() - pos, end + 1 - pos);
        if (available <= 0)
            break; // past the end of the file nothing matches
        const quint8* bytes = image + pos;
        if (count == 0) {
            // A run may only start at a multiple of 4 holding the filler.
            const auto* hit = static_cast<const quint8*>(std::memchr(bytes, filler, size_t(available)));
            const qint64 hitPos = hit ? pos + (hit - bytes) : pos + available;
            if (!hit || hitPos % 4 != 0) {
                pos = runStart = AlignUp(hit ? hitPos : pos + available);
                continue;
            }
            available -= hitPos - pos;
            bytes = hit;
            pos = runStart = hitPos;
        }
        const qint64 wanted = std::min<qint64>(available, query.neededSize - count);
        const qint64 equal = CountEqual(bytes, wanted, filler);
        if (equal < wanted) {
            pos = runStart = AlignUp(pos + equal + 1);
            count = 0;
            continue;
        }
        pos += equal;
        count += equal;
        if (count < query.neededSize)
            continue;
        result.offsets.append(qint32(runStart));
        if (!query.areaEnd && result.offsets.size() >= MaxResultsWithoutArea)
            break;
        pos = runStart = AlignUp(pos);
        count = 0;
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
