// SPDX-License-Identifier: GPL-2.0-or-later
#include "QuenbyWindowFixture.h"

#include "gfx/BuiltInPalettes.h"
#include "gfx/DoorSheet.h"
#include "gfx/GbaGraphics.h"

#include <QImage>

namespace quenby_test {
namespace {

constexpr int Sheet = 2; // filter number of "Indexed PNG, 16 colours (*.png)"

class DoorSheetWindow : public QuenbyWindowTest {
protected:
    void SetUp() override
    {
        QuenbyWindowTest::SetUp();
        // The palette setting is written before the ROM opens, so the exported sheet's colours
        // come from built-in palette 5, which the check on colour 3 below relies on.
        WriteWholeFile(SettingsPath(), "[Settings]\nPalette=5\n");
        OpenRom(DoorRom("BPEE", 3));
        // Door index 1 is the one the export dialog offers as "Door 2".
        SelectDoor(1);
    }
    // Queues one file-dialog answer: the given name in the temporary directory, with the PNG
    // filter selected.
    void AnswerSheet(const QString& name)
    {
        dialogs.Answers << FileDialogChoice { dir.filePath(name), Sheet };
    }
    // 768 bytes is a 1 × 2 door's three frames: 16 × 32 pixels each at 4 bits a pixel is 256
    // bytes, times 3.
    QByteArray Animation(int door) { return Rom().mid(DoorGraphics(door), 768); }
};

TEST_F(DoorSheetWindow, ExportedSheetImportsBackAndAnEditedOneChangesTheDoor)
{
    AnswerSheet("door.png");
    Trigger("mnuExport");
    const FileDialogRequest& asked = dialogs.Requests.last();
    EXPECT_EQ(asked.Filter, "Binary Files (*.bin)|*.bin|Indexed PNG, 16 colours (*.png)|*.png");
    EXPECT_EQ(asked.FileName, "Door 2");
    const QImage seen(dir.filePath("door.png"));
    ASSERT_EQ(seen.size(), QSize(48, 32));
    EXPECT_EQ(seen.colorCount(), 16);
    EXPECT_EQ(seen.color(3), ToQColor(GBAToRGB(0x7C1F)).rgb()) << "the chosen palette, RSE Palette 4";

    // Edited outside: three pixels of the third frame get colour 9.
    IndexedPngRead read = ReadIndexedPng(dir.filePath("door.png"));
    ASSERT_EQ(read.Kind, IndexedPngRead::Kind::Indexed);
    for (int x : { 32, 33, 47 })
        read.Picture.Set(x, 31, 9);
    ASSERT_EQ(WriteIndexedPng(read.Picture, dir.filePath("edited.png")), QString());
    QByteArray expected = Rom();
    // Each frame is 256 bytes, so frame 2 starts at 512; a 16-pixel-wide frame has two tiles a
    // row, so tile 6 is the left tile of the bottom row; each 8-pixel tile row is 4 bytes, so row
    // 7 starts 28 bytes in.
    const qint32 lastRow = DoorGraphics(1) + 512 + 6 * 32 + 28; // frame 2, tile 6, row 7
    // Sheet x 32 and 33 are frame 2's first two pixels, both nibbles of that row's first byte.
    expected[lastRow] = char(0x99);
    // Sheet x 47 is frame 2's last column: the right tile (one tile, 32 bytes, on), its fourth
    // byte, where the odd pixel sits in the high nibble and the low nibble keeps its old value.
    expected[lastRow + 32 + 3] = char((quint8(expected[lastRow + 32 + 3]) & 0x0F) | 0x90);

    AnswerSheet("edited.png");
    Trigger("mnuImport");
    // An exact-size sheet imports with no message box.
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(Rom(), expected);
}

TEST_F(DoorSheetWindow, SheetsThatDoNotFitAreRefusedAndChangeNothing)
{
    const QByteArray before = Rom();
    // This is a 32 × 32 sheet, narrower than the 48 × 32 a 1 × 2 door needs; "many" has 20 colours
    // where 16 is the limit.
    IndexedPicture wrong(32, 32, QList<QRgb>(16, qRgb(0, 0, 0)));
    ASSERT_EQ(WriteIndexedPng(wrong, dir.filePath("wrong.png")), QString());
    QImage rgb(48, 32, QImage::Format_RGB32);
    rgb.fill(Qt::white);
    rgb.save(dir.filePath("rgb.png"));
    QImage many(48, 32, QImage::Format_Indexed8);
    many.setColorTable(QList<QRgb>(20, qRgb(1, 2, 3)));
    many.fill(0);
    many.save(dir.filePath("many.png"));

    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        { "wrong.png",
            "The sheet is 32 × 32 pixels, but this door's three frames of 16 × 32 pixels (1 × 2 blocks) need "
            "a sheet of 48 × 32 pixels." },
        { "rgb.png", "\"rgb.png\" is not an indexed PNG." },
        { "many.png", "The image has 20 colours in its palette;" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        boxes.clear();
        AnswerSheet(QLatin1String(c.file));
        Trigger("mnuImport");
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].Text.startsWith(QString::fromUtf8(c.message))) << boxes[0].Text.toStdString();
        // Each refused file leaves the ROM exactly as it was.
        EXPECT_EQ(Rom(), before);
    }
}

