// SPDX-License-Identifier: GPL-2.0-or-later
// The open document without a window: what Load Rom leaves on success and
// failure, a writing command that keeps its writes only when it ends Done, a
// dry run that keeps none, the backup first, and undo and redo of the writes.
#include "document/SorrelDocument.h"
#include "RomBuilder.h"
#include "SorrelTestSupport.h"
#include "rom/Errors.h"
#include "rom/RomBackup.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using TEnd = TSorrelDocument::TCommandEnd;
using TMode = TSorrelDocument::TWriteMode;

class SorrelDocument : public ::testing::Test {
protected:
    // L is the size of every fixture ROM, so the words the tests write at 0x800 and 0x900 lie
    // inside the file.
    static constexpr qint32 L = 0x2000;

    void SetUp() override
    {
        // An ASSERT inside SetUp ends the test before its body runs, so no test body ever works on
        // a missing folder or an unopened ROM.
        ASSERT_TRUE(dir.isValid());
        RomBuilder b(L);
        b.GameCode("BPRE");
        path = b.WriteTo(dir.filePath("rom.gba"));
        original = ReadWholeFile(path);
        rom.FileName = path;
        rom.OpenFile();
        ASSERT_TRUE(rom.Opened);
    }

    // Writes two words, then ends as told.
    std::function<TEnd()> WritesAndEnds(TEnd end)
    {
        // The lambda captures this, so it writes through the fixture's rom when RunWriting calls
        // it. The two words are far apart, so a kept change has exactly two entries, listed in the
        // order they were written.
        return [this, end] {
            rom.WriteWord(0x800, 0xAAAAAAAA);
            rom.WriteWord(0x900, 0xBBBBBBBB);
            return end;
        };
    }
    // The file on disk, the in-memory view and the transaction flag must all match the state
    // before the command. Checking only one of them would pass a rollback that restored the file
    // but left the view changed or the transaction open.
    void ExpectUnchanged()
    {
        EXPECT_EQ(ReadWholeFile(path), original);
        EXPECT_EQ(rom.View(), QByteArrayView(original));
        EXPECT_FALSE(rom.InTransaction());
    }

    QTemporaryDir dir;
    QString path;
    QByteArray original;
    TRom rom;
    // Members are built in declaration order, so rom already exists when document is built from
    // it.
    TSorrelDocument document { rom };
    MessageRecorder messages;
};

TEST_F(SorrelDocument, DoneKeepsAndReturnsTheWrites)
{
    // Only a Done ending gives a value, and each entry's Pos is the position of one write, in
    // write order.
    const std::optional<TRomChange> change = document.RunWriting(WritesAndEnds(TEnd::Done));
    ASSERT_TRUE(change);
    ASSERT_EQ(change->size(), 2);
    EXPECT_EQ((*change)[0].Pos, 0x800);
    EXPECT_EQ((*change)[1].Pos, 0x900);
    EXPECT_EQ(rom.ReadWordRaw(0x900), 0xBBBBBBBBu);
    // The file on disk differs from original, so kept writes reach the file and not only memory.
    EXPECT_NE(ReadWholeFile(path), original);
    EXPECT_FALSE(rom.InTransaction());
}

TEST_F(SorrelDocument, AnyOtherEndOrAnErrorLeavesNothingWritten)
{
    // NothingDone and Cancelled both give an empty optional and roll back both words.
    for (const TEnd end : { TEnd::NothingDone, TEnd::Cancelled }) {
        EXPECT_FALSE(document.RunWriting(WritesAndEnds(end)));
        ExpectUnchanged();
    }
    // The command throws after one write. RunWriting passes the exception on and still undoes that
    // write. The return after the throw only gives the lambda its TEnd return type.
    EXPECT_THROW(document.RunWriting([this] {
        rom.WriteWord(0x800, 1);
        throw EVarkoError(QStringLiteral("failed half-way"));
        return TEnd::Done;
    }),
        EVarkoError);
    ExpectUnchanged();
}

TEST_F(SorrelDocument, DryRunListsTheWritesAndKeepsNone)
{
    // A dry run still lists the writes of a Done command, but none of them is kept.
    const std::optional<TRomChange> change = document.RunWriting(WritesAndEnds(TEnd::Done), TMode::DryRun);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->size(), 2);
    ExpectUnchanged();
    // A dry run that ends Cancelled gives no list, as a normal run does.
    EXPECT_FALSE(document.RunWriting(WritesAndEnds(TEnd::Cancelled), TMode::DryRun));
}

TEST_F(SorrelDocument, BackupBeforeTheFirstWriteAndADeclinedOneWritesNothing)
{
    QSettings settings { dir.filePath(QStringLiteral("user.conf")), QSettings::IniFormat };
    // The callback always answers false, so when a copy cannot be made, the command does not go on
    // without one.
    TRomBackup backup { settings, [](const QString&) { return false; } };
    document.SetRomBackup(&backup);
    EXPECT_EQ(document.RomBackup(), &backup);
    ASSERT_TRUE(document.RunWriting(WritesAndEnds(TEnd::Done)));
    // Exactly one copy is made, holding the bytes from before the command, so it is taken before
    // the first write lands.
    const QStringList copies = TRomBackup::BackupsOf(path);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(ReadWholeFile(copies.first()), original) << "the copy is of the ROM before the command";

    // A copy that cannot be written, and the user says not to go on without one.
    QTemporaryDir otherDir;
    const QString other = otherDir.filePath(QStringLiteral("other.gba"));
    WriteWholeFile(other, original);
    // A plain file sits where the backup folder of other would go, so the copy for that ROM cannot
    // be written.
    WriteWholeFile(TRomBackup::FolderOf(other), "a file where the folder should be");
    rom.CloseFile();
    rom.FileName = other;
    rom.OpenFile();
    ASSERT_TRUE(rom.Opened);
    // The failed copy plus the declining callback make RunWriting throw EBackupDeclined before
    // anything is written.
    EXPECT_THROW(document.RunWriting(WritesAndEnds(TEnd::Done)), EBackupDeclined);
    EXPECT_EQ(ReadWholeFile(other), original);

    document.SetRomBackup(nullptr);
    EXPECT_EQ(document.RomBackup(), nullptr);
    EXPECT_TRUE(document.RunWriting(WritesAndEnds(TEnd::Done))) << "no backup, no question";
    EXPECT_NE(ReadWholeFile(other), original);
}

