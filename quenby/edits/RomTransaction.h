// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "edits/RomJournal.h"
#include "edits/RomStep.h"

class RomFile;

// Makes the writes of one command all-or-nothing: while it lives, every write
// through rom is journalled; Commit keeps them, anything else (Rollback, or
// leaving the scope without Commit) puts every byte back as it was.
class RomTransaction {
public:
    explicit RomTransaction(RomFile& rom);
    ~RomTransaction();
    RomTransaction(const RomTransaction&) = delete;
    RomTransaction& operator=(const RomTransaction&) = delete;

    RomJournal& Journal() { return journal; }

    // Keeps every write and returns what the command changed (runs whose
    // bytes did not change are left out).
    QList<RomChange> Commit();

    // Writes the old bytes back, the last write first. Raises
    // EQuenbyFileError when a byte could not be put back.
    void Rollback();

private:
    RomFile& rom;
    RomJournal journal;
    bool open = true;
};

// The net change of writes made in order, each with the bytes it replaced,
// given the bytes now: overlapping and touching writes form one run.
QList<RomChange> NetChanges(const QList<RomWrite>& writes, const RomFile& rom);
