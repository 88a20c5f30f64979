// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <functional>

// One write made to the ROM: where, and the bytes that were there before.
struct RomWrite {
    qint64 Offset = 0;
    QByteArray Before;
};

// Keeps the old bytes of every write of one command, in order, so the
// command can be taken back whole. RomFile shows it each write before making it.
class RomJournal {
public:
    // Run once, before the first write (the automatic backup). May raise:
    // then that write is not made and nothing was written.
    std::function<void()> BeforeFirstWrite;
    // Run before every write (tests raise a fault here). May raise: then that
    // write is not made.
    std::function<void(qint64 offset, qint64 count)> BeforeEachWrite;

    // Called by RomFile with the bytes the write is about to replace.
    void BeforeWrite(qint64 offset, const QByteArray& before);

    const QList<RomWrite>& Writes() const { return writes; }
    bool IsEmpty() const { return writes.isEmpty(); }
    void Clear() { writes.clear(); }

private:
    QList<RomWrite> writes;
    bool firstWriteSeen = false;
};
