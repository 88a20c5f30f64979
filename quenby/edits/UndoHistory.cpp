// SPDX-License-Identifier: GPL-2.0-or-later
#include "edits/UndoHistory.h"

// Keeps two stacks of steps, newest at the back. Undone and Redone move the top step from one to
// the other, Push clears redo, and DropOldest trims the oldest undo steps to the step and byte
// bounds.
void UndoHistory::Push(RomStep step)
{
    redo.clear();
    undo.append(std::move(step));
    DropOldest();
}

void UndoHistory::Clear()
{
    undo.clear();
    redo.clear();
}

void UndoHistory::Undone()
{
    if (!undo.isEmpty())
        redo.append(undo.takeLast());
}

void UndoHistory::Redone()
{
    if (!redo.isEmpty())
        undo.append(redo.takeLast());
}

qint64 UndoHistory::ByteCount() const
{
    qint64 total = 0;
    for (const QList<RomStep>* steps : { &undo, &redo })
        for (const RomStep& step : *steps)
            total += step.ByteCount();
    return total;
}

void UndoHistory::DropOldest()
{
    // The size() > 1 test keeps the newest step even when it alone exceeds MaxBytes.
    while (undo.size() > 1 && (undo.size() + redo.size() > MaxSteps || ByteCount() > MaxBytes))
        undo.removeFirst();
}
