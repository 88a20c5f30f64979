// SPDX-License-Identifier: GPL-2.0-or-later
// Every door shape of every game family: the door's own block (384, 768 or
// 1,536 bytes from its graphics offset) is what export writes, import and
// Save change and the navigator reaches; the next door's block, which starts
// right after it, and every other byte stay as they were.
#include "CliFixture.h"
#include "tileeditor/GBATileEditor.h"

#include <QMouseEvent>

using namespace quenby_test;

namespace {
struct ShapeCase {
    const char* code;
    quint8 sizeByte; // entry byte 3
    int blockBytes;
    const char* shape; // as quenby-cli names it
    const char* shapeText; // as the messages name it
};

// Names the case in a failure instead of its bytes.
void PrintTo(const ShapeCase& c, std::ostream* os)
{
    *os << c.code << " " << c.shape;
}

std::ostream& operator<<(std::ostream& out, const ShapeCase& c)
{
    return out << c.code << " size byte " << int(c.sizeByte);
}

// Door 1's block starts at Graphics and door 2's right after it, as in
// FireRed 1.0 (door #01's 384 bytes end where door #02's begin).
constexpr qint32 Graphics = 0x91000;
constexpr qint32 PaletteNumbers = 0x90800;

class DoorBlocks : public QuenbyCliTest, public testing::WithParamInterface<ShapeCase> {
protected:
    void SetUp() override
    {
        QuenbyCliTest::SetUp();
        WriteWholeFile(SettingsPath(), "[Settings]\nEditorMode=1\n");
    }

    int Block() const { return GetParam().blockBytes; }
    qint32 NextDoorGraphics() const { return Graphics + Block(); }

    RomBuilder ShapeRom() const
    {
        const ShapeCase& c = GetParam();
        RomBuilder rom(RomSize);
        rom.GameCode(c.code);
        rom.Fill(FreeSpaceOffset, RomSize - FreeSpaceOffset, char(0xFF));
        for (qint32 site : Game(c.code).PointerSites)
            rom.Pointer(site, TableOffset);
        for (int i = 0; i < 2; ++i) {
            const qint32 entry = EntryOffset(i);
            rom.Halfword(entry, quint16(0x100 + i)).Byte(entry + 2, 0).Byte(entry + 3, c.sizeByte);
            rom.Pointer(entry + 4, Graphics + Block() * i).Pointer(entry + 8, PaletteNumbers + 8 * i);
        }
        for (qint32 k = 0; k < 2 * Block(); ++k)
            rom.Byte(Graphics + k, quint8(k * 7 + k / 32));
        return rom;
    }

    void OpenShapeRom()
    {
        OpenRom(ShapeRom());
        SelectDoor(0);
    }

    void ImportFile(const QString& path)
    {
        Answer(path);
        Trigger("mnuImport");
    }

    // Every byte outside door 1's block is as before.
    void ExpectOnlyTheBlockChanged(const QByteArray& before)
    {
        const QByteArray now = Rom();
        ASSERT_EQ(now.size(), before.size());
        EXPECT_EQ(now.left(Graphics), before.left(Graphics));
        EXPECT_EQ(now.mid(NextDoorGraphics()), before.mid(NextDoorGraphics()))
            << "the next door's block or what follows changed";
    }

