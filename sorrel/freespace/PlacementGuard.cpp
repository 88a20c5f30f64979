// SPDX-License-Identifier: GPL-2.0-or-later
#include "PlacementGuard.h"

#include "NumberText.h"

#include "rom/Messages.h"
#include "rom/Rom.h"

#include <algorithm>

namespace {
// Captions are wrapped in plain double quotes for messages.
QString Quoted(const QString& caption)
{
    return QLatin1Char('"') + caption + QLatin1Char('"');
}

// For example, caption Tiles and size 64 give "Tiles" (64 bytes).
QString BlockText(const QString& caption, qint32 size)
{
    return QStringLiteral("%1 (%2 bytes)").arg(Quoted(caption)).arg(size);
}
} // namespace

QString RangeText(qint64 start, qint64 size)
{
    // A size of 0 or less is shown as one byte, so the text still names a first and a last offset.
    // For example, start 0x6B0000 and size 0x20 give last 0x6B001F.
    const qint64 last = start + std::max<qint64>(size, 1) - 1;
    return OffsetText(qint32(start)) + QChar(0x2013) + OffsetText(qint32(last));
}

TPlacementGuard::TPlacementGuard(TRom& rom, quint8 fillerByte, IFreeOffsetAsker& asker)
    : rom(rom)
    , fillerByte(fillerByte)
    , asker(asker)
{
}

void TPlacementGuard::Reset()
{
    // A command must call this before its first AskFreeOffset, or the places of the previous
    // command would still refuse or free bytes.
    claimed.clear();
    protectedPlaces.clear();
    freed.clear();
}

void TPlacementGuard::Protect(qint32 start, qint32 size, const QString& what)
{
    // Empty or negative places are dropped, and TRomRange::Overlaps would ignore them anyway.
    if (size > 0)
        protectedPlaces.append({ start, size, what });
}

void TPlacementGuard::CountAsFree(qint32 start, qint32 size)
{
    if (size > 0)
        freed.append({ start, size, QString() });
}

qint32 TPlacementGuard::AskFreeOffset(qint32 size, const QString& caption)
{
    // Each pass asks the wrapped asker once. Only the user's -1 or an accepted place leaves the
    // loop.
    for (;;) {
        const qint32 pos = asker.AskFreeOffset(size, caption);
        if (pos == -1)
            return -1;
        // A refused place shows why and asks again. Nothing is claimed.
        if (const QString refusal = Refusal(pos, size, caption); !refusal.isEmpty()) {
            ShowError(refusal);
            continue;
        }
        const qint32 nonFree = NonFreeBytes(pos, size);
        // Declining the overwrite also asks again.
        if (nonFree > 0 && !Confirmed(pos, size, caption, nonFree))
            continue;
        // Claiming makes later asks of the same command refuse any overlap with this block.
        claimed.append({ pos, size, caption });
        return pos;
    }
}

QString TPlacementGuard::Refusal(qint32 pos, qint32 size, const QString& caption) const
{
    // The end is computed in 64 bits, so pos near the qint32 limit cannot wrap. A negative size
    // counts as 0.
    const qint64 end = qint64(pos) + std::max(size, 0);
    QString reason;
    // The checks run in order, and the first that hits gives the reason: file bounds, the lowest
    // writable offset, claimed blocks, protected places, then pending writes.
    if (pos < 0 || end > rom.FileLength) {
        reason = QStringLiteral("it lies outside the file (%1)").arg(RangeText(0, rom.FileLength));
    } else if (pos < LowestWritable) {
        reason = QStringLiteral("Sorrel does not write at or below %1").arg(OffsetText(LowestWritable - 1));
    } else {
        const auto overlapping = [&](const QList<TRomRange>& ranges) {
            return std::find_if(
                ranges.cbegin(), ranges.cend(), [&](const TRomRange& r) { return r.Overlaps(pos, end); });
        };
        // Claimed blocks are tested before protected places, so a block placed by this command is
        // named even where both overlap.
        if (const auto block = overlapping(claimed); block != claimed.cend())
            reason = QStringLiteral("it overlaps %1 (%2), already placed by this command")
                         .arg(Quoted(block->What), RangeText(block->Start, block->Size));
        else if (const auto place = overlapping(protectedPlaces); place != protectedPlaces.cend())
            reason = QStringLiteral("it overlaps %1 (%2), which this command writes")
                         .arg(place->What, RangeText(place->Start, place->Size));
        else if (const TRomWrite* write = WrittenOver(pos, end))
            reason = QStringLiteral("it overlaps %1, which this command has already written")
                         .arg(RangeText(write->Pos, write->New.size()));
    }
    // An empty reason means the place is acceptable.
    if (reason.isEmpty())
        return reason;
    return QStringLiteral("Cannot put %1 at %2: %3. Choose another place.")
        .arg(BlockText(caption, size), RangeText(pos, size), reason);
}

qint32 TPlacementGuard::NonFreeBytes(qint32 pos, qint32 size) const
{
    const QByteArrayView view = rom.View();
    // A place outside the file counts every byte as not free.
    if (pos < 0 || size < 0 || qint64(pos) + size > view.size())
        return std::max(size, 0);
    const QByteArrayView bytes = view.sliced(pos, size);
    qint32 count = 0;
    // For example, with filler 0xFF and bytes FF 00 FF FF at 0x1000, the count is 1, unless 0x1001
    // lies in a freed range.
    for (qint32 k = 0; k < size; ++k) {
        if (quint8(bytes[k]) == fillerByte)
            continue;
        const qint64 at = qint64(pos) + k;
        // Each byte that is not the filler is checked against every freed range, so the cost grows
        // with size times the number of freed places.
        const bool isFreed = std::any_of(
            freed.cbegin(), freed.cend(), [at](const TRomRange& r) { return r.Overlaps(at, at + 1); });
        if (!isFreed)
            ++count;
    }
    return count;
}

// Writes of the command's open transaction that no protected place named.
const TRomWrite* TPlacementGuard::WrittenOver(qint64 start, qint64 end) const
{
    // Writes with no new bytes are skipped. The overlap test is half-open, so a write ending
    // exactly at start does not count.
    for (const TRomWrite& write : rom.PendingChange())
        if (!write.New.isEmpty() && start < qint64(write.Pos) + write.New.size() && write.Pos < end)
            return &write;
    return nullptr;
}

bool TPlacementGuard::Confirmed(qint32 pos, qint32 size, const QString& caption, qint32 nonFree) const
{
    // The filler byte is shown as two upper-case hex digits, for example 0x0 as 00.
    const QString filler = QString::number(fillerByte, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    const QString text
        = QStringLiteral("%1 at %2: %3 of these bytes are not the free-space byte $%4, so they may "
                         "hold data of the game. Overwrite them?")
              .arg(BlockText(caption, size), RangeText(pos, size))
              .arg(nonFree)
              .arg(filler);
    return AskYesNo(text, false);
}
