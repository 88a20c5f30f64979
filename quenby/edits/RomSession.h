// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "edits/RomStep.h"
#include "edits/UndoHistory.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

class RomFile;
class RomTransaction;

// The open ROM as the windows change it: every writing command runs here as
// one transaction (all of it reaches the file, or none of it), becomes one
// undo step, and the first write to a ROM in a session is preceded by an
// automatic backup. Lives as long as the main window; the history ends when
// another ROM is opened.
class RomSession {
public:
    // Questions and news for the user, set by the window.
    struct Prompts {
        // The backup could not be written (why); true to go on without one.
        std::function<bool(const QString& why)> ContinueWithoutBackup;
        // A backup was written to this path.
        std::function<void(const QString& backupPath)> BackupMade;
        // The undo or redo step on offer changed.
        std::function<void()> HistoryChanged;
    };

    void SetPrompts(Prompts prompts) { this->prompts = std::move(prompts); }
    void SetAutoBackup(bool on) { autoBackup = on; }
    bool AutoBackup() const { return autoBackup; }
    // Tests: run before every write, to raise a fault at a chosen one.
    void SetBeforeEachWrite(std::function<void(qint64 offset, qint64 count)> hook)
    {
        beforeEachWrite = std::move(hook);
    }
    void SetClock(std::function<QDateTime()> now) { clock = std::move(now); }

    // A ROM was opened (or refused, with an empty path): the history ends.
    void Open(const QString& path);
    const QString& Path() const { return path; }
    const UndoHistory& History() const { return history; }

    // Opens the ROM and runs command on it as one transaction. When command
    // raises (ECommandCancelled included), every byte it wrote is put back
    // and the error goes on to the caller; otherwise what it changed becomes
    // an undo step named stepName.
    void Run(const QString& stepName, const std::function<void(RomFile&)>& command);

    // Runs command on a copy of the ROM's bytes in memory, as Run would run it
    // on the file, and returns what it would change. The file is not written,
    // no backup is made and the history stays as it is. The command's errors
    // go on to the caller.
    QList<RomChange> DryRun(const std::function<void(RomFile&)>& command) const;

    // Put the file's bytes back as before / after the next step. Refused with
    // EQuenbyFileError, nothing written, when the file no longer holds what
    // the step left there (it was changed outside the program).
    void Undo();
    void Redo();

private:
    void Apply(const RomStep& step, bool undo);
    void Prepare(RomTransaction& transaction, RomFile& rom);
    void BackUp(const RomFile& rom);
    [[noreturn]] void RollBackAndRethrow(RomTransaction& transaction);
    void Changed();

    QString path;
    UndoHistory history;
    bool autoBackup = true;
    QSet<QString> backedUp; // ROMs of this session backed up, or to be changed without one
    Prompts prompts;
    std::function<void(qint64, qint64)> beforeEachWrite;
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
};
