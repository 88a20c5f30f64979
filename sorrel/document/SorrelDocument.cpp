#include "SorrelDocument.h"

#include "rom/RomBackup.h"

#include <QScopeGuard>

TSorrelDocument::TSorrelDocument(TRom& rom)
    : rom(rom)
{
}

bool TSorrelDocument::OpenRom(IFileChooser& chooser, const QString& startFolder)
{
    bool opened = false;
    bool dialogReturned = false;
    const auto leftBehind = qScopeGuard([&] {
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
