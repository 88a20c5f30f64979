// SPDX-License-Identifier: GPL-2.0-or-later
#include "QuenbyWindowFixture.h"
#include "tileeditor/GBATileEditor.h"
#include "ui/PictureBox.h"

#include <QMouseEvent>

using namespace quenby_test;

namespace {
// Clicks one dot of the tile editor with a left press and release at the same point. The point
// sits one pixel in from the dot's top-left corner so it lies inside the dot: with a DotSize of
// 16, dot (3, 0) is hit at (49, 1).
void PaintDot(GBATileEditor& editor, int column, int row)
{
    const QPointF at(column * editor.DotSize() + 1, row * editor.DotSize() + 1);
    QMouseEvent press(
        QEvent::MouseButtonPress, at, editor.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&editor, &press);
    QMouseEvent release(
        QEvent::MouseButtonRelease, at, editor.mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&editor, &release);
}
} // namespace

// Fixture for tests that run with editor mode on. After the base SetUp, the settings file is
// rewritten to hold only EditorMode=1.
class EditorMode : public QuenbyWindowTest {
protected:
    void SetUp() override
    {
        QuenbyWindowTest::SetUp();
        WriteWholeFile(SettingsPath(), "[Settings]\nEditorMode=1\n");
    }
    GBATileEditor& Canvas() { return *Find<GBATileEditor>("TileEdit"); }
};

// Previous cannot go below frame 0, and thirty clicks of Next must stop at the game's LastFrame.
// The canvas reads 32 bytes per frame, so a LastFrame of 5 puts it at DoorGraphics(1) + 160.
TEST_F(EditorMode, NavigatorStepsThroughTheGamesFrames)
{
    for (const GameFixture& game : Games()) {
        OpenRom(DoorRom(game.Code, 2));
        SelectDoor(1);
        EXPECT_EQ(Text("txtFrame"), "0");
        EXPECT_EQ(Canvas().ROMAddress(), DoorGraphics(1));

        Click("cmdPrevious");
        EXPECT_EQ(Text("txtFrame"), "0");
        for (int i = 0; i < 30; ++i)
            Click("cmdNext");
        EXPECT_EQ(Text("txtFrame"), QString::number(game.LastFrame)) << game.Code.constData();
        EXPECT_EQ(Canvas().ROMAddress(), DoorGraphics(1) + 32 * game.LastFrame);
        Click("cmdPrevious");
        EXPECT_EQ(Text("txtFrame"), QString::number(game.LastFrame - 1));
        // Frame n of door 1: byte k of its graphics is k + 3, so dot (0,0) is the low nibble of 32n + 3.
        EXPECT_EQ(Canvas().Dot(0, 0), (32 * (game.LastFrame - 1) + 3) & 0x0F);
    }
}

// Opening a ROM loads the palette into the canvas and starts with pen colour 0. The colour buttons
// act as one exclusive group, so checking 9 unchecks 0.
TEST_F(EditorMode, ColoursGoToTheCanvasAndTheButtonsAndButtonsChooseThePen)
{
    OpenRom(DoorRom("BPEE", 1));
    EXPECT_EQ(Canvas().Colors(1), 0xF8F8F8u);
    EXPECT_EQ(Canvas().PenColor(), 0);
    EXPECT_TRUE(Find<QPushButton>("optColors(0)")->isChecked());
    Click("optColors(9)");
    EXPECT_EQ(Canvas().PenColor(), 9);
    EXPECT_TRUE(Find<QPushButton>("optColors(9)")->isChecked());
    EXPECT_FALSE(Find<QPushButton>("optColors(0)")->isChecked());
}