using TState = TSorrelDocument::TRomState;

TEST_F(SorrelDocument, LoadRomKeepsTheRomWhenCancelledAndLeavesNoneWhenTheChosenFileFails)
{
    // Each OpenRom call takes the next answer in order: the fixture's file, a cancel (nullopt),
    // then a path that does not exist.
    rom.CloseFile();
    ScriptedChooser chooser;
    chooser.Answers = { path, std::nullopt, dir.filePath(QStringLiteral("missing.gba")) };
    // A successful open leaves the state at NoRom until ReadOpenedRom has run its read callback.
    ASSERT_TRUE(document.OpenRom(chooser, QString()));
    EXPECT_EQ(document.RomState(), TState::NoRom) << "opened, not read yet";
    document.ReadOpenedRom([] {});
    EXPECT_EQ(document.RomState(), TState::Loaded);

    EXPECT_FALSE(document.OpenRom(chooser, QString()));
    EXPECT_TRUE(rom.Opened) << "a cancelled dialog leaves the open ROM open";
    EXPECT_EQ(document.RomState(), TState::Loaded);

    // A file that cannot be opened makes OpenRom return false, closes the ROM that was loaded, and
    // records the chosen path as FailedFile.
    EXPECT_FALSE(document.OpenRom(chooser, QString()));
    EXPECT_FALSE(rom.Opened);
    EXPECT_EQ(document.RomState(), TState::Failed);
    EXPECT_EQ(document.FailedFile(), dir.filePath(QStringLiteral("missing.gba")));

    chooser.Answers = { path, dir.filePath(QStringLiteral("packed.zip")) };
    ASSERT_TRUE(document.OpenRom(chooser, QString()));
    document.ReadOpenedRom([] {});
    // This choice makes OpenRom throw instead of returning false, and it still closes the ROM
    // opened before it and records the path.
    EXPECT_THROW(document.OpenRom(chooser, QString()), EVarkoError);
    EXPECT_FALSE(rom.Opened) << "failed while opening: the ROM before it is closed too";
    EXPECT_EQ(document.RomState(), TState::Failed);
    EXPECT_EQ(document.FailedFile(), dir.filePath(QStringLiteral("packed.zip")));
}

TEST_F(SorrelDocument, LoadRomThatFailsWhileReadingLeavesNoRomAndPassesTheErrorOn)
{
    rom.CloseFile();
    ScriptedChooser chooser;
    chooser.Answers = { path, path };
    ASSERT_TRUE(document.OpenRom(chooser, QString()));
    // The read callback's exception passes out of ReadOpenedRom after the ROM is closed and marked
    // Failed.
    EXPECT_THROW(document.ReadOpenedRom([] { throw EInOutError(QStringLiteral("damaged")); }), EInOutError);
    EXPECT_FALSE(rom.Opened);
    EXPECT_EQ(document.RomState(), TState::Failed);
    EXPECT_EQ(document.FailedFile(), path);

    // The same file opens and reads cleanly afterwards, so a failed read leaves nothing behind
    // that blocks a retry.
    ASSERT_TRUE(document.OpenRom(chooser, QString()));
    document.ReadOpenedRom([] {});
    EXPECT_EQ(document.RomState(), TState::Loaded);
    EXPECT_TRUE(rom.Opened);
}

TEST_F(SorrelDocument, UndoPutsTheWritesBackRedoWritesThemAgainAndANewRomStartsAnEmptyHistory)
{
    EXPECT_FALSE(document.Undo());
    std::optional<TRomChange> change = document.RunWriting(WritesAndEnds(TEnd::Done));
    ASSERT_TRUE(change);
    const QByteArray written = ReadWholeFile(path);
    // The step is recorded by hand. The second Undo failing below shows that the history then
    // holds only this one step.
    document.History().Record({ QStringLiteral("Save Animations"), nullptr, nullptr, std::move(*change) });

    // Undo writes the old bytes back and returns the step it undid, with its name.
    const std::optional<TEditStep> undone = document.Undo();
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone->Name, QStringLiteral("Save Animations"));
    ExpectUnchanged();
    EXPECT_FALSE(document.Undo());
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(ReadWholeFile(path), written);
    EXPECT_FALSE(document.Redo());

    // Bytes changed since the step: undo is refused and the step stays.
    rom.WriteWord(0x800, 0);
    // A word the step wrote now differs from what the step left there, so Undo throws
    // ERomChangedSince and keeps the step.
    EXPECT_THROW(document.Undo(), ERomChangedSince);
    EXPECT_TRUE(document.History().CanUndo());

    ScriptedChooser chooser;
    // The first answer cancels and the second reopens the same path. Only the successful open
    // empties the history, even though the file is the same one.
    chooser.Answers = { std::nullopt, path };
    EXPECT_FALSE(document.OpenRom(chooser, QString()));
    EXPECT_TRUE(document.History().CanUndo()) << "a cancelled Load Rom keeps the history";
    ASSERT_TRUE(document.OpenRom(chooser, QString()));
    EXPECT_EQ(document.History().Size(), 0);
}

} // namespace
