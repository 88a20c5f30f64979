// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "doors/DoorRecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

class RomFile;
class RomSession;

// What Save writes for one door of the table: its entry as the boxes hold it,
// its palette numbers when it has them and, in editor mode, the painted frame.
struct DoorSave {
    qint64 DoorTable = 0;
    int Index = 0; // 0-based
    DoorRecord Entry;
    // Where the door's palette numbers were read, and the numbers now; none
    // when the door has no palette data.
    std::optional<qint64> PaletteOffset;
    QByteArray PaletteNumbers;
    // Where the painted frame's tile was read, its navigator number and its
    // bytes; none outside editor mode or when no frame was read.
    std::optional<qint64> FrameOffset;
    int FrameNumber = 0;
    QByteArray Frame;
    // The door's graphics block as it was read (before this save changes its
    // entry): the frame must lie inside it.
    qint64 BlockOffset = 0;
    qint64 BlockBytes = 0;
};

// What a save wrote, in the order the status line names it ("entry at
// 0x35B5E4", "palette numbers at …", "frame 3 at …"); or, with nothing
// written, the Problem that refused it.
struct DoorSaveResult {
    QString Problem;
    QStringList Written;
};

// Checks every place first, then writes the frame, the entry and the palette
// numbers. A place outside the ROM (or a frame outside the door's block)
// writes nothing and is told in Problem.
DoorSaveResult WriteDoorSave(RomFile& rom, const DoorSave& save);

// WriteDoorSave as one step of session, "Save door #07": all of it reaches
// the file, or none.
DoorSaveResult SaveDoor(RomSession& session, const DoorSave& save);
