// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "doors/DoorRecord.h"
#include "doors/GameInfo.h"

#include <QByteArray>
#include <QString>

class RomFile;

// Every read and write of the door table and the blocks its entries point to.
// All go through RomFile, so nothing outside the ROM file is touched: reads
// there yield zeros, writes raise EOutsideRomFile.

QString ReadGameCode(const RomFile& rom);

// DoorTable: the pointer at the game's first site minus 0x08000000 (may be
// negative for a broken pointer; reads there yield zeros, so it counts 0 doors).
qint64 ReadDoorTableOffset(const RomFile& rom, const GameInfo& game);

// Entries counted from doorTable while byte 11 of each is 0x08.
int CountDoors(const RomFile& rom, qint64 doorTable);

qint64 DoorEntryOffset(qint64 doorTable, int index);

// The games end their table with an all-zero entry: the door lookup walks
// the table until an entry's graphics pointer is 0.
QByteArray EndEntry();
// Whether the entry after door count - 1 is the all-zero end entry.
bool HasEndEntry(const RomFile& rom, qint64 doorTable, int count);
DoorRecord ReadDoor(const RomFile& rom, qint64 doorTable, int index);
void WriteDoor(RomFile& rom, qint64 doorTable, int index, const DoorRecord& door);

// The 8 palette numbers at paletteDataPointer.
QByteArray ReadPaletteIndex(const RomFile& rom, quint32 paletteDataPointer);
void WritePaletteIndex(RomFile& rom, quint32 paletteDataPointer, const QByteArray& paletteIndex);

// Offset of navigator frame n: graphics offset + 32 × n.
qint64 FrameOffset(quint32 graphicsPointer, int frame);
QByteArray ReadFrame(const RomFile& rom, quint32 graphicsPointer, int frame);
void WriteFrame(RomFile& rom, quint32 graphicsPointer, int frame, const QByteArray& tile);

// The first 8 tiles (256 bytes) that the preview shows.
QByteArray ReadPreviewTiles(const RomFile& rom, quint32 graphicsPointer);

// The door's own animation block of blockBytes (DoorArrangement::AnimationBytes).
QByteArray ReadDoorAnimation(const RomFile& rom, quint32 graphicsPointer, qint64 blockBytes);
// Writes bytes at the start of the door's block: never more than blockBytes
// (raises EOutsideRomFile before writing anything), so the next door's
// graphics stay as they are.
void WriteDoorAnimation(RomFile& rom, quint32 graphicsPointer, qint64 blockBytes, const QByteArray& bytes);

// Writes newOffset + 0x08000000 at every pointer site of the game, first included.
// Checks every site before writing any.
void WriteDoorTablePointer(RomFile& rom, const GameInfo& game, qint64 newOffset);
