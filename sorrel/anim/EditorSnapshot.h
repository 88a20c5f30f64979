// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "AnimModel.h"

#include <QImage>
#include <array>
#include <memory>

// The tile editor's working copy, which a paint stroke changes before Save
// Tile puts it into the frame.
struct TTileEditSnapshot {
    quint8 SelectedTileNr = 0;
    bool Editing = false;
    std::array<quint8, 64> Buffer {};
    QImage Bitmap;
};

// Everything an undo step brings back besides the ROM bytes. Frames are
// copied, not shared, since the editor changes them in place; frames that
// steps share stay shared within the copy.
struct TEditorSnapshot {
    TTilesetAnimData State;
    TTileEditSnapshot Tile;
};

// A copy of state whose frames belong to the copy alone.
void CopyAnimData(const TTilesetAnimData& from, TTilesetAnimData& to);
std::shared_ptr<const TEditorSnapshot> TakeSnapshot(
    const TTilesetAnimData& state, const TTileEditSnapshot& tile);

// Roughly what a snapshot holds in memory, counting every frame in full.
qint64 SnapshotBytes(const TEditorSnapshot& snapshot);

// Edits in memory that Save Animations would write.
bool HasUnsavedEdits(const TTilesetAnimData& state);
