// SPDX-License-Identifier: GPL-2.0-or-later
#include "NewAnimation.h"

#include "AnimModel.h"
#include "AnimSaving.h"
#include "AnimSpeed.h"
#include "HeaderEditing.h"

namespace {
// The tiles of the loaded tileset's kind in VRAM, as [first, end).
std::pair<int, int> SlotTiles(const TTilesetSlot& slot, int primaryTiles)
{
    // A primary tileset owns tiles [0, primaryTiles); a secondary one owns [primaryTiles,
    // TileCount).
    if (slot.Header.Secondary == 0)
        return { 0, primaryTiles };
    return { primaryTiles, TNewAnimationRequest::TileCount };
}
} // namespace

QString NewAnimationProblem(const TTilesetAnimData& state, const TNewAnimationRequest& r)
{
    if (state.Tileset.Number < 0)
        return QStringLiteral("No tileset is loaded.");
    // The checks run in order and the first that fails is reported; an empty string means the
    // request can be added.
    if (state.Count >= MaxAnimations)
        return QStringLiteral("The tileset has %1 animations, the most a table can hold.").arg(MaxAnimations);
    if (r.TileAmount < 1 || r.TileAmount > TNewAnimationRequest::MaxTileAmount)
        return QStringLiteral("An animation replaces 1 to %1 tiles, not %2.")
            .arg(TNewAnimationRequest::MaxTileAmount)
            .arg(r.TileAmount);
    if (r.StartTile < 0 || r.StartTile + r.TileAmount > TNewAnimationRequest::TileCount)
        return QStringLiteral("Tiles %1 to %2 are not all among the game's tiles 0 to %3.")
            .arg(r.StartTile)
            .arg(r.StartTile + r.TileAmount - 1)
            .arg(TNewAnimationRequest::TileCount - 1);
    // The copy must hold exactly 32 bytes per tile: 4 tiles need 128 bytes.
    if (r.CurrentTiles.size() != qsizetype(r.TileAmount) * 32)
        return QStringLiteral("The copy of the current tiles holds %1 bytes, not the %2 of %3 tiles.")
            .arg(r.CurrentTiles.size())
            .arg(r.TileAmount * 32)
            .arg(r.TileAmount);
    if (r.PaletteSlot < 0 || r.PaletteSlot > 15)
        return QStringLiteral("Palette slot %1 is not one of 0 to 15.").arg(r.PaletteSlot);
    if (r.Speed > MaxSpeed)
        return QStringLiteral("Speed %1 is above the highest, %2.").arg(r.Speed).arg(MaxSpeed);
    const int period = FramesPerStep(r.Speed);
    // Slot picks one frame within a step's period, so it must lie from 0 to period - 1.
    if (r.Slot >= period)
        return QStringLiteral("Slot %1 is not one of the %2 frames of a step (0 to %3).")
            .arg(r.Slot)
            .arg(period)
            .arg(period - 1);
    const int maxSteps = MaxStepCount(r.Speed);
    // The highest step count depends on the speed, as MaxStepCount reports it.
    if (r.Steps < 1 || r.Steps > maxSteps)
        return QStringLiteral("An animation of this speed has 1 to %1 steps, not %2.").arg(maxSteps).arg(r.Steps);
    return {};
}

TNewAnimation AddNewAnimation(TTilesetAnimData& state, const TNewAnimationRequest& r)
{
    TNewAnimation made;
    made.Error = NewAnimationProblem(state, r);
    // On a problem, made carries the message. When AddAnimation fails, made comes back with no
    // message, and Index and PaletteSlot are not set.
    if (!made.Error.isEmpty() || !AddAnimation(state))
        return made;
    // AddAnimation appends, so the new animation is the last one, at Count - 1.
    made.Index = state.Count - 1;
    made.PaletteSlot = r.PaletteSlot;

    TAnimHeader& h = state.Headers[made.Index];
    TAnimData& d = state.Anims[made.Index];
    h.Speed = r.Speed;
    // The mask is one below the frames per step.
    h.SpeedMask = quint8(FramesPerStep(r.Speed) - 1);
    h.Slot = r.Slot;
    h.StartTile = quint16(r.StartTile);
    h.TileAmount = quint16(r.TileAmount);
    // As in SetStepCount, 8 steps are stored as mask 7 with no flags, and 6 steps are stored as 6
    // with isModular.
    h.Flags = IsMaskStepCount(r.Steps) ? 0 : AnimFlag::isModular;
    h.Steps = quint16(IsMaskStepCount(r.Steps) ? r.Steps - 1 : r.Steps);

    d.FrameSize = r.TileAmount * 32;
    // VRAM tiles are 32 bytes each from 0x06000000, so start tile 10 gives 0x06000140.
    d.VramAddress = 0x06000000u + quint32(r.StartTile) * 32;
    const TAnimSize shape = AnimShape(h.TileAmount);
    d.Width = shape.Width;
    d.Height = shape.Height;
    // Every step starts with frame pointer 0.
    d.FramePtrs = QList<quint32>(r.Steps, 0);
    // Each step its own copy: painting one step leaves the others as the game shows them.
    d.Frames.clear();
    for (int j = 0; j < r.Steps; ++j)
        d.Frames.append(std::make_shared<QByteArray>(r.CurrentTiles));
    return made;
}

QByteArray TilesOfSlot(const TTilesetSlot& slot, int startTile, int tileAmount, int primaryTiles)
{
    const auto [first, end] = SlotTiles(slot, primaryTiles);
    // The range must lie wholly within the loaded side's tiles; a start below first or an end past
    // end returns an empty array.
    if (tileAmount < 1 || startTile < first || startTile + tileAmount > end)
        return {};
    // The slot's tile data starts at the side's first tile, so a secondary start of primaryTiles +
    // 2 reads from byte 64.
    const qsizetype from = qsizetype(startTile - first) * 32;
    const qsizetype size = qsizetype(tileAmount) * 32;
    // When the loaded tile data stops short of the range, the result is an empty array, not a
    // partial one.
    if (from + size > qsizetype(slot.Tiles.Data.size()))
        return {};
    return QByteArray(reinterpret_cast<const char*>(slot.Tiles.Data.data()) + from, size);
}
