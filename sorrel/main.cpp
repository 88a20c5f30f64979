// SPDX-License-Identifier: GPL-2.0-or-later
#include "anim/AnimModel.h"
#include "config/Configuration.h"
#include "config/ProgramFiles.h"
#include "rom/Messages.h"
#include "rom/Rom.h"
#include "rom/RomBackup.h"
#include "ui/CommandGuard.h"
#include "ui/DialogFileChooser.h"
#include "ui/GameTimingQuestion.h"
#include "ui/MessageBoxes.h"
#include "ui/RepointForm.h"
#include "ui/SorrelMainForm.h"
#include "ui/StartupRomChooser.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QSettings>
#include <QTimer>
#include <memory>

// sorrel [ROM]: with a ROM path, that ROM is opened at start as if chosen in Load Rom's dialog.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The user's settings go to the platform's place; Sorrel.ini is only read.
    QCoreApplication::setOrganizationName(QStringLiteral("Sorrel"));
    QCoreApplication::setApplicationName(QStringLiteral("Sorrel"));
    // The installed menu entry and icon carry this name; without an installation the icon is simply absent.
    QGuiApplication::setDesktopFileName(QStringLiteral(SORREL_APP_ID));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(SORREL_APP_ID)));
    InstallMessageBoxes();

    // The Ini folder beside the program, else the installed one (share/sorrel).
    const QString programDir
        = FindDataFolder(QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/'));
    TRom rom;
    TConfiguration configuration(rom, programDir);
    // Two 64 KiB tile buffers: too large for the stack.
    const auto state = std::make_unique<TTilesetAnimData>();
    StartupRomChooser romChooser;
    TSorrelMainForm window(rom, configuration, *state, romChooser);
    // The one repoint dialog, owned by the window; saving and installing ask it for free space.
    auto* repointForm = new TRepointForm(rom, configuration, &window);
    window.SetFreeOffsetAsker(*repointForm);
    QSettings userSettings;
    TRomBackup backup(userSettings, [](const QString& question) { return AskYesNo(question, false); });
    window.SetRomBackup(backup);
    window.SetUserSettings(userSettings);
    TGameTimingQuestion timingQuestion(userSettings, &window);
    window.SetGameTimingQuestion([&timingQuestion, &rom] { return timingQuestion.Ask(rom.FileName); });
    window.SetNewAnimationQuestion(
        [&window](const TNewAnimationProposal& proposal) { return AskNewAnimation(&window, proposal); });
    DialogFileChooser dialog(&window);
    romChooser.SetDialog(&dialog);
    window.show();

    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1) {
        romChooser.SetPendingPath(args.at(1));
        // Once the window is on screen, so that any message box appears over it.
        QTimer::singleShot(
            0, &window, [&window] { RunGuarded(&window, [&window] { window.Cmd_LoadRomClick(); }); });
    }
    return app.exec();
}
