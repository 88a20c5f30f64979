// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "edits/RomStep.h"

#include <QList>

// The undo and redo steps of the open ROM.
//
// Bounded by steps and by bytes: every step keeps the before and after bytes
// of what it changed. Quenby's steps are small (a Save is a few dozen bytes,
// an Import 1.5 KB, the largest table move under 50 KB), so 100 steps, more
// than a person walks back through, is the bound that counts; the byte bound
// keeps the history within a few MiB whatever the steps hold. The oldest
// steps are dropped first; the newest step is always kept.
class UndoHistory {
public:
    static constexpr int MaxSteps = 100;
    static constexpr qint64 MaxBytes = 4 * 1024 * 1024;

    // A new step: it can be undone, and nothing can be redone any more.
    void Push(RomStep step);
    void Clear();

    const RomStep* NextUndo() const { return undo.isEmpty() ? nullptr : &undo.back(); }
    const RomStep* NextRedo() const { return redo.isEmpty() ? nullptr : &redo.back(); }
    // After NextUndo was undone: it becomes the next redo; and the other way round.
    void Undone();
    void Redone();

    int UndoCount() const { return int(undo.size()); }
    int RedoCount() const { return int(redo.size()); }
    qint64 ByteCount() const;

private:
    void DropOldest();
    QList<RomStep> undo;
    QList<RomStep> redo;
};
