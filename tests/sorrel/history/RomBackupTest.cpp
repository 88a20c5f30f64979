// SPDX-License-Identifier: GPL-2.0-or-later
// The automatic backup on its own: naming, once per ROM, pruning, the
// setting, and the question when no copy can be made.
#include "rom/RomBackup.h"
#include "RomBuilder.h"
#include "SorrelTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The ROM is 0x2000 'r' bytes, the clock is fixed so copy names are known, and questions are
// recorded and answered from Answers.
class RomBackup : public ::testing::Test {
protected:
    void SetUp() override
    {
        romPath = dir.filePath(QStringLiteral("game.gba"));
        WriteWholeFile(romPath, Rom);
        // backup.Now is replaced so that every copy is named from the fixture's clock.
        backup.Now = [this] { return clock; };
    }
    TRomBackup::TAskYesNo Asker()
    {
        return [this](const QString& q) {
            Asked << q;
            // When Answers runs out the answer is no.
            return !Answers.isEmpty() && Answers.takeFirst();
        };
    }
    QStringList Names() const
    {
        QStringList names;
        for (const QString& path : TRomBackup::BackupsOf(romPath))
            names << QFileInfo(path).fileName();
        return names;
    }

    const QByteArray Rom = QByteArray(0x2000, 'r');
    QTemporaryDir dir;
    // settings is declared after dir because its path comes from dir, and backup is declared after
    // settings because it takes settings.
    QSettings settings { dir.filePath(QStringLiteral("user.conf")), QSettings::IniFormat };
    QStringList Asked;
    QList<bool> Answers;
    TRomBackup backup { settings, Asker() };
    QDateTime clock { QDate(2026, 12, 15), QTime(7, 30, 12) };
    QString romPath;
    MessageRecorder messages;
};

TEST_F(RomBackup, OneCopyPerRomAndSessionNamedWithDateAndTimeAndToldOnce)
{
    EXPECT_TRUE(backup.Enabled()) << "on unless turned off";
    // The copy is made here, before the write below, so it holds the ROM's old bytes.
    backup.BeforeFirstWrite(romPath);
    WriteWholeFile(romPath, QByteArray(0x2000, 'c')); // the command's writes
    // A second call for the same ROM in the same session makes no new copy.
    backup.BeforeFirstWrite(romPath); // the ROM opened again in the same session
    // A copy is named from the ROM's name, the date and the time with hyphens, and keeps the ROM's
    // extension.
    EXPECT_EQ(Names(), QStringList { "game_2026-12-15_07-30-12.gba" });
    EXPECT_EQ(ReadWholeFile(TRomBackup::BackupsOf(romPath).at(0)), Rom) << "the ROM as it was";
    // The backup folder is "backups" next to the ROM.
    EXPECT_EQ(TRomBackup::FolderOf(romPath), dir.filePath(QStringLiteral("backups")));
    ASSERT_EQ(messages.Infos().size(), 1);
    EXPECT_TRUE(
        messages.Infos().at(0).contains(QDir::toNativeSeparators(TRomBackup::BackupsOf(romPath).at(0))));

    // Another ROM gets its own copy; the user has been told where they go.
    const QString other = dir.filePath(QStringLiteral("game_b.gba"));
    WriteWholeFile(other, "other");
    backup.BeforeFirstWrite(other);
    EXPECT_EQ(TRomBackup::BackupsOf(other).size(), 1);
    // The name game_b starts with game, yet its copy must not be counted among game's copies.
    EXPECT_EQ(Names().size(), 1) << "game_b's copy is not one of game's";
    // The folder has been told once already, so the copy for another ROM shows no second info.
    EXPECT_EQ(messages.Infos().size(), 1);
    EXPECT_TRUE(Asked.isEmpty());
}

