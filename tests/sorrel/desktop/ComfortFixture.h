// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "HistoryWindowFixture.h"

#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>

// The history tests' window, active so that its shortcuts work, with its
// remembered places kept in a settings file in a temporary folder.
class ComfortWindow : public HistoryWindow {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settingsDir.isValid());
        settings = std::make_unique<QSettings>(SettingsFile(), QSettings::IniFormat);
        HistoryWindow::SetUp();
        window->SetUserSettings(*settings);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override
    {
        HistoryWindow::TearDown();
        settings.reset();
    }
    QString SettingsFile() const { return settingsDir.filePath(QStringLiteral("Sorrel.conf")); }

    // Pressed in the active window, as a pop-up menu just closed may have taken that away.
    void Key(const QKeySequence& key)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        const QKeyCombination k = key[0];
        QTest::keyClick(window.get(), k.key(), k.keyboardModifiers());
    }
    QString Status() const { return window->StatusText(); }
    QMenu* RecentMenu() const { return window->findChild<QMenu*>(QStringLiteral("Mnu_RecentRoms")); }

    QTemporaryDir settingsDir;
    std::unique_ptr<QSettings> settings;
};
