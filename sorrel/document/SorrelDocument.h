// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "anim/EditHistory.h"
#include "rom/Rom.h"

#include <functional>
#include <optional>

class IFileChooser;
class TRomBackup;

// The open document: the ROM the window and sorrel-cli edit, how every
// command that writes it runs, all or nothing and after the backup, and the
// history of undo and redo.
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

    // What the last Load Rom left: a ROM read and ready, or none because the
    // file chosen could not be opened or read.
    enum class TRomState { NoRom, Loaded, Failed };
    TRomState RomState() const { return romState; }
    // The file whose Load Rom failed (with Failed).
    QString FailedFile() const { return failedFile; }

    // Load Rom's file, as chooser answers (startFolder: where its dialog starts
    // when no ROM was chosen before). True when a ROM was opened; reading it
    // with ReadOpenedRom completes Load Rom. A cancelled dialog leaves the open
    // ROM open; a chosen file that did not open, or failed while opening,
    // leaves none (Failed). Errors are passed on.
    bool OpenRom(IFileChooser& chooser, const QString& startFolder);
    // Reads the ROM OpenRom opened (its configuration and the first look at
    // it): Loaded when read returns; an error closes the ROM (Failed) and is
    // passed on.
    void ReadOpenedRom(const std::function<void()>& read);

    // Copies the ROM file before its first change; null: no copy is made.
    void SetRomBackup(TRomBackup* backup);
    TRomBackup* RomBackup() const { return romBackup; }

    // Runs command in one transaction. Only a command that ends Done keeps
    // its writes, which are returned (a dry run returns the writes it would
    // make and keeps none). After NothingDone, Cancelled or an error nothing
    // stays written and the result is empty.
    std::optional<TRomChange> RunWriting(
        const std::function<TCommandEnd()>& command, TWriteMode mode = TWriteMode::Write);

    // The steps of the open ROM; a ROM closed or opened in its place starts
    // an empty one.
    TEditHistory& History() { return history; }
    const TEditHistory& History() const { return history; }
    // Takes the last step back: puts its writes back into the ROM, then moves
    // the history over it. Returns the step; none when there is nothing to
    // undo. An error (the bytes changed since) leaves the history as it was.
    std::optional<TEditStep> Undo();
    // Does the next step again, as Undo takes one back.
    std::optional<TEditStep> Redo();

private:
    // The error that stopped Load Rom is the one passed on, not one of closing.
    void CloseFailedRom(const QString& fileName);

    TRom& rom;
    TRomBackup* romBackup = nullptr;
    TRomState romState = TRomState::NoRom;
    QString failedFile;
    TEditHistory history;
};
