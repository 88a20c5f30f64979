// SPDX-License-Identifier: GPL-2.0-or-later
#include "edits/RomSession.h"

#include "doors/RomFile.h"
#include "edits/RomBackup.h"
#include "edits/RomTransaction.h"
#include "support/CommandCancelled.h"
#include "support/FileErrors.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The canonical path resolves links and "..", so two paths to one ROM share one backup; it is
// empty for a missing file, then the absolute path stands in.
QString SessionKey(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// Counts positions of a where b differs or has no byte; Read returns exactly the size asked for,
// so b is normally as long as a.
int DifferingBytes(const QByteArray& a, const QByteArray& b)
{
    int count = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        count += i >= b.size() || a[i] != b[i];
    return count;
}
} // namespace

// backedUp is kept, so a ROM backed up earlier in the session is not backed up again when
// reopened.
void RomSession::Open(const QString& romPath)
{
    path = romPath;
    history.Clear();
    Changed();
}

void RomSession::Changed()
{
    if (prompts.HistoryChanged)
        prompts.HistoryChanged();
}

void RomSession::Prepare(RomTransaction& transaction, RomFile& rom)
{
    // The hook captures rom by reference; rom and the transaction share the scope of Run or Apply,
    // so neither outlives the other.
    transaction.Journal().BeforeFirstWrite = [this, &rom] { BackUp(rom); };
    transaction.Journal().BeforeEachWrite = beforeEachWrite;
}

void RomSession::BackUp(const RomFile& rom)
{
    const QString key = SessionKey(rom.Path());
    // A ROM in memory has an empty path (DryRun's copy), and a ROM is backed up at most once per
    // session.
    if (!autoBackup || rom.Path().isEmpty() || backedUp.contains(key))
        return;
    QString backup;
    try {
        // Nothing is written yet, so the bytes read at open are the file's.
        backup = WriteBackup(rom.Path(), rom.Bytes(), clock());
    } catch (const EQuenbyFileError& e) {
        // With no prompt set, or the user declining, ECommandCancelled is raised before the first
        // write, so nothing reaches the file. Going on marks the ROM so the question is not asked
        // again.
        if (!prompts.ContinueWithoutBackup || !prompts.ContinueWithoutBackup(e.Message()))
            throw ECommandCancelled();
        backedUp.insert(key);
        return;
    }
    backedUp.insert(key);
    if (prompts.BackupMade)
        prompts.BackupMade(backup);
}

void RomSession::RollBackAndRethrow(RomTransaction& transaction)
{
    // Taken before Rollback runs, it tells whether the failure came after any write.
    const bool wrote = !transaction.Journal().IsEmpty();
    QString rollbackFailure;
    try {
        transaction.Rollback();
    } catch (const EQuenbyFileError& e) {
        rollbackFailure = e.Message();
    }
    try {
        // Rethrows the exception being handled so it can be sorted by type; this function must be
        // called from inside a catch block.
        throw;
    } catch (const ECommandCancelled&) {
        if (rollbackFailure.isEmpty())
            throw;
        throw EQuenbyFileError(
            QStringLiteral("The ROM could not be put back as it was: %1").arg(rollbackFailure));
    } catch (const std::exception& e) {
        // An error raised before any write passes on unchanged; after writes, the message says
        // whether the rollback restored the file.
        if (!wrote)
            throw;
        const QString message = e.what() == nullptr ? QString() : QString::fromUtf8(e.what());
        if (!rollbackFailure.isEmpty())
            throw EQuenbyFileError(QStringLiteral("%1\n\nThe ROM could not be put back as it was: %2")
                                       .arg(message, rollbackFailure));
        throw EQuenbyFileError(
            message + QStringLiteral("\n\nNothing was changed: the ROM file is as it was."));
    }
}

void RomSession::Run(const QString& stepName, const std::function<void(RomFile&)>& command)
{
    // Each command opens and reads the file anew.
    RomFile rom(path);
    RomTransaction transaction(rom);
    Prepare(transaction, rom);
    try {
        command(rom);
    } catch (...) {
        RollBackAndRethrow(transaction);
    }
    // A command that wrote nothing yields no changes: no step is pushed and HistoryChanged is not
    // sent.
    RomStep step { stepName, transaction.Commit() };
    if (step.Changes.isEmpty())
        return;
    history.Push(std::move(step));
    Changed();
}

QList<RomChange> RomSession::DryRun(const std::function<void(RomFile&)>& command) const
{
    QByteArray bytes;
    {
        // The inner scope closes the file before the command runs. The copy has no path, so BackUp
        // would skip it, and Prepare is not called, so no hooks run.
        const RomFile file(path);
        // A deep copy: a mapped view is gone with the file object.
        bytes = QByteArray(file.Bytes().constData(), file.Bytes().size());
    }
    RomFile copy = RomFile::FromBytes(std::move(bytes));
    RomTransaction transaction(copy);
    command(copy);
    return transaction.Commit();
}

void RomSession::Apply(const RomStep& step, bool undo)
{
    RomFile rom(path);
    int changedOutside = 0;
    // Every change is checked before anything is written: undo expects the After bytes, redo the
    // Before bytes. A step that wrote 4 bytes, one of them changed since, gives 1 and is refused.
    for (const RomChange& change : step.Changes) {
        const QByteArray& expected = undo ? change.After : change.Before;
        changedOutside += DifferingBytes(expected, rom.Read(change.Offset, expected.size()));
    }
    if (changedOutside > 0)
        throw EQuenbyFileError(
            QStringLiteral("The ROM file was changed outside Quenby after \"%1\": %2 of the "
                           "bytes it %3 are no longer there. %4 it now could damage the ROM, "
                           "so nothing was changed.")
                .arg(step.Name)
                .arg(changedOutside)
                .arg(undo ? QStringLiteral("wrote") : QStringLiteral("put back"))
                .arg(undo ? QStringLiteral("Undoing") : QStringLiteral("Redoing")));
    RomTransaction transaction(rom);
    Prepare(transaction, rom);
    try {
        // Undo goes in reverse, so where changes overlap the earliest Before bytes are written
        // last and win.
        if (undo)
            for (auto change = step.Changes.crbegin(); change != step.Changes.crend(); ++change)
                rom.Write(change->Offset, change->Before);
        else
            for (const RomChange& change : step.Changes)
                rom.Write(change.Offset, change.After);
    } catch (...) {
        RollBackAndRethrow(transaction);
    }
    transaction.Commit();
}

void RomSession::Undo()
{
    const RomStep* step = history.NextUndo();
    if (!step)
        return;
    // Undone runs only after Apply returns; when Apply raises, the history stays as it was.
    Apply(*step, true);
    history.Undone();
    Changed();
}

void RomSession::Redo()
{
    const RomStep* step = history.NextRedo();
    if (!step)
        return;
    Apply(*step, false);
    history.Redone();
    Changed();
}