// For black colour 0 and near-white colour 1 in turn, a pixel by the checked button's left edge
// must differ from its centre fill.
TEST_F(EditorMode, TheChosenColourButtonIsMarkedOnDarkAndLightColours)
{
    OpenRom(DoorRom("BPEE", 1)); // "RSE Palette 0": colour 0 black, colour 1 almost white
    for (const char* name : { "optColors(0)", "optColors(1)" }) {
        Click(name);
        const QImage look = Find<QPushButton>(name)->grab().toImage();
        const QColor fill = look.pixelColor(look.width() / 2, look.height() / 2);
        EXPECT_NE(look.pixelColor(1, look.height() / 2), fill) << name;
    }
}

// Save must change only door 2's 12-byte entry, tile 6's palette number and the two painted
// nibbles of frame 2.
TEST_F(EditorMode, SaveWritesTheEntryThePaletteNumbersAndTheShownFrameOnly)
{
    OpenRom(DoorRom("AXVE", 4));
    SelectDoor(2);
    Click("cmdNext");
    Click("cmdNext");
    Click("optColors(12)");
    PaintDot(Canvas(), 3, 0);
    PaintDot(Canvas(), 0, 7);
    Find<QLineEdit>("txtTileNumber")->setText("fFfF");
    Find<QLineEdit>("txtDoorType")->setText("8001");
    Find<QLineEdit>("txtGraphics")->setText("91600"); // frame 0 of door 2 stays where it was loaded from
    Find<QLineEdit>("txtPalette")->setText("9A0000");
    // Preview tiles are 32 pixels wide, so x 192 selects tile 6, whose palette number is then set
    // to 0.
    MouseDownOn("picDoor", { 6 * 32, 0 });
    Find<QComboBox>("cmbPal")->setCurrentIndex(0);
    // QComboBox emits activated only for a user's choice, so the signal is sent by hand.
    emit Find<QComboBox>("cmbPal")->activated(0);

    QByteArray expected = Rom();
    Trigger("mnuSave");
    EXPECT_TRUE(boxes.isEmpty()) << boxes.value(0).Text.toStdString();

    // The entry is tile number FFFF and door type 8001, both little-endian, then the offsets 91600
    // and 9A0000 as little-endian pointers 08091600 and 089A0000. The mixed-case "fFfF" is read as
    // hexadecimal.
    expected.replace(EntryOffset(2), 12,
        QByteArray::fromHex("ffff0180"
                            "00160908"
                            "00009a08"));
    expected[DoorPaletteNumbers(2) + 6] = 0;
    const qint32 frame = DoorGraphics(2) + 2 * 32;
    // A dot row is 4 bytes, low nibble first, so dot (3, 0) is the high nibble of byte 1.
    expected[frame + 1] = char((quint8(expected[frame + 1]) & 0x0F) | 0xC0);
    // Row 7 starts at byte 7 × 4 = 28, and dot 0 is its low nibble.
    expected[frame + 28] = char((quint8(expected[frame + 28]) & 0xF0) | 0x0C);
    EXPECT_EQ(Rom(), expected);
}

// Stepping to the next frame and back reloads frame 0 from the ROM, so the painted dot is lost and
// Save writes nothing.
TEST_F(EditorMode, SteppingAwayDropsUnsavedPainting)
{
    OpenRom(DoorRom("BPRE", 1));
    const QByteArray before = Rom();
    Click("optColors(5)");
    PaintDot(Canvas(), 0, 0);
    Click("cmdNext");
    Click("cmdPrevious");
    EXPECT_NE(Canvas().Dot(0, 0), 5);
    Click("cmdSave");
    EXPECT_EQ(Rom(), before);
}

