// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "FreeOffsetAsker.h"

#include <QList>
#include <QString>

class TRom;
struct TRomWrite;

// Size bytes of the ROM image from Start on, with the name messages give it.
struct TRomRange {
    qint32 Start = 0;
    qint32 Size = 0;
    QString What;

    qint64 End() const { return qint64(Start) + Size; }
    bool Overlaps(qint64 start, qint64 end) const { return Size > 0 && start < End() && Start < end; }
};

// Stands between a command and the user's choice of place for new data: a
// place is taken only once it holds the whole block (its real size, whatever
// the search was told), inside the part of the file Sorrel writes, off every
// block this command placed, every place it writes otherwise and every byte
// its open transaction has written so far. A place over bytes that are not
// the filler byte is taken only when the user confirms. Refused or
// unconfirmed, the question is asked again.
class TPlacementGuard : public IFreeOffsetAsker {
public:
    // TRom refuses changes at or below offset 1024.
    static constexpr qint32 LowestWritable = 1025;

    TPlacementGuard(TRom& rom, quint8 fillerByte, IFreeOffsetAsker& asker);

    // Forgets the blocks, the protected and the freed places of the last command.
    void Reset();
    // A place the command writes besides the blocks it asks for.
    void Protect(qint32 start, qint32 size, const QString& what);
    // Space the command gives up (the old place of what it moves): free for it.
    void CountAsFree(qint32 start, qint32 size);

    // Asks until a place is acceptable and claims it under caption; -1 when
    // the user gives up.
    qint32 AskFreeOffset(qint32 size, const QString& caption) override;

    // Why size bytes at pos cannot be used; empty when they can.
    QString Refusal(qint32 pos, qint32 size, const QString& caption) const;
    // Bytes of the place that are neither the filler byte nor freed space;
    // all of them when the place is not inside the file.
    qint32 NonFreeBytes(qint32 pos, qint32 size) const;

    const QList<TRomRange>& Claimed() const { return claimed; }

private:
    const TRomWrite* WrittenOver(qint64 start, qint64 end) const;
    bool Confirmed(qint32 pos, qint32 size, const QString& caption, qint32 nonFree) const;

    TRom& rom;
    quint8 fillerByte;
    IFreeOffsetAsker& asker;
    QList<TRomRange> claimed;
    QList<TRomRange> protectedPlaces;
    QList<TRomRange> freed;
};

// "$6B0000–$6B001F": the first and the last byte of size bytes at start.
QString RangeText(qint64 start, qint64 size);
