// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Errors.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class QSettings;

// The user chose not to change the ROM without a backup: the command ends
// with nothing written.
class EBackupDeclined : public EVarkoError {
public:
    explicit EBackupDeclined(const QString& message)
        : EVarkoError(message)
    {
    }
};

// Copies a ROM file into a "backups" folder beside it before the program
// first changes it in a session, named with the date and time, and keeps the
// newest few copies of each ROM.
class TRomBackup {
public:
    // Five copies cover the last few sessions of work on a ROM while keeping
    // the folder's size bounded (a ROM is up to 32 MiB).
    static constexpr int KeptPerRom = 5;
    static constexpr const char* FolderName = "backups";
    static constexpr const char* EnabledKey = "Backup/Enabled";

    // question: asks the user a yes/no question; true is yes.
    using TAskYesNo = std::function<bool(const QString& question)>;

    // settings: the user's settings, where the on/off choice is kept.
    TRomBackup(QSettings& settings, TAskYesNo askYesNo);

    bool Enabled() const;
    void SetEnabled(bool enabled);

    // Called before the first write to the ROM file romPath. Makes the copy
    // once per ROM file and program run, and tells the user where it went the
    // first time. When the copy cannot be written, asks whether to go on
    // without one; raises EBackupDeclined when the user says no.
    void BeforeFirstWrite(const QString& romPath);

    // Where the copies of romPath go, and the copies there, oldest first.
    static QString FolderOf(const QString& romPath);
    static QStringList BackupsOf(const QString& romPath);

    // The time the copies are named with; replaceable for tests.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

private:
    // Returns the copy's path; raises EInOutError with the reason when it cannot be written.
    QString Write(const QString& romPath) const;
    static void Prune(const QString& romPath, const QString& newest);

    QSettings& settings;
    TAskYesNo askYesNo;
    QSet<QString> handled; // ROM files copied, or knowingly changed without a copy
    bool told = false;
};
