// SPDX-License-Identifier: GPL-2.0-or-later
#include "edits/DoorSave.h"
#include "QuenbyTestSupport.h"
#include "doors/DoorTable.h"
#include "doors/GameInfo.h"
#include "doors/RomFile.h"
#include "edits/RomSession.h"
#include "gfx/DoorArrangement.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
constexpr qint32 SavedBlock = 0x91000;
constexpr qint32 SavedNumbers = 0x92000;

struct SavedShape {
    const char* game;
    quint16 doorType;
    int lastTile; // the navigator's last frame: the block's last 32 bytes
    const char* written; // what the status line names
};

// Door 2 of a table of three, its block at SavedBlock, its palette numbers at SavedNumbers.
DoorSave SaveOfDoor2(const SavedShape& shape, qint64 table, int frame)
{
    DoorSave save;
    save.DoorTable = table;
    save.Index = 1;
    save.Entry = DoorRomBuilder::MakeDoor(0x2A5, shape.doorType, SavedBlock, SavedNumbers);
    save.PaletteOffset = SavedNumbers;
    save.PaletteNumbers = QByteArray::fromHex("0102030405060708");
    save.FrameOffset = SavedBlock + qint64(FrameSize) * frame;
    save.FrameNumber = frame;
    save.Frame = QByteArray(FrameSize, char(0x5A));
    save.BlockOffset = SavedBlock;
    save.BlockBytes
        = DoorArrangementFor(*FindGame(QString::fromLatin1(shape.game)), shape.doorType).AnimationBytes();
    return save;
}
} // namespace

// Without a window: Save writes the frame, the entry and the palette numbers as one
// undo step, up to the last tile of each shape's block and never past it.
TEST(DoorSaveCore, WritesTheFrameEntryAndNumbersInsideEachShapesBlockOnly)
{
    const SavedShape shapes[] = {
        { "BPRE", 0x0000, 11, "entry at 0x9000C, palette numbers at 0x92000, frame 11 at 0x91160" }, // 1 × 1
        { "AXVE", 0x0200, 23, "entry at 0x9000C, palette numbers at 0x92000, frame 23 at 0x912E0" }, // 1 × 2
        { "BPRE", 0x0100, 23, "entry at 0x9000C, palette numbers at 0x92000, frame 23 at 0x912E0" },
        { "BPEE", 0x0200, 47, "entry at 0x9000C, palette numbers at 0x92000, frame 47 at 0x915E0" }, // 2 × 2
    };
    for (const SavedShape& shape : shapes) {
        SCOPED_TRACE(std::string(shape.game) + " " + std::to_string(shape.doorType));
        QTemporaryDir dir;
        DoorRomBuilder builder(shape.game);
        builder.Doors(3).EndAfter(3);
        const QString path = WriteRom(builder, dir);
        const QByteArray before = ReadWholeFile(path);
        RomSession session;
        session.SetAutoBackup(false);
        session.Open(path);

        // One frame past the block: refused, and nothing changes.
        const DoorSaveResult outside
            = SaveDoor(session, SaveOfDoor2(shape, builder.Table(), shape.lastTile + 1));
        EXPECT_TRUE(outside.Written.isEmpty());
        EXPECT_TRUE(outside.Problem.contains(QStringLiteral("Nothing was saved.")));
        EXPECT_EQ(ReadWholeFile(path), before);
        EXPECT_EQ(session.History().NextUndo(), nullptr);

        const DoorSave save = SaveOfDoor2(shape, builder.Table(), shape.lastTile);
        const DoorSaveResult saved = SaveDoor(session, save);
        const qint64 entry = DoorEntryOffset(builder.Table(), 1);
        const qint64 frame = SavedBlock + qint64(FrameSize) * shape.lastTile;
        EXPECT_TRUE(saved.Problem.isEmpty());
        EXPECT_EQ(saved.Written.join(QStringLiteral(", ")), QString::fromLatin1(shape.written));

        QByteArray expected = before;
        expected.replace(frame, FrameSize, save.Frame);
        expected.replace(SavedNumbers, PaletteIndexSize, save.PaletteNumbers);
        const RomFile written(path);
        EXPECT_EQ(ReadDoor(written, builder.Table(), 1), save.Entry);
        expected.replace(entry, DoorRecordSize, written.Read(entry, DoorRecordSize));
        EXPECT_EQ(ReadWholeFile(path), expected);
        ASSERT_NE(session.History().NextUndo(), nullptr);
        EXPECT_EQ(session.History().NextUndo()->Name, QStringLiteral("Save door #02"));
    }
}

// A door without palette data, outside editor mode: only its entry is written.
TEST(DoorSaveCore, WritesTheEntryAloneWhenNothingElseWasRead)
{
    DoorRomBuilder builder("BPRE");
    builder.Doors(2);
    RomFile rom = RomFile::FromBytes(builder.Image());
    DoorSave save;
    save.DoorTable = builder.Table();
    save.Index = 0;
    save.Entry = DoorRomBuilder::MakeDoor(0x10, 0x0001, SavedBlock, 0);
    const DoorSaveResult saved = WriteDoorSave(rom, save);
    EXPECT_EQ(saved.Written, QStringList { QStringLiteral("entry at 0x90000") });
    QByteArray expected = builder.Image();
    expected.replace(builder.Table(), DoorRecordSize, rom.Read(builder.Table(), DoorRecordSize));
    EXPECT_EQ(rom.Bytes(), expected);
    EXPECT_EQ(ReadDoor(rom, builder.Table(), 0), save.Entry);

    // An entry past the file's end writes nothing at all.
    save.Index = (builder.Size() - builder.Table()) / DoorRecordSize;
    const QByteArray unchanged(rom.Bytes().constData(), rom.Bytes().size());
    EXPECT_FALSE(WriteDoorSave(rom, save).Problem.isEmpty());
    EXPECT_EQ(rom.Bytes(), unchanged);
}