// The typed name decides the format, whatever filter was left selected; a
// name of neither format is refused and no file changes.
TEST_F(DoorSheetWindow, TheNamesExtensionChoosesTheFormatWhateverTheFilter)
{
    const int binary = 1;
    // The binary filter is chosen, yet the ".PNG" name, in upper case, still produces a PNG.
    dialogs.Answers << FileDialogChoice { dir.filePath("sheet.PNG"), binary };
    Trigger("mnuExport");
    EXPECT_TRUE(ReadWholeFile(dir.filePath("sheet.PNG")).startsWith("\x89PNG")) << "a sheet, not raw bytes";
    dialogs.Answers << FileDialogChoice { dir.filePath("raw.bin"), Sheet };
    Trigger("mnuExport");
    EXPECT_EQ(ReadWholeFile(dir.filePath("raw.bin")), Animation(1));
    EXPECT_TRUE(boxes.isEmpty());

    // Door 3 takes door 2's animation from either file, each chosen under the other filter.
    SelectDoor(2);
    const QByteArray before = Rom();
    dialogs.Answers << FileDialogChoice { dir.filePath("raw.bin"), Sheet };
    Trigger("mnuImport");
    EXPECT_EQ(Animation(2), Animation(1));
    // The ROM file is put back and the door reselected, so the second import starts from the old
    // bytes and the check after it shows the PNG alone supplied the animation.
    WriteWholeFile(RomPath(), before);
    SelectDoor(0);
    SelectDoor(2);
    dialogs.Answers << FileDialogChoice { dir.filePath("sheet.PNG"), binary };
    Trigger("mnuImport");
    EXPECT_EQ(Animation(2), Animation(1));
    EXPECT_TRUE(boxes.isEmpty());

    const QByteArray imported = Rom();
    WriteWholeFile(dir.filePath("door.txt"), "keep");
    // All four command and filter pairs refuse a ".txt" name, leaving both that file and the ROM
    // unchanged.
    for (const char* command : { "mnuExport", "mnuImport" })
        for (int filter : { binary, Sheet }) {
            SCOPED_TRACE(std::string(command) + " " + std::to_string(filter));
            boxes.clear();
            dialogs.Answers << FileDialogChoice { dir.filePath("door.txt"), filter };
            Trigger(command);
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_TRUE(boxes[0].Text.contains(
                "door.txt\" must end in .bin (the door's bytes) or .png (door sheet)."))
                << boxes[0].Text.toStdString();
            EXPECT_EQ(ReadWholeFile(dir.filePath("door.txt")), "keep");
            EXPECT_EQ(Rom(), imported);
        }
}

} // namespace
} // namespace quenby_test