    GBATileEditor& Canvas() { return *Find<GBATileEditor>("TileEdit"); }
};

TEST_P(DoorBlocks, ExportWritesExactlyTheDoorsBlockInTheWindowAndTheCli)
{
    OpenShapeRom();
    const QByteArray block = Rom().mid(Graphics, Block());
    Answer(Path("door.bin"));
    Trigger("mnuExport");
    EXPECT_EQ(ReadWholeFile(Path("door.bin")), block);
    // A raw export replaces the chosen file whole, so a ROM named ".bin" is refused as its own export.
    ShapeRom().WriteTo(Path("rom.bin"));
    OpenRomPath(Path("rom.bin"));
    SelectDoor(0);
    Answer(Path("rom.bin"));
    Trigger("mnuExport");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].Text.endsWith("is the ROM file itself: nothing was exported."))
        << boxes[0].Text.toStdString();
    EXPECT_EQ(ReadWholeFile(Path("rom.bin")), ShapeRom().Image());

    const CliRun run = Cli({ "export", RomPath(), "1", Path("cli.bin"), "--json" });
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_EQ(ReadWholeFile(Path("cli.bin")), block);
    EXPECT_EQ(run.Json()["bytes"].toInt(), Block());
    EXPECT_EQ(run.Json()["blockBytes"].toInt(), Block());
    EXPECT_EQ(run.Json()["shape"].toString(), GetParam().shape);
    const CliRun list = Cli({ "list", RomPath(), "--json" });
    EXPECT_EQ(list.Json()["doors"].toArray()[0].toObject()["blockBytes"].toInt(), Block());
}

TEST_P(DoorBlocks, AnEditedFileChangesOnlyTheDoorsBlockAndIsUndone)
{
    OpenShapeRom();
    const QByteArray before = Rom();
    QByteArray edited = before.mid(Graphics, Block());
    edited[0] = char(0x5A);
    edited[Block() - 1] = char(0xA5);
    WriteWholeFile(Path("edited.bin"), edited);
    ImportFile(Path("edited.bin"));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.value(0).Text.toStdString();
    EXPECT_EQ(Rom().mid(Graphics, Block()), edited);
    ExpectOnlyTheBlockChanged(before);
    EXPECT_EQ(Window().StatusText(),
        QStringLiteral("Door #01 imported from edited.bin: %1 bytes at 0x91000").arg(Block()));
    Trigger("mnuUndo");
    EXPECT_EQ(Rom(), before);
    EXPECT_EQ(Window().StatusText(),
        QStringLiteral("Undone: Import door #01 (%1 bytes at 0x91000 put back)").arg(Block()));

    // The same with the CLI, from the door sheet in the door's shape.
    ASSERT_EQ(Cli({ "export", RomPath(), "1", Path("door.png") }).Status, 0);
    const QImage sheet(Path("door.png"));
    EXPECT_EQ(sheet.size(), QSize(Block() == 1536 ? 96 : 48, Block() == 384 ? 16 : 32));
    QImage changed = sheet;
    changed.setPixel(changed.width() - 1, changed.height() - 1, 5);
    changed.setPixel(0, 0, 5);
    ASSERT_TRUE(changed.save(Path("changed.png")));
    const CliRun run = Cli({ "import", RomPath(), "1", Path("changed.png"), "--no-backup", "--json" });
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Json()["bytes"].toInt(), Block());
    const QByteArray now = Rom();
    EXPECT_EQ(quint8(now[Graphics]) & 0x0F, 5);
    EXPECT_EQ(quint8(now[NextDoorGraphics() - 1]) >> 4, 5);
    ExpectOnlyTheBlockChanged(before);
}

// The 768-byte file Quenby once wrote for every door: as much of it as the block holds, said so.
TEST_P(DoorBlocks, AFileOf768BytesGivesWhatTheBlockHolds)
{
    OpenShapeRom();
    const QByteArray before = Rom();
    const QByteArray older(768, char(0x33));
    WriteWholeFile(Path("older.bin"), older);
    ImportFile(Path("older.bin"));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.value(0).Text.toStdString();
    const int written = qMin(Block(), 768);
    EXPECT_EQ(Rom().mid(Graphics, written), older.left(written));
    EXPECT_EQ(
        Rom().mid(Graphics + written, Block() - written), before.mid(Graphics + written, Block() - written));
    ExpectOnlyTheBlockChanged(before);
    const QString status = Window().StatusText();
    EXPECT_TRUE(status.startsWith(QStringLiteral("Door #01 imported from older.bin: ")))
        << status.toStdString();
    if (Block() == 768)
        EXPECT_EQ(status, "Door #01 imported from older.bin: 768 bytes at 0x91000");
    const QString said = Block() < 768
        ? QStringLiteral("384 of its 768 bytes at 0x91000, all a 1 × 1 door holds")
        : QStringLiteral("its 768 bytes at 0x91000, the first of the 2 × 2 door's 1536");
    EXPECT_EQ(status.endsWith(said), Block() != 768) << status.toStdString();

    // quenby-cli says so too, on the error stream and in the JSON result.
    ShapeRom().WriteTo(RomPath());
    const CliRun run = Cli({ "import", RomPath(), "1", Path("older.bin"), "--no-backup", "--json" });
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Json()["bytes"].toInt(), written);
    EXPECT_EQ(run.Json()["note"].isNull(), Block() == 768);
    EXPECT_EQ(run.Err.contains("the size Quenby once gave every door"), Block() != 768);
    EXPECT_EQ(Rom().mid(Graphics, written), older.left(written));
    ExpectOnlyTheBlockChanged(before);
}

