// SPDX-License-Identifier: GPL-2.0-or-later
#include "EditHistory.h"

#include <stdexcept>

TEditHistory::TEditHistory(qsizetype maxSteps, qint64 maxBytes)
    : maxSteps(std::max<qsizetype>(maxSteps, 1))
    , maxBytes(maxBytes)
{
}

qint64 TEditHistory::StepBytes(const TEditStep& step)
{
    // A QString's characters take two bytes each.
    qint64 total = step.Name.size() * 2;
    // Each snapshot is counted whole, even one shared with another step.
    for (const auto& snapshot : { step.Before, step.After })
        if (snapshot)
            total += SnapshotBytes(*snapshot);
    for (const TRomWrite& write : step.Change)
        total += qint64(sizeof(TRomWrite)) + write.Old.size() + write.New.size();
    return total;
}

void TEditHistory::Record(TEditStep step)
{
    // Steps past the position are the ones that could be redone; they are dropped and their bytes
    // taken off the total before the new step goes in.
    while (steps.size() > position) {
        bytes -= StepBytes(steps.last());
        steps.removeLast();
    }
    bytes += StepBytes(step);
    steps.append(std::move(step));
    position = steps.size();
    // The newest step stays even when it alone is over the memory bound:
    // the command it undoes has just been done.
    while (steps.size() > 1 && (steps.size() > maxSteps || bytes > maxBytes))
        DropOldest();
}

void TEditHistory::DropOldest()
{
    bytes -= StepBytes(steps.first());
    steps.removeFirst();
    // Dropping the first step shifts every index down by one, so the position follows.
    --position;
}

void TEditHistory::Clear()
{
    steps.clear();
    position = 0;
    bytes = 0;
}

const TEditStep& TEditHistory::UndoStep() const
{
    if (!CanUndo())
        throw std::logic_error("Nothing to undo.");
    return steps.at(position - 1);
}

const TEditStep& TEditHistory::RedoStep() const
{
    if (!CanRedo())
        throw std::logic_error("Nothing to redo.");
    return steps.at(position);
}

void TEditHistory::Undone()
{
    // Undone and Redone do nothing at the ends of the history, while UndoStep and RedoStep throw
    // there.
    if (CanUndo())
        --position;
}

void TEditHistory::Redone()
{
    if (CanRedo())
        ++position;
}