// Zeroing the graphics pointer at entry byte 4 and the palette pointer at byte 8 leaves door 1
// with nothing to draw.
TEST_F(EditorMode, DoorsWithEmptyPointersShowNothingAndKeepTheirData)
{
    RomBuilder rom = DoorRom("BPEE", 3);
    rom.Pointer(EntryOffset(1) + 4, 0).Pointer(EntryOffset(1) + 8, 0);
    OpenRom(rom);
    SelectDoor(1);
    const QImage preview = Find<PictureBox>("picDoor")->Image();
    EXPECT_EQ(preview.pixel(0, 0), Find<PictureBox>("picDoor")->Background().rgb());
    EXPECT_EQ(Canvas().Dot(0, 0), 0);
    EXPECT_EQ(Find<QComboBox>("cmbPal")->currentIndex(), -1);

    // Painting, the palette list, Export and Import touch nothing of such a door.
    const QByteArray before = Rom();
    Click("optColors(3)");
    PaintDot(Canvas(), 0, 0);
    MouseDownOn("picDoor", { 2 * 32, 0 });
    // No palette numbers: the list offers none rather than a "PALETTE 00" that Save would drop.
    EXPECT_EQ(Find<QComboBox>("cmbPal")->currentIndex(), -1);
    emit Find<QComboBox>("cmbPal")->activated(7);
    Trigger("mnuExport");
    Trigger("mnuImport");
    // Only the Open ROM dialog was asked for; Export and Import asked none.
    EXPECT_EQ(dialogs.Requests.size(), 1);
    Click("cmdSave");
    EXPECT_EQ(Rom(), before);
}

// Each case reloads door 1 and sets a valid tile number, then spoils one box. Save must show one
// message naming that box and leave the ROM unchanged.
TEST_F(QuenbyWindowTest, SaveRefusesTextThatIsNotHexadecimal)
{
    struct Case {
        const char* box;
        const char* text;
        const char* named;
    };
    const Case cases[] = {
        { "txtTileNumber", "", "Tile Number" },
        { "txtTileNumber", "12G", "Tile Number" },
        { "txtDoorType", "-1", "Door Type" },
        { "txtGraphics", "", "Graphics" },
        { "txtGraphics", "0x10", "Graphics" },
        { "txtPalette", "9 00", "Palette Data" },
    };
    OpenRom(DoorRom("BPRE", 2));
    const QByteArray before = Rom();
    for (const Case& c : cases) {
        SelectDoor(0);
        SelectDoor(1);
        boxes.clear();
        Find<QLineEdit>("txtTileNumber")->setText("ABC");
        Find<QLineEdit>(c.box)->setText(c.text);
        Click("cmdSave");
        ASSERT_EQ(boxes.size(), 1) << c.box << " " << c.text;
        EXPECT_TRUE(boxes[0].Text.contains(QString::fromLatin1(c.named))) << boxes[0].Text.toStdString();
        EXPECT_EQ(Rom(), before);
    }
}

TEST_F(QuenbyWindowTest, SaveNeverWritesOutsideTheFile)
{
    RomBuilder rom = DoorRom("BPEE", 2);
    // The palette pointer names data 4 bytes before the file's end, so Save must refuse with one
    // message.
    rom.Pointer(EntryOffset(1) + 8, RomSize - 4);
    OpenRom(rom);
    SelectDoor(1);
    const QByteArray before = Rom();
    Click("cmdSave");
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_EQ(Rom(), before);
}

// Toggling Gridlines shows frame 0 again, read from the ROM, so the painting on frame 3 is
// dropped.
TEST_F(EditorMode, GridlinesReloadFrameZeroDroppingUnsavedPainting)
{
    OpenRom(DoorRom("BPEE", 1));
    Click("cmdNext");
    Click("cmdNext");
    Click("cmdNext");
    Click("optColors(13)");
    PaintDot(Canvas(), 1, 1);
    ASSERT_EQ(Canvas().Dot(1, 1), 13);

    Trigger("mnuGridlines");
    EXPECT_EQ(Text("txtFrame"), "0");
    EXPECT_EQ(Canvas().ROMAddress(), DoorGraphics(0));
    EXPECT_EQ(Canvas().Dot(1, 1), 0); // high nibble of byte 4 of frame 0 (0x04)
    const QByteArray before = Rom();
    Click("cmdSave");
    EXPECT_EQ(Rom(), before);
}