TEST_P(DoorBlocks, AFileOfAnotherSizeIsRefusedNamingTheSizeAndNothingIsWritten)
{
    OpenShapeRom();
    const QByteArray before = Rom();
    for (const int size : { 100, Block() + 32, 1536 + 768 }) {
        SCOPED_TRACE(size);
        boxes.clear();
        WriteWholeFile(Path("wrong.bin"), QByteArray(size, char(0x44)));
        ImportFile(Path("wrong.bin"));
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].Text.contains(
            QStringLiteral("holds %1 bytes, but this door's animation (%2) is exactly %3 bytes")
                .arg(size)
                .arg(QString::fromUtf8(GetParam().shapeText))
                .arg(Block())))
            << boxes[0].Text.toStdString();
        EXPECT_EQ(Rom(), before);
        const CliRun run = Cli({ "import", RomPath(), "1", Path("wrong.bin"), "--no-backup" });
        EXPECT_EQ(run.Status, 1);
        EXPECT_TRUE(run.Err.contains(QStringLiteral("is exactly %1 bytes").arg(Block()).toUtf8()))
            << run.Err.toStdString();
        EXPECT_EQ(Rom(), before);
    }
}

TEST_P(DoorBlocks, TheNavigatorEndsAtTheBlocksLastTileWhichSaveWritesInPlace)
{
    OpenShapeRom();
    const QByteArray before = Rom();
    const int lastTile = Block() / 32 - 1;
    for (int i = 0; i < 60; ++i)
        Click("cmdNext");
    EXPECT_EQ(Text("txtFrame"), QString::number(lastTile));
    EXPECT_EQ(Canvas().ROMAddress(), Graphics + 32 * lastTile);

    // Colour 12 at the tile's last dot: the high nibble of the block's last byte.
    Click("optColors(12)");
    const QPointF at(7 * Canvas().DotSize() + 1, 7 * Canvas().DotSize() + 1);
    QMouseEvent press(QEvent::MouseButtonPress, at, Canvas().mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(&Canvas(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, Canvas().mapToGlobal(at), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&Canvas(), &release);
    Trigger("mnuSave");
    EXPECT_TRUE(boxes.isEmpty()) << boxes.value(0).Text.toStdString();

    QByteArray expected = before;
    const qint32 last = NextDoorGraphics() - 1;
    expected[last] = char((quint8(before[last]) & 0x0F) | 0xC0);
    EXPECT_EQ(Rom(), expected); // entry and palette numbers written as they were
}

INSTANTIATE_TEST_SUITE_P(Shapes, DoorBlocks,
    testing::Values(ShapeCase { "BPRE", 0, 384, "1x1", "1 × 1 block" },
        ShapeCase { "BPRE", 1, 768, "1x2", "1 × 2 blocks" },
        ShapeCase { "AXVE", 0, 768, "1x2", "1 × 2 blocks" },
        ShapeCase { "BPEE", 1, 768, "1x2", "1 × 2 blocks" },
        ShapeCase { "BPEE", 2, 1536, "2x2", "2 × 2 blocks" }),
    [](const auto& info) { return std::string(info.param.code) + "_" + info.param.shape; });
} // namespace
