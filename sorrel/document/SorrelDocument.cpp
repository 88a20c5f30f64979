#include "SorrelDocument.h"

#include "rom/RomBackup.h"

TSorrelDocument::TSorrelDocument(TRom& rom)
    : rom(rom)
{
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
