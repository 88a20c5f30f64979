// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "EditorSnapshot.h"

#include "rom/Rom.h"

#include <QList>
#include <QString>
#include <memory>

// One step of the editor's history: an edit in memory (Change empty) or a
// command that wrote the ROM (Change holds its writes).
struct TEditStep {
    QString Name; // "Save Animations", "Apply", "Paint"...
    std::shared_ptr<const TEditorSnapshot> Before;
    std::shared_ptr<const TEditorSnapshot> After;
    TRomChange Change;
};

// The undo and redo history of one opened ROM. Bounded in steps and in
// memory: the oldest steps go first.
class TEditHistory {
public:
    // A working session rarely goes back further than this, and a step's two
    // snapshots hold the 128 KiB of tile buffers besides the frames.
    static constexpr qsizetype DefaultMaxSteps = 100;
    static constexpr qint64 DefaultMaxBytes = qint64(64) << 20;

    explicit TEditHistory(qsizetype maxSteps = DefaultMaxSteps, qint64 maxBytes = DefaultMaxBytes);

    // Adds a step after the current position; the steps that could be redone are dropped.
    void Record(TEditStep step);
    void Clear();

    bool CanUndo() const { return position > 0; }
    bool CanRedo() const { return position < steps.size(); }
    // The step that undo or redo would take back or do again.
    const TEditStep& UndoStep() const;
    const TEditStep& RedoStep() const;
    // Moves over the step once the caller has brought the ROM and the editor to its other side.
    void Undone();
    void Redone();

    qsizetype Size() const { return steps.size(); }
    qint64 Bytes() const { return bytes; }

private:
    static qint64 StepBytes(const TEditStep& step);
    void DropOldest();

    QList<TEditStep> steps;
    qsizetype position = 0; // steps before it are done
    qint64 bytes = 0;
    qsizetype maxSteps;
    qint64 maxBytes;
};
