// SPDX-License-Identifier: GPL-2.0-or-later
#include "EditorSnapshot.h"

#include <QHash>

void CopyAnimData(const TTilesetAnimData& from, TTilesetAnimData& to)
{
    // The assignment alone would leave the frame buffers shared with from, and the editor changes
    // frames in place; the loop gives the copy its own buffers.
    to = from;
    QHash<const QByteArray*, TFrame> copies;
    for (TAnimData& d : to.Anims) {
        for (TFrame& frame : d.Frames) {
            if (!frame)
                continue;
            // Copies are keyed by the original buffer's address, so two steps that share one frame
            // end up sharing one new copy instead of getting two.
            TFrame& copy = copies[frame.get()];
            if (!copy)
                copy = std::make_shared<QByteArray>(*frame);
            frame = copy;
        }
    }
    // The tile caches may show what the frame buffer held before.
    to.FrameGfx.ForceRedraw = true;
    to.Tileset.Tiles.ForceRedraw = true;
}

std::shared_ptr<const TEditorSnapshot> TakeSnapshot(
    const TTilesetAnimData& state, const TTileEditSnapshot& tile)
{
    auto snapshot = std::make_shared<TEditorSnapshot>();
    CopyAnimData(state, snapshot->State);
    snapshot->Tile = tile;
    // QImage copies share their pixels until written; copy() gives the snapshot its own.
    snapshot->Tile.Bitmap = tile.Bitmap.copy();
    return snapshot;
}

qint64 SnapshotBytes(const TEditorSnapshot& snapshot)
{
    const TTilesetAnimData& s = snapshot.State;
    // Only an estimate: a frame that several steps share is counted once for each step.
    qint64 bytes = qint64(sizeof(TEditorSnapshot)) + s.Headers.size() * qint64(sizeof(TAnimHeader))
        + s.FrameGfx.Bitmap.sizeInBytes() + s.Tileset.Tiles.Bitmap.sizeInBytes();
    for (const TAnimData& d : s.Anims) {
        bytes += qint64(sizeof(TAnimData)) + d.FramePtrs.size() * 4;
        for (const TFrame& frame : d.Frames)
            bytes += frame ? frame->size() : 0;
    }
    return bytes;
}

bool HasUnsavedEdits(const TTilesetAnimData& state)
{
    // A negative tileset number means no tileset is loaded, so nothing can be unsaved.
    if (state.Tileset.Number < 0)
        return false;
    if (state.CountChanged || state.CounterLengthChanged)
        return true;
    for (const TAnimData& d : state.Anims)
        if (d.ImagesChanged || d.StepsChanged || d.SizeChanged || d.HeaderChanged)
            return true;
    return false;
}