// Copies of other sessions: the newest five stay; one made in the same second gets a number.
TEST_F(RomBackup, KeepsTheNewestFiveAndNeverWritesOverACopy)
{
    QDir(dir.path()).mkpath(QStringLiteral("backups"));
    const QStringList older = { "game_2026-12-10_09-00-00.gba", "game_2026-12-11_09-00-00.gba",
        "game_2026-12-12_09-00-00.gba", "game_2026-12-13_09-00-00.gba", "game_2026-12-14_09-00-00.gba",
        "game_2026-12-15_07-30-12.gba" };
    for (const QString& name : older)
        WriteWholeFile(dir.filePath(QStringLiteral("backups/") + name), name.toLatin1());
    // A file that is not a copy of this ROM must be left alone by pruning.
    WriteWholeFile(dir.filePath(QStringLiteral("backups/notes.txt")), "mine");

    backup.BeforeFirstWrite(romPath);
    // A copy of the same second already exists, so the new one gets "_2"; of the seven copies only
    // the newest five stay.
    EXPECT_EQ(Names(),
        (QStringList { "game_2026-12-12_09-00-00.gba", "game_2026-12-13_09-00-00.gba",
            "game_2026-12-14_09-00-00.gba", "game_2026-12-15_07-30-12.gba",
            "game_2026-12-15_07-30-12_2.gba" }))
        << "five stay: four older ones and the new one";
    // The existing copy of the same second keeps its own contents and is not written over.
    EXPECT_EQ(ReadWholeFile(dir.filePath(QStringLiteral("backups/game_2026-12-15_07-30-12.gba"))),
        QByteArray("game_2026-12-15_07-30-12.gba"));
    EXPECT_EQ(ReadWholeFile(dir.filePath(QStringLiteral("backups/game_2026-12-15_07-30-12_2.gba"))), Rom);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("backups/notes.txt"))));
}

TEST_F(RomBackup, TurnedOffMakesNoCopyAndTheChoiceIsKeptInTheUserSettings)
{
    backup.SetEnabled(false);
    backup.BeforeFirstWrite(romPath);
    EXPECT_FALSE(QFileInfo::exists(TRomBackup::FolderOf(romPath)));
    EXPECT_TRUE(messages.Messages.isEmpty());
    // A new QSettings on the same file shows that the choice was written to disk.
    QSettings again(settings.fileName(), QSettings::IniFormat);
    EXPECT_EQ(again.value(TRomBackup::EnabledKey).toBool(), false);
    // A backup made from these settings starts disabled; its empty asker is never called, since no
    // copy is attempted.
    TRomBackup later(again, {});
    EXPECT_FALSE(later.Enabled());
}

// A "backups" that is a file stands for any folder that cannot be written.
TEST_F(RomBackup, NoCopyPossibleAsksAndNoRefusesTheWrite)
{
    WriteWholeFile(dir.filePath(QStringLiteral("backups")), "in the way");
    Answers << false;
    // With no as the answer, BeforeFirstWrite throws EBackupDeclined so that the caller does not
    // write.
    EXPECT_THROW(backup.BeforeFirstWrite(romPath), EBackupDeclined);
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_TRUE(Asked.at(0).contains(QStringLiteral("without a backup")));

    // Asked again at the next write; yes goes on, and is not asked again for this ROM.
    Answers << true;
    // The second call asks again and yes lets the write go on; the third asks nothing more for
    // this ROM.
    EXPECT_NO_THROW(backup.BeforeFirstWrite(romPath));
    EXPECT_NO_THROW(backup.BeforeFirstWrite(romPath));
    EXPECT_EQ(Asked.size(), 2);
    // No copy was made, so there is no info about one.
    EXPECT_TRUE(messages.Messages.isEmpty());
}

TEST_F(RomBackup, AReadOnlyFolderAsks)
{
    // Removing owner write permission is meant to stop the backup folder from being created.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool writable = QFileInfo(dir.path()).isWritable()
        && QDir(dir.path()).mkdir(QStringLiteral("probe")) && QDir(dir.path()).rmdir(QStringLiteral("probe"));
    // If a folder can still be made despite the permissions, as with some privileged users, the
    // test cannot take place and is skipped.
    if (writable) {
        // Write permission is restored before skipping so that the temporary folder can be removed
        // afterwards.
        QFile::setPermissions(
            dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "this user writes into read-only folders";
    }
    Answers << false;
    EXPECT_THROW(backup.BeforeFirstWrite(romPath), EBackupDeclined);
    // Write permission is restored as soon as the call has run, before the checks, so that the
    // temporary folder can be removed even if a check fails.
    QFile::setPermissions(
        dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(Asked.size(), 1);
}

} // namespace
