// SPDX-License-Identifier: GPL-2.0-or-later
#include "doors/DoorTable.h"

#include "doors/RomFile.h"
#include "support/FileErrors.h"

QString ReadGameCode(const RomFile& rom)
{
    // The four bytes at GameCodeOffset, read as Latin-1.
    return QString::fromLatin1(rom.Read(GameCodeOffset, 4));
}

qint64 ReadDoorTableOffset(const RomFile& rom, const GameInfo& game)
{
    // Only the first pointer site is read here; the other sites are not compared.
    return PointerToOffset(rom.ReadWord(game.FirstPointerSite()));
}

int CountDoors(const RomFile& rom, qint64 doorTable)
{
    // Reads past the end yield 0, so the count always stops inside the file.
    int count = 0;
    // For example, entries at T and T+12 whose byte 11 is 0x08, followed by an entry at T+24 whose
    // byte 11 is 0, give a count of 2.
    for (qint64 position = doorTable; rom.ReadByte(position + CountMarkerByte) == CountMarker;
         position += DoorRecordSize)
        ++count;
    return count;
}

qint64 DoorEntryOffset(qint64 doorTable, int index)
{
    // The index is widened to qint64 before multiplying, so large indexes do not overflow int.
    return doorTable + qint64(DoorRecordSize) * index;
}

QByteArray EndEntry()
{
    return QByteArray(DoorRecordSize, '\0');
}

bool HasEndEntry(const RomFile& rom, qint64 doorTable, int count)
{
    // False when the end entry would reach past the file, even if the bytes that exist there are
    // zero.
    const qint64 end = DoorEntryOffset(doorTable, count);
    return rom.Contains(end, DoorRecordSize) && rom.Read(end, DoorRecordSize) == EndEntry();
}

DoorRecord ReadDoor(const RomFile& rom, qint64 doorTable, int index)
{
    return DoorRecord::FromBytes(rom.Read(DoorEntryOffset(doorTable, index), DoorRecordSize));
}

void WriteDoor(RomFile& rom, qint64 doorTable, int index, const DoorRecord& door)
{
    // A negative index means no door is selected. It is refused before anything is written.
    if (index < 0)
        throw EOutsideRomFile(QStringLiteral("No door is selected."));
    rom.Write(DoorEntryOffset(doorTable, index), door.ToBytes());
}

QByteArray ReadPaletteIndex(const RomFile& rom, quint32 paletteDataPointer)
{
    return rom.Read(PointerToOffset(paletteDataPointer), PaletteIndexSize);
}

void WritePaletteIndex(RomFile& rom, quint32 paletteDataPointer, const QByteArray& paletteIndex)
{
    // At most 8 bytes are written; a shorter paletteIndex writes only its own length.
    rom.Write(PointerToOffset(paletteDataPointer), paletteIndex.left(PaletteIndexSize));
}

qint64 FrameOffset(quint32 graphicsPointer, int frame)
{
    // For example, graphics pointer 0x08123400 and frame 3 give 0x123400 + 96 = 0x123460.
    return PointerToOffset(graphicsPointer) + qint64(FrameSize) * frame;
}

QByteArray ReadFrame(const RomFile& rom, quint32 graphicsPointer, int frame)
{
    return rom.Read(FrameOffset(graphicsPointer, frame), FrameSize);
}

void WriteFrame(RomFile& rom, quint32 graphicsPointer, int frame, const QByteArray& tile)
{
    // The tile is capped at 32 bytes, so the next frame is never touched.
    rom.Write(FrameOffset(graphicsPointer, frame), tile.left(FrameSize));
}

QByteArray ReadPreviewTiles(const RomFile& rom, quint32 graphicsPointer)
{
    return rom.Read(PointerToOffset(graphicsPointer), PreviewSize);
}

QByteArray ReadDoorAnimation(const RomFile& rom, quint32 graphicsPointer, qint64 blockBytes)
{
    return rom.Read(PointerToOffset(graphicsPointer), blockBytes);
}

void WriteDoorAnimation(RomFile& rom, quint32 graphicsPointer, qint64 blockBytes, const QByteArray& bytes)
{
    // The size is checked before writing. A shorter array writes only its own length and leaves
    // the rest of the block as it is.
    if (bytes.size() > blockBytes)
        throw EOutsideRomFile(QStringLiteral("%1 bytes do not fit into the door's block of %2 bytes: nothing "
                                             "was written.")
                                  .arg(bytes.size())
                                  .arg(blockBytes));
    rom.Write(PointerToOffset(graphicsPointer), bytes);
}

void WriteDoorTablePointer(RomFile& rom, const GameInfo& game, qint64 newOffset)
{
    // Every site is checked in a first pass, so a file too short for any site leaves all pointers
    // unwritten rather than only some rewritten.
    for (qint32 site : game.PointerSites)
        if (!rom.Contains(site, 4))
            throw EOutsideRomFile(QStringLiteral("The ROM file is too short for the door table pointers."));
    for (qint32 site : game.PointerSites)
        rom.WriteWord(site, OffsetToPointer(newOffset));
}
