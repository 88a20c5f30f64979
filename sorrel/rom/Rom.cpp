// SPDX-License-Identifier: GPL-2.0-or-later
#include "Rom.h"

#include "Errors.h"
#include "GbaAddress.h"
#include "Messages.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <utility>

namespace {
// CheckReadPos refuses positions up to and including 256, and CheckChangePos refuses those up to
// and including 1024.
constexpr qint64 ReadPosLimit = 256;
constexpr qint64 ChangePosLimit = 1024;
constexpr qint32 MaxHexStringBytes = 1023;
} // namespace

void TRom::CheckReadPos(qint64 pos) const
{
    if (pos <= ReadPosLimit)
        throw EReadPosNull(QStringLiteral("BrindleError(1): Try to read at pos 0!"));
}

// end is exclusive: a read ending exactly at FileLength passes. This checks the FileLength field,
// while CheckOpenRange checks the image's size.
void TRom::CheckReadEnd(qint64 end) const
{
    if (FileLength < end)
        throw EReadBehindEndOfFile(QStringLiteral("BrindleError(2): Cannot read bytes behind end of file!"));
}

void TRom::CheckChangePos(qint64 pos) const
{
    if (pos <= ChangePosLimit)
        throw EChangePosNull(QStringLiteral("BrindleError(3): Cannot change bytes at pos 0!"));
}

void TRom::CheckChangeEnd(qint64 end) const
{
    if (FileLength < end)
        throw EChangeBehindEndOfFile(
            QStringLiteral("BrindleError(4): Cannot change bytes behind end of file!"));
}

// Both failures raise EInOutError, not one of the program's own errors.
void TRom::CheckOpenRange(qint64 pos, qint64 count) const
{
    if (!Opened)
        throw EInOutError(QStringLiteral("File not open"));
    if (pos < 0 || count < 0 || pos + count > Image.size())
        throw EInOutError(QStringLiteral("Read beyond end of file"));
}

void TRom::ReadRaw(qint64 pos, void* dest, qint64 count)
{
    CheckOpenRange(pos, count);
    std::memcpy(dest, Image.constData() + pos, size_t(count));
}

// Runs in order: range check, first-write hook, per-write hook, journal, store. If
// BeforeFirstWrite throws, FirstWriteDone stays false, so the next write calls it again.
void TRom::WriteRaw(qint64 pos, const void* data, qint64 count)
{
    CheckOpenRange(pos, count);
    if (!FirstWriteDone && BeforeFirstWrite) {
        BeforeFirstWrite(*this);
        FirstWriteDone = true;
    }
    if (BeforeEachWrite)
        BeforeEachWrite(qint32(pos), qint32(count));
    // Journaled before the write, so a write that fails halfway is put back too.
    if (InTransaction())
        Pending.append(
            { qint32(pos), Image.mid(pos, count), QByteArray(static_cast<const char*>(data), count) });
    Store(pos, static_cast<const char*>(data), count);
}

// The memory view is changed only after the seek, write and flush all succeed. An in-memory ROM
// changes only Image.
void TRom::Store(qint64 pos, const char* data, qint64 count)
{
    if (!InMemory) {
        if (!File.seek(pos) || File.write(data, count) != count || !File.flush())
            throw EInOutError(QStringLiteral("Cannot write to the ROM file: %1").arg(File.errorString()));
    }
    std::memcpy(Image.data() + pos, data, size_t(count));
}

// The mark is the journal's length when the transaction begins, so a rollback knows where its own
// writes start.
void TRom::BeginTransaction()
{
    TransactionMarks.append(Pending.size());
}

// An unmatched commit returns nothing. An inner commit only drops its mark and leaves its writes
// for the outer one. Begin, write A, begin, write B, commit, commit returns [A, B] from the second
// commit and empties Pending.
TRomChange TRom::CommitTransaction()
{
    if (TransactionMarks.isEmpty())
        return {};
    TransactionMarks.removeLast();
    if (InTransaction())
        return {};
    return std::exchange(Pending, {});
}

// Restores the old bytes newest first, back to the mark, through Store so no hooks or journal run.
// If the file cannot be restored, the journal is still cut back to the mark and the error is
// reported instead of thrown.
void TRom::RollbackTransaction()
{
    if (TransactionMarks.isEmpty())
        return;
    const qsizetype mark = TransactionMarks.takeLast();
    try {
        while (Pending.size() > mark) {
            const TRomWrite& write = Pending.last();
            Store(write.Pos, write.Old.constData(), write.Old.size());
            Pending.removeLast();
        }
    } catch (const EInOutError& e) {
        Pending.resize(mark);
        ShowError(QStringLiteral("The ROM file could not be put back as it was: %1").arg(e.Message()));
    }
}

// Writes result only where the current bytes equal expected. The write goes through WriteRaw, so
// it is journaled in the transaction that Revert or Reapply opened, and a later mismatch rolls
// back the steps already taken.
void TRom::ApplyChecked(const TRomWrite& write, const QByteArray& expected, const QByteArray& result)
{
    CheckOpenRange(write.Pos, expected.size());
    if (QByteArrayView(Image).sliced(write.Pos, expected.size()) != QByteArrayView(expected))
        throw ERomChangedSince(
            QStringLiteral("The ROM was changed at $%1 since; the step cannot be taken back.")
                .arg(HexForMessage(quint32(write.Pos))));
    WriteRaw(write.Pos, result.constData(), result.size());
}

// Goes newest first, expecting New and writing Old; Reapply goes oldest first the other way round.
void TRom::Revert(const TRomChange& change)
{
    TRomTransaction transaction(*this);
    for (auto it = change.crbegin(); it != change.crend(); ++it)
        ApplyChecked(*it, it->New, it->Old);
    transaction.Commit();
}

