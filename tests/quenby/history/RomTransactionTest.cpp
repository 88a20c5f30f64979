// SPDX-License-Identifier: GPL-2.0-or-later
#include "edits/RomTransaction.h"
#include "doors/RomFile.h"
#include "edits/RomBackup.h"
#include "edits/UndoHistory.h"
#include "support/FileErrors.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Byte i is i*7+1 cut to 8 bits. Because 7 is odd, the first 256 bytes are all different, so a
// byte copied to the wrong place shows up.
QByteArray Bytes(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + 1);
    return bytes;
}

// An undo step with one change at offset 0, holding bytes/2 bytes before and bytes/2 after, so
// about bytes in all. For example, StepOf(10) holds five 'a' and five 'b'.
RomStep StepOf(qint64 bytes, const QString& name = QStringLiteral("step"))
{
    return { name, { { 0, QByteArray(bytes / 2, 'a'), QByteArray(bytes / 2, 'b') } } };
}
} // namespace

TEST(RomFileInMemory, ReadsAndWritesItsBytesOnly)
{
    RomFile rom = RomFile::FromBytes(Bytes(64));
    EXPECT_TRUE(rom.Path().isEmpty());
    EXPECT_EQ(rom.Size(), 64);
    // A read that runs past the end is filled with zeros: 4 real bytes, then 4 zeros.
    EXPECT_EQ(rom.Read(60, 8), Bytes(64).mid(60) + QByteArray(4, '\0'));
    // A read that starts before byte 0 has zeros for the missing part: 2 zeros, then bytes 0 and
    // 1.
    EXPECT_EQ(rom.Read(-2, 4), QByteArray(2, '\0') + Bytes(64).left(2));
    // Offsets near the limits of qint64 give all zeros and do not wrap round into the file.
    EXPECT_EQ(rom.Read(std::numeric_limits<qint64>::max() - 1, 4), QByteArray(4, '\0'));
    EXPECT_EQ(rom.Read(std::numeric_limits<qint64>::min() + 1, 4), QByteArray(4, '\0'));
    rom.WriteWord(4, 0x08123456);
    EXPECT_EQ(rom.ReadWord(4), 0x08123456u);
    // The word is stored low byte first: 0x08123456 becomes 56 34 12 08.
    EXPECT_EQ(rom.Bytes().mid(4, 4), QByteArray::fromHex("56341208"));
    // A write past the end throws instead of growing the file; the size below stays 64.
    EXPECT_THROW(rom.Write(62, QByteArray(4, 'x')), EOutsideRomFile);
    EXPECT_EQ(rom.Bytes().size(), 64);
}

TEST(RomTransaction, RollbackPutsBackOverlappingWritesAndCommitGivesTheNetChange)
{
    const QByteArray original = Bytes(256);
    for (bool commit : { false, true }) {
        RomFile rom = RomFile::FromBytes(original);
        QList<RomChange> changes;
        {
            // Every write to rom is recorded while the transaction exists. Leaving the block
            // without Commit must put the original bytes back, as the check after the block shows.
            RomTransaction transaction(rom);
            rom.Write(10, QByteArray(8, 'A'));
            rom.Write(14, QByteArray(8, 'B')); // overlaps the first
            rom.Write(22, QByteArray(2, 'C')); // touches it
            rom.Fill(100, 4, char(0xFF));
            rom.Write(200, original.mid(200, 4)); // the same bytes: no change
            if (commit)
                changes = transaction.Commit();
        }
        if (!commit) {
            EXPECT_EQ(rom.Bytes(), original);
            continue;
        }
        // The writes at 10 to 17, 14 to 21 and 22 to 23 join into one change of 14 bytes at offset
        // 10. The fill is a second change. The write of unchanged bytes at 200 adds none.
        ASSERT_EQ(changes.size(), 2);
        EXPECT_EQ(changes[0].Offset, 10);
        EXPECT_EQ(changes[0].Before, original.mid(10, 14));
        // B overwrote A from offset 14, so only 4 A bytes are left, then 8 B bytes and 2 C bytes.
        EXPECT_EQ(changes[0].After, QByteArray(4, 'A') + QByteArray(8, 'B') + "CC");
        EXPECT_EQ(changes[1].Offset, 100);
        EXPECT_EQ(changes[1].After, QByteArray(4, char(0xFF)));
    }
}

