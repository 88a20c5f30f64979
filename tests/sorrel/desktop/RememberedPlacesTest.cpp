// SPDX-License-Identifier: GPL-2.0-or-later
// The recent ROMs, the dialogs' folders and the image format outlive the
// program: a new window over the same settings file finds them again.
#include "ComfortFixture.h"

#include <QDir>

namespace {

// A second program run: its own ROM, configuration, state, dialogs and settings object.
struct Restarted {
    explicit Restarted(const QString& programDir, const QString& settingsFile)
        : settings(settingsFile, QSettings::IniFormat)
        , configuration(rom, programDir)
        , window(rom, configuration, *state, chooser)
    {
        window.SetFreeOffsetAsker(asker);
        window.SetUserSettings(settings);
    }
    QSettings settings;
    TRom rom;
    TConfiguration configuration;
    std::unique_ptr<TTilesetAnimData> state = std::make_unique<TTilesetAnimData>();
    ScriptedChooser chooser;
    ScriptedFreeOffsetAsker asker;
    TSorrelMainForm window;

    QAction* RecentRom(int n)
    {
        window.findChild<QPushButton*>(QStringLiteral("Cmd_LoadRom"))
            ->customContextMenuRequested(QPoint(1, 1));
        return window.findChild<QAction*>(QStringLiteral("Act_RecentRom%1").arg(n));
    }
    void Load(int tileset)
    {
        window.findChild<QSpinBox*>(QStringLiteral("Spin_TilesetNumber"))->setValue(tileset);
        window.findChild<QPushButton*>(QStringLiteral("Cmd_LoadAnimations"))->click();
    }
    TFileDialogRequest AskedBy(const char* button)
    {
        chooser.FilterAnswers << std::nullopt;
        window.findChild<QPushButton*>(QLatin1String(button))->click();
        return chooser.FilterQuestions.takeLast().Request;
    }
};

using RememberedPlaces = ComfortWindow;

TEST_F(RememberedPlaces, RecentRomsFoldersAndTheImageFormatSurviveARestart)
{
    // Two ROMs in folders of their own; the first is opened last.
    QDir(programDir.Dir()).mkpath(QStringLiteral("roms/other"));
    QDir(programDir.Dir()).mkpath(QStringLiteral("pictures"));
    QDir(programDir.Dir()).mkpath(QStringLiteral("sheets"));
    const QString first = programDir.Dir() + QStringLiteral("roms/first.gba");
    const QString second = programDir.Dir() + QStringLiteral("roms/other/second.gba");
    WriteWholeFile(first, Animated);
    WriteWholeFile(second, Animated);
    LoadRom(second);
    LoadRom(first);
    ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();

    // An export as indexed PNG into one folder, a sheet into another.
    Load(Game::ThreeAnimations);
    const QString picture = programDir.Dir() + QStringLiteral("pictures/frame.png");
    chooser.FilterAnswers << TFileChoice { picture, TSorrelMainForm::IndexedPngFilterIndex };
    Click("Cmd_SaveImage");
    ASSERT_TRUE(QFileInfo::exists(picture));
    chooser.FilterAnswers << TFileChoice { programDir.Dir() + QStringLiteral("sheets/all.png"), 1 };
    window->Cmd_ExportSheetClick();
    ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    // In this run already, Load Image offers the format just exported, in its folder.
    chooser.FilterAnswers << std::nullopt;
    Click("Cmd_LoadImage");
    EXPECT_EQ(chooser.FilterQuestions.last().Request.SelectedFilter, TSorrelMainForm::IndexedPngFilterIndex);
    window.reset();
    settings.reset();

    Restarted again(programDir.Dir(), SettingsFile());
    // Load Rom starts in the folder of the ROM opened last.
    again.chooser.Answers << std::nullopt;
    again.window.Cmd_LoadRomClick();
    ASSERT_EQ(again.chooser.AskedStartFiles.size(), 1);
    EXPECT_EQ(QDir(again.chooser.AskedStartFiles[0]), QDir(programDir.Dir() + QStringLiteral("roms")));

    // The recent ROMs, newest first, open from the list.
    ASSERT_NE(again.RecentRom(1), nullptr);
    ASSERT_NE(again.RecentRom(2), nullptr);
    EXPECT_EQ(again.RecentRom(3), nullptr);
    EXPECT_EQ(QFileInfo(again.RecentRom(1)->data().toString()), QFileInfo(first));
    EXPECT_EQ(QFileInfo(again.RecentRom(2)->data().toString()), QFileInfo(second));
    again.RecentRom(1)->trigger();
    ASSERT_TRUE(again.rom.Opened);
    EXPECT_EQ(QFileInfo(again.rom.FileName), QFileInfo(first));

    // Each dialog starts in its own folder, with the image format chosen last.
    again.Load(Game::ThreeAnimations);
    const TFileDialogRequest save = again.AskedBy("Cmd_SaveImage");
    EXPECT_EQ(QFileInfo(save.FileName).dir(), QDir(programDir.Dir() + QStringLiteral("pictures")));
    EXPECT_EQ(save.SelectedFilter, TSorrelMainForm::IndexedPngFilterIndex);
    const TFileDialogRequest load = again.AskedBy("Cmd_LoadImage");
    EXPECT_EQ(QFileInfo(load.FileName).dir(), QDir(programDir.Dir() + QStringLiteral("pictures")));
    EXPECT_EQ(load.SelectedFilter, TSorrelMainForm::IndexedPngFilterIndex);
    again.chooser.FilterAnswers << std::nullopt;
    again.window.Cmd_ImportSheetClick();
    EXPECT_EQ(QFileInfo(again.chooser.FilterQuestions.takeLast().Request.FileName).dir(),
        QDir(programDir.Dir() + QStringLiteral("sheets")));

    // Another ROM's dialogs start in that ROM's folder.
    again.RecentRom(2)->trigger();
    ASSERT_EQ(QFileInfo(again.rom.FileName), QFileInfo(second));
    again.Load(Game::ThreeAnimations);
    EXPECT_EQ(QFileInfo(again.AskedBy("Cmd_SaveImage").FileName).dir(),
        QDir(programDir.Dir() + QStringLiteral("roms/other")));
}

TEST_F(RememberedPlaces, TheListKeepsTheNewestEightOnceEachAndDropsMissingFiles)
{
    QStringList roms;
    for (int n = 0; n < 10; ++n) {
        roms << programDir.Dir() + QStringLiteral("rom%1.gba").arg(n);
        WriteWholeFile(roms.last(), Animated);
        LoadRom(roms.last());
    }
    LoadRom(roms[5]); // again: moves to the top, not listed twice
    window->findChild<QPushButton*>(QStringLiteral("Cmd_LoadRom"))->customContextMenuRequested(QPoint(1, 1));
    QStringList listed;
    for (QAction* a : RecentMenu()->actions())
        if (!a->data().toString().isEmpty())
            listed << QFileInfo(a->data().toString()).fileName();
    EXPECT_EQ(listed,
        (QStringList { "rom5.gba", "rom9.gba", "rom8.gba", "rom7.gba", "rom6.gba", "rom4.gba", "rom3.gba",
            "rom2.gba" }));
    RecentMenu()->close();

    // A ROM that is gone is said so and taken off the list; the open ROM stays open.
    QFile::remove(roms[9]);
    window->findChild<QPushButton*>(QStringLiteral("Cmd_LoadRom"))->customContextMenuRequested(QPoint(1, 1));
    window->findChild<QAction*>(QStringLiteral("Act_RecentRom2"))->trigger();
    ASSERT_EQ(messages.Errors().size(), 1);
    EXPECT_TRUE(messages.Errors()[0].contains(QStringLiteral("rom9.gba")));
    EXPECT_TRUE(rom.Opened);
    EXPECT_EQ(QFileInfo(rom.FileName).fileName(), QStringLiteral("rom5.gba"));
    EXPECT_FALSE(settings->value(QStringLiteral("Recent/Roms")).toStringList().join(' ').contains("rom9"));
}

// A settings file edited by hand: odd values are ignored, not followed.
TEST_F(RememberedPlaces, UnusableStoredValuesAreIgnored)
{
    settings->setValue(QStringLiteral("Dialogs/ImageFilter"), 99);
    settings->setValue(
        QStringLiteral("Dialogs/RomFolder"), programDir.Dir() + QStringLiteral("no such folder"));
    chooser.Answers << std::nullopt;
    rom.CloseFile();
    rom.FileName.clear();
    Click("Cmd_LoadRom");
    EXPECT_EQ(chooser.AskedStartFiles.last(), QString());
    Open(Animated);
    Load(Game::ThreeAnimations);
    chooser.FilterAnswers << std::nullopt;
    Click("Cmd_SaveImage");
    EXPECT_EQ(chooser.FilterQuestions.last().Request.SelectedFilter, 1);
}

} // namespace
