// SPDX-License-Identifier: GPL-2.0-or-later
#include "edits/DoorSave.h"

#include "doors/DoorTable.h"
#include "doors/DoorText.h"
#include "doors/RomFile.h"
#include "edits/RomSession.h"

namespace {
// "0x35B5E4": offsets as the window's "0x" boxes show them.
QString SavedPlaceText(qint64 offset)
{
    // QString::number gives lowercase hex digits, so toUpper turns "0x35b5e4" into "0x35B5E4", as
    // the boxes show it.
    return QStringLiteral("0x") + QString::number(offset, 16).toUpper();
}

// The frame's FrameSize bytes must start no earlier than BlockOffset and end no later than
// BlockOffset + BlockBytes; a negative offset is refused even when the block starts below zero.
bool FrameInsideBlock(const DoorSave& save, qint64 frameOffset)
{
    return frameOffset >= 0 && frameOffset >= save.BlockOffset
        && frameOffset + FrameSize <= save.BlockOffset + save.BlockBytes;
}

// A palette or frame place is checked only when the save has one; a frame must lie both inside its
// block and inside the ROM.
bool EveryPlaceInside(const RomFile& rom, const DoorSave& save)
{
    return rom.Contains(DoorEntryOffset(save.DoorTable, save.Index), DoorRecordSize)
        && (!save.PaletteOffset || rom.Contains(*save.PaletteOffset, PaletteIndexSize))
        && (!save.FrameOffset
            || (FrameInsideBlock(save, *save.FrameOffset) && rom.Contains(*save.FrameOffset, FrameSize)));
}
} // namespace

DoorSaveResult WriteDoorSave(RomFile& rom, const DoorSave& save)
{
    DoorSaveResult result;
    // Every place is checked before the first write, so a refused save leaves the ROM untouched
    // instead of stopping half-way on EOutsideRomFile.
    if (!EveryPlaceInside(rom, save)) {
        result.Problem = QStringLiteral(
            "This door's entry, palette numbers or frame lie outside the ROM file (or the frame outside the "
            "door's graphics block). Nothing was saved.");
        return result;
    }
    if (save.FrameOffset)
        rom.Write(*save.FrameOffset, save.Frame);
    WriteDoor(rom, save.DoorTable, save.Index, save.Entry);
    if (save.PaletteOffset)
        rom.Write(*save.PaletteOffset, save.PaletteNumbers);
    // Written is filled only after all three writes returned, in the order the status line names
    // them.
    result.Written
        << QStringLiteral("entry at %1").arg(SavedPlaceText(DoorEntryOffset(save.DoorTable, save.Index)));
    if (save.PaletteOffset)
        result.Written << QStringLiteral("palette numbers at %1").arg(SavedPlaceText(*save.PaletteOffset));
    if (save.FrameOffset)
        result.Written
            << QStringLiteral("frame %1 at %2").arg(save.FrameNumber).arg(SavedPlaceText(*save.FrameOffset));
    return result;
}

DoorSaveResult SaveDoor(RomSession& session, const DoorSave& save)
{
    DoorSaveResult result;
    // Index is 0-based, so door 0 is named "#1". When the save is refused with a Problem, nothing
    // is written and Run records no undo step.
    session.Run(QStringLiteral("Save door %1").arg(DoorNumberText(save.Index + 1)),
        [&](RomFile& rom) { result = WriteDoorSave(rom, save); });
    return result;
}
