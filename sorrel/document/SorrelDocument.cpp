// SPDX-License-Identifier: GPL-2.0-or-later
#include "SorrelDocument.h"

#include "rom/RomBackup.h"

#include <QScopeGuard>

TSorrelDocument::TSorrelDocument(TRom& rom)
    : rom(rom)
{
}

bool TSorrelDocument::OpenRom(IFileChooser& chooser, const QString& startFolder)
{
    const QString before = rom.FileName;
    bool opened = false;
    bool dialogReturned = false;
    const auto leftBehind = qScopeGuard([&] {
        // The history belongs to the ROM that was open before.
        if (opened || !rom.Opened || rom.FileName != before)
            history.Clear();
        // A chosen file that did not open (or failed while opening) closed the ROM before it.
        if (!opened && (!dialogReturned || !rom.Opened) && !rom.FileName.isEmpty())
            CloseFailedRom(rom.FileName);
    });
    opened = rom.OpenWithDialog(chooser, startFolder);
    dialogReturned = true;
    if (opened)
        romState = TRomState::NoRom; // until it is read
    return opened;
}

void TSorrelDocument::ReadOpenedRom(const std::function<void()>& read)
{
    // Reading what the settings name may fail on a damaged image.
    const QString opening = rom.FileName;
    try {
        read();
    } catch (...) {
        CloseFailedRom(opening);
        throw;
    }
    romState = TRomState::Loaded;
}

void TSorrelDocument::CloseFailedRom(const QString& fileName)
{
    romState = TRomState::Failed;
    failedFile = fileName;
    history.Clear();
    try {
        rom.CloseFile();
    } catch (...) {
    }
}

void TSorrelDocument::SetRomBackup(TRomBackup* backup)
{
    romBackup = backup;
    if (backup)
        rom.BeforeFirstWrite = [backup](TRom& r) { backup->BeforeFirstWrite(r.FileName); };
    else
        rom.BeforeFirstWrite = nullptr;
}

std::optional<TRomChange> TSorrelDocument::RunWriting(
    const std::function<TCommandEnd()>& command, TWriteMode mode)
{
    // The transaction rolls back when it ends without a commit; a dry run
    // ends with it open, so the file is never written.
    TRomTransaction transaction(rom);
    if (command() != TCommandEnd::Done)
        return std::nullopt;
    if (mode == TWriteMode::DryRun)
        return rom.PendingChange();
    return transaction.Commit();
}

std::optional<TEditStep> TSorrelDocument::Undo()
{
    if (!history.CanUndo())
        return std::nullopt;
    TEditStep step = history.UndoStep();
    if (!step.Change.isEmpty())
        rom.Revert(step.Change);
    history.Undone();
    return step;
}

std::optional<TEditStep> TSorrelDocument::Redo()
{
    if (!history.CanRedo())
        return std::nullopt;
    TEditStep step = history.RedoStep();
    if (!step.Change.isEmpty())
        rom.Reapply(step.Change);
    history.Redone();
    return step;
}
