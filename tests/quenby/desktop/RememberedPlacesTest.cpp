// SPDX-License-Identifier: GPL-2.0-or-later
#include "QuenbyWindowFixture.h"
#include "support/RecentPlaces.h"

#include <QDir>
#include <QMenu>

using namespace quenby_test;

namespace {
// Collects only the numbered recent entries by object name, skipping any other action in the menu.
QStringList RecentCaptions(QWidget& window)
{
    QStringList captions;
    for (QAction* action : window.findChild<QMenu*>("mnuRecentRoms")->actions())
        if (action->objectName().startsWith("mnuRecentRom("))
            captions << action->text();
    return captions;
}
} // namespace

class RememberedPlaces : public QuenbyWindowTest {
protected:
    // Parent folders are created first, so nested paths such as a/first.gba can be written.
    QString MakeRom(const QString& relativePath)
    {
        const QString path = dir.filePath(relativePath);
        QDir().mkpath(QFileInfo(path).path());
        DoorRom("BPRE", 3).WriteTo(path);
        return path;
    }
    // The next Window() call builds a new window, which has to read the remembered places back
    // from the settings.
    void Restart() { window.reset(); }
};

TEST_F(RememberedPlaces, RecentRomsSurviveARestartNewestFirst)
{
    const QString first = MakeRom("a/first.gba");
    const QString second = MakeRom("b/second.gba");
    OpenRomPath(first);
    OpenRomPath(second);
    const QString refused = dir.filePath("refused.gba");
    RomBuilder(0x1000).GameCode("AGBE").WriteTo(refused);
    OpenRomPath(refused); // an unsupported game is not offered again
    Restart();

    // Newest first, and each caption carries an & number for the keyboard; the refused ROM never
    // reached the list.
    EXPECT_EQ(RecentCaptions(Window()), QStringList({ "&1 second.gba", "&2 first.gba" }));
    EXPECT_TRUE(Action("mnuRecent")->isEnabled());
    EXPECT_EQ(Action("mnuRecentRom(2)")->toolTip(), QDir::toNativeSeparators(first));
    Trigger("mnuRecentRom(2)");
    EXPECT_EQ(Window().sFilePath(), first);
    EXPECT_EQ(Doors()->count(), 3);
    // Opening an entry moves it to the top.
    EXPECT_EQ(RecentCaptions(Window()), QStringList({ "&1 first.gba", "&2 second.gba" }));
    // Cancel answers the next dialog, so Open ROM records its request and returns without touching
    // the open ROM.
    Cancel();
    Trigger("mnuOpen");
    EXPECT_EQ(dialogs.Requests.last().InitDir, dir.filePath("a")); // beside the open ROM

    // Clearing empties and disables the submenu and is saved, so a restart still shows no entries.
    Trigger("mnuClearRecent");
    EXPECT_TRUE(RecentCaptions(Window()).isEmpty());
    EXPECT_FALSE(Action("mnuRecent")->isEnabled());
    Restart();
    EXPECT_TRUE(RecentCaptions(Window()).isEmpty());
    // The older keys are still where they were.
    EXPECT_TRUE(SettingsText().contains("[Settings]"));
    EXPECT_TRUE(SettingsText().contains("EditorMode=0"));
}

TEST_F(RememberedPlaces, AVanishedRecentRomIsTakenOffTheList)
{
    const QString kept = MakeRom("kept.gba");
    const QString gone = MakeRom("gone.gba");
    OpenRomPath(kept);
    OpenRomPath(gone);
    QFile::remove(gone);
    Trigger("mnuRecentRom(1)");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].Text.contains("no longer exists")) << boxes[0].Text.toStdString();
    EXPECT_EQ(RecentCaptions(Window()), QStringList({ "&1 kept.gba" }));
    EXPECT_EQ(Window().sFilePath(), gone); // the open ROM stays open
}

