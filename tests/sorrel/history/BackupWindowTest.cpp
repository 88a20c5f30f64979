// SPDX-License-Identifier: GPL-2.0-or-later
// The automatic backup as the window uses it: before the first write of a
// session, not when turned off in the Options menu, and a question when it
// cannot be written.
#include "HistoryWindowFixture.h"

#include <QDir>
#include <QFileInfo>

namespace {

class BackupWindow : public HistoryWindow {
protected:
    void SetUp() override
    {
        HistoryWindow::SetUp();
        // The backup is attached before any ROM is loaded, so the first save of every test already
        // goes through it.
        window->SetRomBackup(backup);
    }
    // An edit that Save Animations writes in place.
    void EditAndSave(int slot)
    {
        ApplySlot(slot);
        Click("Cmd_SaveAnimations");
    }
    QStringList Backups() const { return TRomBackup::BackupsOf(romPath); }

    // The user settings are an INI file in the program folder; the first test checks that nothing
    // is written under Ini/.
    QSettings settings { programDir.Dir() + QStringLiteral("user.conf"), QSettings::IniFormat };
    TRomBackup backup { settings, [](const QString& q) { return AskYesNo(q, false); } };
};

TEST_F(BackupWindow, MadeOnceBeforeTheFirstWriteAndToldOnce)
{
    Load(Game::ThreeAnimations);
    // Loading a ROM alone makes no backup folder.
    EXPECT_FALSE(QFileInfo::exists(TRomBackup::FolderOf(romPath))) << "loading writes nothing";
    EditAndSave(2);
    ASSERT_EQ(Backups().size(), 1);
    EXPECT_TRUE(ReadWholeFile(Backups().at(0)) == Animated) << "the ROM before the save";
    // The first info tells where the copy went, the second that the save succeeded.
    ASSERT_EQ(messages.Infos().size(), 2);
    EXPECT_TRUE(messages.Infos().at(0).contains(QDir::toNativeSeparators(Backups().at(0))));
    EXPECT_EQ(messages.Infos().at(1), QStringLiteral("Changes saved successfull."));

    // After Forget, the checks below see only what the second save and the undo report.
    Forget();
    EditAndSave(3);
    // The undo writes the ROM again, yet no second copy is made in the same session.
    Action("Act_Undo")->trigger();
    EXPECT_EQ(Backups().size(), 1) << "once a session";
    EXPECT_EQ(messages.Infos(), QStringList { "Changes saved successfull." });
    EXPECT_TRUE(YesNoQuestions.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(programDir.Dir() + QStringLiteral("Ini/user.conf")));
}

TEST_F(BackupWindow, TurnedOffInTheOptionsMenuNoneIsMade)
{
    QAction* option = Action("Act_Backup");
    ASSERT_TRUE(option->isEnabled());
    ASSERT_TRUE(option->isChecked());
    option->trigger();
    EXPECT_FALSE(backup.Enabled());
    // Turning the option off is stored in the settings file under EnabledKey, as a fresh QSettings
    // on the same file reads it.
    EXPECT_FALSE(QSettings(settings.fileName(), QSettings::IniFormat).value(TRomBackup::EnabledKey).toBool());
    Load(Game::ThreeAnimations);
    EditAndSave(2);
    // The save still writes the ROM; only the copy is left out.
    EXPECT_TRUE(Bytes() != Animated);
    EXPECT_FALSE(QFileInfo::exists(TRomBackup::FolderOf(romPath)));
    EXPECT_EQ(messages.Infos(), QStringList { "Changes saved successfull." });
}

// No answers nothing, the edits stay to be saved; yes saves without a copy.
TEST_F(BackupWindow, AFolderThatCannotBeWrittenAsksFirst)
{
    // A file where the backup folder would go makes the copy impossible and leads to the question.
    WriteWholeFile(TRomBackup::FolderOf(romPath), "a file where the folder would go");
    Load(Game::ThreeAnimations);
    ApplySlot(2);
    const std::string editor = Editor();
    // With no for an answer, the ROM, the editor and the undo text all stay as they were after
    // Apply.
    YesNoAnswers << false;
    Click("Cmd_SaveAnimations");
    EXPECT_EQ(YesNoQuestions.size(), 1);
    EXPECT_TRUE(Bytes() == Animated);
    EXPECT_EQ(Editor(), editor);
    EXPECT_EQ(UndoText(), QStringLiteral("Undo Apply"));
    EXPECT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    EXPECT_TRUE(messages.Messages.isEmpty()) << "the save ended at the question";

    // With yes, the save goes on without a copy and becomes the newest undo step.
    YesNoAnswers << true;
    Click("Cmd_SaveAnimations");
    EXPECT_EQ(YesNoQuestions.size(), 2);
    EXPECT_TRUE(Bytes() != Animated);
    EXPECT_EQ(messages.Infos(), QStringList { "Changes saved successfull." });
    EXPECT_EQ(UndoText(), QStringLiteral("Undo Save Animations"));
}

} // namespace
