// SPDX-License-Identifier: GPL-2.0-or-later
#include "edits/RomJournal.h"

void RomJournal::BeforeWrite(qint64 offset, const QByteArray& before)
{
    if (!firstWriteSeen) {
        if (BeforeFirstWrite)
            BeforeFirstWrite();
        firstWriteSeen = true;
    }
    if (BeforeEachWrite)
        BeforeEachWrite(offset, before.size());
    // Kept before the file is touched: a write that fails half-way is put back too.
    writes.append({ offset, before });
}