TEST(RomTransaction, AWriteStoppedByTheJournalIsNotMade)
{
    RomFile rom = RomFile::FromBytes(Bytes(32));
    RomTransaction transaction(rom);
    int seen = 0;
    // BeforeFirstWrite must run once per transaction, not once per write; seen is checked below
    // after two writes.
    transaction.Journal().BeforeFirstWrite = [&] { ++seen; };
    transaction.Journal().BeforeEachWrite = [](qint64 offset, qint64) {
        if (offset == 8)
            throw EQuenbyFileError(QStringLiteral("stop"));
    };
    rom.Write(0, "xx");
    // The hook throws before the write at 8, so those bytes keep their old values.
    EXPECT_THROW(rom.Write(8, "yy"), EQuenbyFileError);
    EXPECT_EQ(rom.Read(8, 2), Bytes(32).mid(8, 2));
    EXPECT_EQ(seen, 1);
    // The rollback still has to undo the write at offset 0 that did get through.
    transaction.Rollback();
    EXPECT_EQ(rom.Bytes(), Bytes(32));
}

TEST(UndoHistory, IsBoundedByStepsAndBytesDroppingTheOldest)
{
    UndoHistory history;
    for (int i = 0; i < UndoHistory::MaxSteps + 20; ++i)
        history.Push(StepOf(10, QString::number(i)));
    // After MaxSteps+20 pushes, only the newest MaxSteps steps are left, and the last one pushed
    // is next to undo.
    EXPECT_EQ(history.UndoCount(), UndoHistory::MaxSteps);
    EXPECT_EQ(history.NextUndo()->Name, QString::number(UndoHistory::MaxSteps + 19));

    history.Clear();
    // Each step holds just over a third of MaxBytes, so three of them are over the bound and only
    // two can stay.
    const qint64 third = UndoHistory::MaxBytes / 3 + 2;
    for (int i = 0; i < 4; ++i)
        history.Push(StepOf(third, QString::number(i)));
    EXPECT_EQ(history.UndoCount(), 2);
    EXPECT_LE(history.ByteCount(), UndoHistory::MaxBytes);
    // The newest step stays even when it alone is over the bound.
    history.Push(StepOf(UndoHistory::MaxBytes * 2, "big"));
    EXPECT_EQ(history.UndoCount(), 1);
    // Undone moves the step to the redo side; the push after it must empty that side.
    history.Undone();
    EXPECT_EQ(history.NextRedo()->Name, "big");
    history.Push(StepOf(10));
    EXPECT_EQ(history.RedoCount(), 0);
}

TEST(RomBackup, NamesWithDateAndTimeAndNeverOverwrites)
{
    QTemporaryDir dir;
    const QString rom = dir.filePath("Pokemon Ruby.gba");
    const QDateTime when(QDate(2026, 12, 15), QTime(8, 15, 30));
    EXPECT_EQ(BackupFileName(rom, when), "Pokemon Ruby.2026-12-15_081530.gba");
    // A path without an extension gets no extension after the time.
    EXPECT_EQ(BackupFileName(dir.filePath("plain"), when), "plain.2026-12-15_081530");

    const QString first = WriteBackup(rom, "one", when);
    const QString second = WriteBackup(rom, "two", when);
    EXPECT_TRUE(first.endsWith("/backups/Pokemon Ruby.2026-12-15_081530.gba"));
    // A second backup with the same time gets "-1" added instead of replacing the first; the first
    // still holds "one".
    EXPECT_TRUE(second.endsWith("/backups/Pokemon Ruby.2026-12-15_081530-1.gba"));
    EXPECT_EQ(BackupsOf(rom), QStringList({ first, second }));
    QFile file(first);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "one");

    // With room for one, the new backup is the one kept.
    const QString third = WriteBackup(rom, "three", when.addSecs(1), 1);
    EXPECT_EQ(BackupsOf(rom), QStringList({ third }));
}

TEST(RomFileOnDisk, AWriteIsInTheFileAndInTheViewWhenTheCallReturns)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("rom.gba");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Bytes(4096));
    }
    RomFile rom(path);
    RomTransaction transaction(rom);
    rom.Write(100, "abcd");
    // The bytes next to the write are unchanged, read through the view.
    EXPECT_EQ(rom.Read(98, 8), Bytes(4096).mid(98, 2) + "abcd" + Bytes(4096).mid(104, 2));
    EXPECT_EQ(rom.Bytes().mid(100, 4), "abcd");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A second handle on the same path sees the new bytes at once, without a close or a flush.
    EXPECT_EQ(file.readAll().mid(100, 4), "abcd");
    rom.Write(0, QByteArray(4096, 'z')); // the whole file: its old bytes must be a copy, not the view
    transaction.Rollback();
    file.seek(0);
    // The rollback puts back the file on disk and the in-memory view.
    EXPECT_EQ(file.readAll(), Bytes(4096));
    EXPECT_EQ(rom.Bytes(), Bytes(4096));
}
