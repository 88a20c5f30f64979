// SPDX-License-Identifier: GPL-2.0-or-later
#include "HistoryFixture.h"
#include "edits/RomBackup.h"

#include <QDir>
#include <QRegularExpression>

using namespace quenby_test;

namespace {
// The names of the plain files in folder, sorted by name, with no path; an empty list if the
// folder does not exist.
QStringList Files(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}
} // namespace

class AutomaticBackup : public HistoryTest {
protected:
    // Turns automatic backups on for every test here, after the base fixture's own set-up.
    void SetUp() override
    {
        HistoryTest::SetUp();
        backups = true;
    }
    QString BackupsFolder() const { return dir.filePath("backups"); }
};

TEST_F(AutomaticBackup, IsMadeOnceBeforeTheFirstWriteAndNamedWithDateAndTime)
{
    OpenRom(DoorRom("BPEE", 4));
    const QByteArray original = Rom();
    SelectDoor(0);
    EXPECT_FALSE(QDir(BackupsFolder()).exists()); // opening and reading make none

    SaveDoor(1, "1111");
    const QStringList made = Files(BackupsFolder());
    ASSERT_EQ(made.size(), 1);
    // The name is the ROM's base name, then the date and the time to the second, then the ROM's
    // own extension.
    EXPECT_TRUE(QRegularExpression("^rom\\.\\d{4}-\\d{2}-\\d{2}_\\d{6}\\.gba$").match(made[0]).hasMatch())
        << made[0].toStdString();
    // The backup holds the file as it was before the first save.
    EXPECT_EQ(ReadWholeFile(QDir(BackupsFolder()).filePath(made[0])), original);
    // The user is told once where it went.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].Icon, MessageBoxIcon::Information);
    EXPECT_TRUE(boxes[0].Text.contains(QDir::toNativeSeparators(QDir(BackupsFolder()).filePath(made[0]))));

    SaveDoor(2, "2222");
    ImportDoor(3, QByteArray(768, char(0x11)));
    Trigger("mnuUndo");
    // Later writes of every kind, an undo among them, add no second backup and no second message.
    EXPECT_EQ(Files(BackupsFolder()), made);
    EXPECT_EQ(boxes.size(), 1);

    // Opening the same ROM again in this session makes no second backup.
    OpenRomPath(RomPath());
    SaveDoor(0, "3333");
    EXPECT_EQ(Files(BackupsFolder()), made);
}

TEST_F(AutomaticBackup, KeepsTheNewestFiveOfEachRom)
{
    QDir().mkpath(BackupsFolder());
    // Six backups of rom.gba. With the new one that makes seven, and the folder keeps BackupsKept
    // of them, so the two with the oldest times go.
    const QStringList older { "rom.2020-01-01_000000.gba", "rom.2020-01-02_000000.gba",
        "rom.2020-01-02_000000-1.gba", "rom.2020-02-01_120000.gba", "rom.2020-03-01_120000.gba",
        "rom.2020-04-01_120000.gba" };
    // Names that do not count as backups of rom.gba: another ROM's backup, a file with an extra
    // suffix, and a name without a time. All three must survive the pruning.
    const QStringList others { "other.2020-01-01_000000.gba", "rom.gba.notes.txt", "rom.2020-01-01.gba" };
    for (const QString& name : older + others)
        WriteWholeFile(QDir(BackupsFolder()).filePath(name), "old");

    OpenRom(DoorRom("AXVE", 4));
    SaveDoor(1, "1");
    // BackupsOf lists the ROM's own backups, oldest first, with full paths.
    const QStringList kept = BackupsOf(RomPath());
    ASSERT_EQ(kept.size(), BackupsKept);
    // Oldest first: the two oldest went; within one second the numbered one is the later.
    EXPECT_EQ(QFileInfo(kept[0]).fileName(), "rom.2020-01-02_000000-1.gba");
    EXPECT_EQ(QFileInfo(kept[1]).fileName(), "rom.2020-02-01_120000.gba");
    EXPECT_EQ(ReadWholeFile(kept.last()).size(), RomSize); // the new backup, a whole copy
    for (const QString& name : others)
        EXPECT_TRUE(QFile::exists(QDir(BackupsFolder()).filePath(name))) << name.toStdString();
}

TEST_F(AutomaticBackup, NoneWhenTurnedOffInTheOptionsMenu)
{
    frmMain& window = Window();
    ASSERT_TRUE(Action("mnuAutoBackup")->isChecked());
    EXPECT_EQ(Action("mnuAutoBackup")->text(), "Automatic Backup");
    Trigger("mnuAutoBackup");
    EXPECT_FALSE(window.Session().AutoBackup());
    // Turning the option off is written to the settings file as AutoBackup=0.
    EXPECT_TRUE(SettingsText().contains("AutoBackup=0"));

    OpenRom(DoorRom("BPRE", 4));
    SaveDoor(1, "1");
    EXPECT_FALSE(QDir(BackupsFolder()).exists());
    EXPECT_TRUE(boxes.isEmpty());

    // The setting is kept for the next start.
    window.close();
    // The window is dropped and then built again, so the option must come back from the settings
    // and not from the old window's state.
    this->window.reset();
    Window();
    EXPECT_FALSE(Action("mnuAutoBackup")->isChecked());
    EXPECT_FALSE(Window().Session().AutoBackup());
}

TEST_F(AutomaticBackup, AnUnwritableFolderAsksBeforeGoingOnWithout)
{
    // A plain file where the backups folder would be, so the backup folder cannot be made.
    WriteWholeFile(BackupsFolder(), "a file, not a folder");
    OpenRom(DoorRom("BPEE", 4));
    const QByteArray before = Rom();

    // The No stops the save before any write, so the file still has its old bytes.
    SaveDoor(1, "1"); // answered No
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].Text.contains("backup"));
    EXPECT_EQ(Rom(), before);

    // The Yes lets this save go on without a backup.
    answers = { true };
    SaveDoor(1, "2");
    EXPECT_NE(Rom(), before);
    EXPECT_EQ(questions.size(), 2);
    // Asked once: the next writes go on without asking again.
    SaveDoor(2, "3");
    EXPECT_EQ(questions.size(), 2);
    EXPECT_TRUE(boxes.isEmpty());
}
