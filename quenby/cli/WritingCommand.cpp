// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/WritingCommand.h"

#include "cli/CliErrors.h"
#include "cli/CliOutput.h"
#include "cli/CliRequest.h"
#include "cli/CliSettings.h"
#include "edits/RomSession.h"
#include "support/CommandCancelled.h"

#include <QDir>
#include <QJsonArray>

namespace {
// Only AsSettings consults the settings' AutoBackup; Always and Never ignore it.
bool BackupWanted(CliRequest::Backup choice)
{
    switch (choice) {
    case CliRequest::Backup::Always:
        return true;
    case CliRequest::Backup::Never:
        return false;
    case CliRequest::Backup::AsSettings:
        break;
    }
    return AutoBackupSetting();
}

void ReportChanges(CliOutput& out, const QList<RomChange>& changes, bool dryRun)
{
    // Each change becomes an object with its offset, its length, and its bytes before and after in
    // hex.
    QJsonArray runs;
    for (const RomChange& change : changes)
        runs.append(QJsonObject {
            { QStringLiteral("offset"), change.Offset },
            { QStringLiteral("length"), change.After.size() },
            { QStringLiteral("before"), QString::fromLatin1(change.Before.toHex()) },
            { QStringLiteral("after"), QString::fromLatin1(change.After.toHex()) },
        });
    // dryRun and changes are set even when the list is empty, so the JSON keys are present for
    // every writing command.
    out.Set(QStringLiteral("dryRun"), dryRun);
    out.Set(QStringLiteral("changes"), runs);
    if (changes.isEmpty()) {
        out.Line(QStringLiteral("No byte changes: the ROM already holds these bytes."));
        return;
    }
    out.Line(dryRun ? QStringLiteral("Dry run, nothing was written. It would change:")
                    : QStringLiteral("Changed:"));
    // Each run is shown as an inclusive range. For example, 4 bytes at offset 256 show as 256 to
    // 259 in HexOffset's form.
    for (const RomChange& change : changes)
        out.Line(QStringLiteral("  %1-%2  %3 bytes")
                     .arg(HexOffset(change.Offset), HexOffset(change.Offset + change.After.size() - 1))
                     .arg(change.After.size()));
}
} // namespace

void RunWritingCommand(const CliRequest& request, CliOutput& out, const QString& stepName,
    const std::function<void(RomFile&)>& edit)
{
    RomSession session;
    session.Open(request.Rom);
    // A dry run returns before any prompt or backup setting is made, and reports backup as null.
    if (request.DryRun) {
        ReportChanges(out, session.DryRun(edit), true);
        out.Set(QStringLiteral("backup"), QJsonValue());
        return;
    }
    QString backup;
    QString backupFailure;
    RomSession::Prompts prompts;
    // Returning false declines to go on without a backup. The reason is kept so that the
    // cancellation this causes can be told apart below.
    prompts.ContinueWithoutBackup = [&backupFailure](const QString& why) {
        backupFailure = why;
        return false;
    };
    // Keeps the path for the JSON backup field and tells the user where the copy is.
    prompts.BackupMade = [&backup, &out](const QString& path) {
        backup = path;
        out.Message(QStringLiteral("Before this change, a copy of the ROM was saved as %1")
                        .arg(QDir::toNativeSeparators(path)));
    };
    session.SetPrompts(std::move(prompts));
    session.SetAutoBackup(BackupWanted(request.BackupChoice));
    // A cancellation with no recorded backup failure is rethrown as it is. One caused by the
    // declined backup becomes an ERefused that carries its reason.
    try {
        session.Run(stepName, edit);
    } catch (const ECommandCancelled&) {
        if (backupFailure.isEmpty())
            throw;
        throw ERefused(
            QStringLiteral("The automatic backup of the ROM could not be written (%1). Nothing was "
                           "changed (--no-backup changes the ROM without a backup).")
                .arg(backupFailure));
    }
    // The step just run is the one undo would revert next. If there is none, an empty change list
    // is reported.
    const RomStep* step = session.History().NextUndo();
    ReportChanges(out, step ? step->Changes : QList<RomChange>(), false);
    out.Set(QStringLiteral("backup"), backup.isEmpty() ? QJsonValue() : QJsonValue(backup));
}
