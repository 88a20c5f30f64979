// SPDX-License-Identifier: GPL-2.0-or-later
#include "edits/RomTransaction.h"

#include "doors/RomFile.h"

#include <algorithm>

// Makes one command's writes all-or-nothing. The constructor hands the ROM this object's journal,
// which records each write with the bytes it replaced. Commit detaches the journal and turns the
// record into net changes through NetChanges. Rollback detaches it and writes the old bytes back.
// The destructor rolls back only when neither has run.
RomTransaction::RomTransaction(RomFile& rom)
    : rom(rom)
{
    rom.SetJournal(&journal);
}

RomTransaction::~RomTransaction()
{
    // After Commit or Rollback there is nothing left to put back.
    if (!open)
        return;
    try {
        Rollback();
    } catch (...) {
        // A destructor cannot report it; commands roll back explicitly and report there.
    }
}

QList<RomChange> RomTransaction::Commit()
{
    // Detaching first keeps any later write out of this transaction's record.
    rom.SetJournal(nullptr);
    open = false;
    return NetChanges(journal.Writes(), rom);
}

void RomTransaction::Rollback()
{
    // The journal is detached before restoring, so the restoring writes are not journalled
    // themselves.
    rom.SetJournal(nullptr);
    open = false;
    const QList<RomWrite>& writes = journal.Writes();
    // Last write first: where writes overlap, the earliest write's Before, the true original, is
    // written last and stays.
    for (auto write = writes.crbegin(); write != writes.crend(); ++write)
        rom.Write(write->Offset, write->Before);
    journal.Clear();
}

// Reads each merged run's current bytes as After. It then rebuilds Before by laying every write's
// old bytes over a copy, last write first, so the first write of a byte supplies its original
// value.
QList<RomChange> NetChanges(const QList<RomWrite>& writes, const RomFile& rom)
{
    struct Run {
        qint64 First, End;
    };
    QList<Run> runs;
    for (const RomWrite& write : writes)
        if (!write.Before.isEmpty())
            runs.append({ write.Offset, write.Offset + write.Before.size() });
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.First < b.First; });
    QList<Run> merged;
    for (const Run& run : runs) {
        // The <= makes touching runs merge: [10,14) and [14,16) become [10,16).
        if (!merged.isEmpty() && run.First <= merged.back().End)
            merged.back().End = std::max(merged.back().End, run.End);
        else
            merged.append(run);
    }

    QList<RomChange> changes;
    for (const Run& run : merged) {
        RomChange change { run.First, {}, rom.Read(run.First, run.End - run.First) };
        change.Before = change.After;
        for (auto write = writes.crbegin(); write != writes.crend(); ++write)
            if (write->Offset >= run.First && write->Offset < run.End)
                change.Before.replace(write->Offset - run.First, write->Before.size(), write->Before);
        // A run whose bytes ended up as they were is left out.
        if (change.Before != change.After)
            changes.append(std::move(change));
    }
    return changes;
}
