// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One run of bytes a command changed: what was there before and after it.
struct RomChange {
    qint64 Offset = 0;
    QByteArray Before;
    QByteArray After;
};

// One undoable step: a writing command's name ("Save door #03") and every
// byte it changed, as runs that do not overlap, in file order.
struct RomStep {
    QString Name;
    QList<RomChange> Changes;

    // The memory the step holds: its before and after bytes.
    qint64 ByteCount() const
    {
        qint64 total = 0;
        for (const RomChange& change : Changes)
            total += change.Before.size() + change.After.size();
        return total;
    }
};