void TRom::Reapply(const TRomChange& change)
{
    TRomTransaction transaction(*this);
    for (const TRomWrite& write : change)
        ApplyChecked(write, write.Old, write.New);
    transaction.Commit();
}

// Only the position is guarded here. A read past the end is caught by ReadRaw as EInOutError
// rather than EReadBehindEndOfFile.
quint8 TRom::ReadByte(qint32 pos)
{
    CheckReadPos(pos);
    return ReadByteRaw(pos);
}

quint32 TRom::ReadWord(qint32 pos)
{
    CheckReadPos(pos);
    CheckReadEnd(qint64(pos) + 4);
    return ReadWordRaw(pos);
}

// The raw readers skip the position guard but are still range-checked by ReadRaw.
quint8 TRom::ReadByteRaw(qint32 pos)
{
    quint8 b = 0;
    ReadRaw(pos, &b, 1);
    return b;
}

quint16 TRom::ReadHalfwordRaw(qint32 pos)
{
    uchar b[2];
    ReadRaw(pos, b, 2);
    return qFromLittleEndian<quint16>(b);
}

quint32 TRom::ReadWordRaw(qint32 pos)
{
    uchar b[4];
    ReadRaw(pos, b, 4);
    return qFromLittleEndian<quint32>(b);
}

void TRom::WriteHalfword(qint32 pos, quint16 value)
{
    CheckChangePos(pos);
    CheckChangeEnd(qint64(pos) + 2);
    uchar b[2];
    qToLittleEndian(value, b);
    WriteRaw(pos, b, 2);
}

void TRom::WriteWord(qint32 pos, quint32 value)
{
    CheckChangePos(pos);
    CheckChangeEnd(qint64(pos) + 4);
    uchar b[4];
    qToLittleEndian(value, b);
    WriteRaw(pos, b, 4);
}

// A count of zero or less does nothing, even at a position the guards would refuse.
void TRom::WriteBlock(qint32 pos, const void* data, qint32 count)
{
    if (count <= 0)
        return;
    CheckChangePos(pos);
    CheckChangeEnd(qint64(pos) + count);
    WriteRaw(pos, data, count);
}

// With ClipAtEnd, count shrinks to the bytes left: FileLength 1000, pos 990 and count 20 read 10.
// Without it, an overrun throws. Either way count is then capped at dest's size.
qint32 TRom::ReadBlock(qint32 pos, std::span<quint8> dest, qint32 count, bool ClipAtEnd, bool SkipPosCheck)
{
    if (count <= 0)
        return 0;
    if (!SkipPosCheck)
        CheckReadPos(pos);
    if (ClipAtEnd) {
        if (qint64(pos) + count > FileLength)
            count = std::max<qint32>(FileLength - pos, 0);
    } else {
        CheckReadEnd(qint64(pos) + count);
    }
    count = std::min<qint64>(count, qint64(dest.size()));
    if (count > 0)
        ReadRaw(pos, dest.data(), count);
    return count;
}

qint32 TRom::ReadBlock(qint32 pos, QByteArray& dest, qint32 count, bool ClipAtEnd, bool SkipPosCheck)
{
    return ReadBlock(pos, std::span<quint8>(reinterpret_cast<quint8*>(dest.data()), dest.size()), count,
        ClipAtEnd, SkipPosCheck);
}

// Gives two upper-case hex digits per byte, so the bytes 0x0A 0xFF read as "0AFF". The position
// and end guards run before the 1023-byte limit, so their errors come first.
QString TRom::ReadHexString(qint32 pos, qint32 count)
{
    if (count <= 0)
        return QString();
    CheckReadPos(pos);
    CheckReadEnd(qint64(pos) + count);
    if (count > MaxHexStringBytes)
        throw EReadToMany(QStringLiteral("BrindleError(6): Try to read more than 1023 Bytes a time!"));
    QByteArray bytes(count, '\0');
    ReadRaw(pos, bytes.data(), count);
    return QString::fromLatin1(bytes.toHex().toUpper());
}

// Accepts any word from 0x08000000 to 0x0FFFFFFF and keeps its low 27 bits: 0x08123456 gives
// 0x123456, and the mirror 0x0A000000 gives 0x02000000.
qint32 TRom::ReadPointer(qint32 pos)
{
    const quint32 w = ReadWord(pos);
    if (GbaAddress::IsGamePakPointer(w))
        return GbaAddress::GamePakOffsetOf(w);
    throw ENotAPointer(QStringLiteral("BrindleError(5): The value at $") + HexForMessage(quint32(pos))
        + QStringLiteral(" is not a Pointer!"));
}

// Passing AllowZero as false means an offset of 0 raises EZeroOffset instead of writing a null
// word.
void TRom::WritePointer(qint32 pos, qint32 offset)
{
    WriteWord(pos, OffsetToPointer(offset, false));
}

// AllowZero lets a zero word stand for offset 0. Any other word outside game pak space throws.
qint32 TRom::PointerToOffset(quint32 value, bool AllowZero)
{
    if (GbaAddress::IsGamePakPointer(value) || (value == 0 && AllowZero))
        return GbaAddress::GamePakOffsetOf(value);
    throw ENotAPointer(QStringLiteral("BrindleError(5): Value $") + HexForMessage(value)
        + QStringLiteral(" is not a Pointer!"));
}

// Bits above 27 are masked off, so 0x123456 becomes 0x08123456.
quint32 TRom::OffsetToPointer(qint32 offset, bool AllowZero)
{
    if (offset != 0)
        return GbaAddress::GamePakPointerTo(offset);
    if (AllowZero)
        return 0;
    throw EZeroOffset(QStringLiteral("BrindleError(5): Value $") + HexForMessage(0)
        + QStringLiteral(" is zero but should be a non zero Offset!"));
}