TEST_F(RememberedPlaces, TheListReadFromTheFileIsBounded)
{
    QByteArray text = "[Settings]\nPalette=1\n[Places]\n";
    // i % 3 repeats three paths four times each; only the first occurrence of each is kept, giving
    // 1, 2, 0.
    for (int i = 1; i <= 12; ++i)
        text += "RecentRom" + QByteArray::number(i) + "=/roms/" + QByteArray::number(i % 3) + ".gba\n";
    // A second RecentRom4 key with no value follows; the expected list holds neither it nor the
    // repeats.
    text += "RecentRom4=\n";
    WriteWholeFile(SettingsPath(), text);
    EXPECT_EQ(RecentRoms(), QStringList({ "/roms/1.gba", "/roms/2.gba", "/roms/0.gba" }));
    // Twelve new paths fill the list to its limit, with the last one remembered first.
    for (int i = 0; i < 12; ++i)
        RememberRecentRom(dir.filePath(QStringLiteral("r%1.gba").arg(i)));
    EXPECT_EQ(RecentRoms().size(), RecentRomLimit);
    EXPECT_EQ(RecentRoms().first(), dir.filePath("r11.gba"));
}

TEST_F(RememberedPlaces, EachDialogStartsWhereItWasLeftOrInTheRomsFolder)
{
    const QString rom = MakeRom("roms/game.gba");
    QDir().mkpath(dir.filePath("art"));
    QDir().mkpath(dir.filePath("raw"));

    // Nothing remembered: no folder for Open ROM, the ROM's folder for the others.
    OpenRomPath(rom);
    // OpenRomPath goes through the Open ROM dialog, whose request had no folder to start in yet.
    EXPECT_EQ(dialogs.Requests.last().InitDir, "");
    SelectDoor(0);
    // The queued answer chooses art/door.png with the second filter, so Export can remember both
    // that folder and that format.
    dialogs.Answers << FileDialogChoice { dir.filePath("art/door.png"), 2 };
    Trigger("mnuExport");
    EXPECT_EQ(dialogs.Requests.last().InitDir, dir.filePath("roms"));
    // Export starts with the first filter while no format has been remembered.
    EXPECT_EQ(dialogs.Requests.last().SelectedFilter, 1);
    Cancel();
    Trigger("mnuImport");
    EXPECT_EQ(dialogs.Requests.last().InitDir, dir.filePath("roms"));
    // Import offers the format just exported.
    EXPECT_EQ(dialogs.Requests.last().SelectedFilter, 2);
    // A file of exactly DoorGraphicsSize bytes imports without a box, unlike the 100-byte file the
    // demo test refuses.
    WriteWholeFile(dir.filePath("raw/door.bin"), QByteArray(DoorGraphicsSize, '\x11'));
    Answer(dir.filePath("raw/door.bin"));
    Trigger("mnuImport");
    ASSERT_TRUE(boxes.isEmpty()) << boxes.value(0).Text.toStdString();

    // After a restart each dialog starts where its last use left it: Open in roms, Export in art,
    // Import in raw with the .bin filter, 1.
    Restart();
    Cancel();
    Trigger("mnuOpen");
    EXPECT_EQ(dialogs.Requests.last().InitDir, dir.filePath("roms"));
    OpenRomPath(rom);
    SelectDoor(0);
    Cancel();
    Trigger("mnuExport");
    EXPECT_EQ(dialogs.Requests.last().InitDir, dir.filePath("art"));
    Cancel();
    Trigger("mnuImport");
    EXPECT_EQ(dialogs.Requests.last().InitDir, dir.filePath("raw"));
    EXPECT_EQ(dialogs.Requests.last().SelectedFilter, 1);

    // A remembered folder that is gone falls back to the ROM's folder.
    QDir(dir.filePath("raw")).removeRecursively();
    Cancel();
    Trigger("mnuImport");
    EXPECT_EQ(dialogs.Requests.last().InitDir, dir.filePath("roms"));
}

TEST_F(RememberedPlaces, TheRecentMenuIsReachedFromTheKeyboard)
{
    OpenRomPath(MakeRom("k.gba"));
    QAction* recent = Action("mnuRecent");
    EXPECT_EQ(recent->text(), "&Recent ROMs"); // Alt+F, R
    EXPECT_TRUE(Action("mnuRecentRom(1)")->text().startsWith("&1 ")); // then 1
    EXPECT_EQ(Action("mnuClearRecent")->text(), "&Clear Recent ROMs");
}
