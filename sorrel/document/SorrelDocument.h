#pragma once

#include "rom/Rom.h"

#include <functional>
#include <optional>

class TRomBackup;

// The open document: the ROM the window and sorrel-cli edit, and how every
// command that writes it runs, all or nothing and after the backup.
class TSorrelDocument {
public:
    // How a command that may write the ROM ended.
    enum class TCommandEnd { Done, NothingDone, Cancelled };
    // A dry run makes the writes and puts them back, so that they can be listed.
    enum class TWriteMode { Write, DryRun };

    explicit TSorrelDocument(TRom& rom);
    TSorrelDocument(const TSorrelDocument&) = delete;
    TSorrelDocument& operator=(const TSorrelDocument&) = delete;

    TRom& Rom() const { return rom; }

    // Copies the ROM file before its first change; null: no copy is made.
    void SetRomBackup(TRomBackup* backup);
    TRomBackup* RomBackup() const { return romBackup; }

    // Runs command in one transaction. Only a command that ends Done keeps
    // its writes, which are returned (a dry run returns the writes it would
    // make and keeps none). After NothingDone, Cancelled or an error nothing
    // stays written and the result is empty.
    std::optional<TRomChange> RunWriting(
        const std::function<TCommandEnd()>& command, TWriteMode mode = TWriteMode::Write);

private:
    TRom& rom;
    TRomBackup* romBackup = nullptr;
};
