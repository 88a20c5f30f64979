// SPDX-License-Identifier: GPL-2.0-or-later
#include "QuenbyWindowFixture.h"
#include "doors/RomFile.h"
#include "tileeditor/GBATileEditor.h"
#include "ui/PictureBox.h"
#include "ui/frmRepoint.h"

#include <QTest>

#include <QMenu>

using namespace quenby_test;

// Parameterised over the game code, so the open test runs once per supported game.
class OpenSupportedRom : public QuenbyWindowTest, public ::testing::WithParamInterface<QByteArray> { };

TEST_P(OpenSupportedRom, ListsTheDoorsAndSelectsTheFirst)
{
    const GameFixture& game = Game(GetParam());
    frmMain& window = OpenRom(DoorRom(game.Code, 12));

    // Opening asked exactly one file dialog; its title, filter and flags are compared as they
    // stand.
    ASSERT_EQ(dialogs.Requests.size(), 1);
    const FileDialogRequest& asked = dialogs.Requests.first();
    EXPECT_EQ(asked.DialogKind, FileDialogRequest::Open);
    EXPECT_EQ(asked.Title, "Open ROM...");
    EXPECT_EQ(asked.Filter, "Gameboy Advance ROMs (*.gba,*agb,*.bin)|*.gba;*.agb;*.bin");
    EXPECT_EQ(asked.Flags, 6148);

    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(Caption("lblName"), game.Name);
    EXPECT_EQ(Caption("lblHeader"), QString::fromLatin1(game.Code));
    EXPECT_EQ(window.DoorTable(), TableOffset);
    EXPECT_EQ(window.iDoorAmount(), 12);
    // The 12 doors are listed from "Door #01", numbered from 1 with two digits, and the first row
    // is selected.
    ASSERT_EQ(Doors()->count(), 12);
    EXPECT_EQ(Doors()->item(0)->text(), "Door #01");
    EXPECT_EQ(Doors()->item(9)->text(), "Door #10");
    EXPECT_EQ(Doors()->currentRow(), 0);

    // Fields show hexadecimal without a prefix: door 0 has tile number 100, type 0, graphics at
    // 91000 and palette at 90800.
    EXPECT_EQ(Text("txtTileNumber"), "100");
    EXPECT_EQ(Text("txtDoorType"), "0");
    EXPECT_EQ(Text("txtGraphics"), "91000");
    EXPECT_EQ(Text("txtPalette"), "90800");
    // Offsets in a ROM below 0x1000000 fit in six hex digits; the larger ROM in the last test
    // allows seven.
    EXPECT_EQ(Find<QLineEdit>("txtGraphics")->maxLength(), 6);
    EXPECT_EQ(Find<QComboBox>("cmbPal")->currentIndex(), 0);

    // Everything but the two "0x" boxes is enabled.
    EXPECT_TRUE(Action("mnuSave")->isEnabled());
    EXPECT_TRUE(Action("mnuEditDoorAmount")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>("cmdSave")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>("optColors(15)")->isEnabled());
    EXPECT_FALSE(Find<QLineEdit>("txtDesign")->isEnabled());
    EXPECT_FALSE(Find<QLineEdit>("txtDesign2")->isEnabled());
    EXPECT_FALSE(Find<GBATileEditor>("TileEdit")->isHidden());
    EXPECT_FALSE(Find<QWidget>("shpCursor")->isHidden());

    // Door 5 shows tile number 105, type 1 and palette number 5 for its first tile, so every field
    // follows the selected door.
    SelectDoor(5);
    EXPECT_EQ(Text("txtTileNumber"), "105");
    EXPECT_EQ(Text("txtDoorType"), "1");
    EXPECT_EQ(Text("txtGraphics"), QString::number(DoorGraphics(5), 16).toUpper());
    EXPECT_EQ(Find<QComboBox>("cmbPal")->currentIndex(), 5);
}

// The name generator appends the game code, giving names such as
// OpenSupportedRom.ListsTheDoorsAndSelectsTheFirst/BPRE.
INSTANTIATE_TEST_SUITE_P(SupportedGames, OpenSupportedRom, ::testing::Values("AXVE", "BPRE", "BPEE"),
    [](const auto& info) { return info.param.toStdString(); });

TEST_F(QuenbyWindowTest, PreviewShowsTilesSideBySideFourTimesEnlargedWithColourZeroAsThePalettesFirst)
{
    RomBuilder rom = DoorRom("BPEE", 2);
    // Door 1: tile 0 byte 0 = 0x21 (colours 1, 2), tile 1 row 0 = colour 1 only at its second pixel.
    rom.Fill(DoorGraphics(1), 256, 0).Byte(DoorGraphics(1), 0x21).Byte(DoorGraphics(1) + 32, 0x10);
    OpenRom(rom);
    SelectDoor(1);
    const QImage preview = Find<PictureBox>("picDoor")->Image();
    // Colour 0 is transparent over the backdrop, which shows the palette's colour 0 (0x0000 in "RSE Palette
    // 0") as the tile editor and the sheets do.
    const QRgb background = qRgb(0, 0, 0);
    const QRgb white = qRgb(248, 248, 248); // "RSE Palette 0" colour 1 is 0x7FFF

    // Eight 8 × 8 tiles at four times their size make a 256 × 32 image. Each source pixel covers a
    // 4 × 4 block, so byte 0x21's low nibble (colour 1) fills x 0-3 and its high nibble (colour 2)
    // fills x 4-7.
    EXPECT_EQ(preview.size(), QSize(256, 32));
    for (QPoint p : { QPoint(0, 0), QPoint(3, 3) })
        EXPECT_EQ(preview.pixel(p), white);
    EXPECT_EQ(preview.pixel(4, 0), qRgb(27 * 8, 28 * 8, 29 * 8)); // colour 2 is 0x779B
    EXPECT_EQ(preview.pixel(8, 0), background);
    EXPECT_EQ(preview.pixel(0, 4), background);
    // Tile 1 starts at x 32. Its byte 0x10 puts colour 0 first, then colour 1 at x 36-39, and
    // colour 0 again from x 40.
    EXPECT_EQ(preview.pixel(32, 0), background);
    EXPECT_EQ(preview.pixel(36, 0), white);
    EXPECT_EQ(preview.pixel(40, 0), background);
}

TEST_F(QuenbyWindowTest, PaletteNumberListFollowsTheCursorAndSaveWritesIt)
{
    OpenRom(DoorRom("AXVE", 3));
    SelectDoor(2);
    auto* cmbPal = Find<QComboBox>("cmbPal");
    // x 106 falls in tile 3 (x 96-127), so the cursor moves to (96, 0). The list then shows that
    // tile's number: 5, out of door 2's numbers 2 to 9.
    MouseDownOn("picDoor", { 3 * 32 + 10, 20 });
    EXPECT_EQ(Find<QWidget>("shpCursor")->pos(), QPoint(96, 0));
    EXPECT_EQ(cmbPal->currentIndex(), 5);

    cmbPal->setCurrentIndex(14);
    emit cmbPal->activated(14);
    MouseDownOn("picDoor", { 7 * 32, 0 });
    EXPECT_EQ(cmbPal->currentIndex(), 9);
    MouseDownOn("picDoor", { 3 * 32 + 31, 31 });
    EXPECT_EQ(cmbPal->currentIndex(), 14);
    // The chosen 14 is kept while the cursor visits tile 7 and returns at (127, 31), the last
    // pixel of tile 3. The ROM still holds 05 until Save writes 0e.
    EXPECT_EQ(Rom().mid(DoorPaletteNumbers(2), 8), QByteArray::fromHex("0203040506070809"));

    Click("cmdSave");
    EXPECT_EQ(Rom().mid(DoorPaletteNumbers(2), 8), QByteArray::fromHex("0203040e06070809"));
}

TEST_F(QuenbyWindowTest, RightClickOnThePreviewMovesTheCursorThenShowsThePalettesMenu)
{
    OpenRom(DoorRom("AXVE", 1));
    QString shown;
    QPoint cursorWhenShown;
    // The handler stands in for showing the pop-up. It records the menu and the cursor position at
    // that moment, then picks palette 13 as a user would.
    Window().SetPopupMenuHandler([&](QMenu* menu, QPoint) {
        shown = menu->title();
        cursorWhenShown = Find<QWidget>("shpCursor")->pos();
        Action("mnuPal(13)")->trigger();
    });
    MouseDownOn("picDoor", { 2 * 32 + 1, 5 }, Qt::RightButton);
    EXPECT_EQ(shown, "Palettes");
    EXPECT_EQ(cursorWhenShown, QPoint(64, 0));
    EXPECT_TRUE(Action("mnuPal(13)")->isChecked());
    // The choice made in the pop-up redrew the door with "RGB Standard" (colour 1 is 0x334C).
    EXPECT_EQ(Find<PictureBox>("picDoor")->Image().pixel(0, 0), qRgb(12 * 8, 26 * 8, 12 * 8));
    // Choosing reads the door again, which puts the cursor back on tile 0.
    EXPECT_EQ(Find<QWidget>("shpCursor")->pos(), QPoint(0, 0));

    // With a handler that picks nothing, the right-click only moves the cursor to tile 2, whose
    // palette number for door 0 is 2.
    Window().SetPopupMenuHandler([](QMenu*, QPoint) {});
    MouseDownOn("picDoor", { 2 * 32 + 1, 5 }, Qt::RightButton);
    EXPECT_EQ(Find<QWidget>("shpCursor")->pos(), QPoint(64, 0));
    EXPECT_EQ(Find<QComboBox>("cmbPal")->currentIndex(), 2);
}

// LeafGreen revision 1 keeps its table pointer where FireRed revision 1 does,
// 0x14 bytes after revision 0's sites; Edit Door Amount writes exactly there.
TEST_F(QuenbyWindowTest, LeafGreenRevision1ShowsItsVersionAndMovesItsTableAtItsOwnSites)
{
    // Revision 1's five table pointer sites, each given the table pointer below.
    const QList<qint32> sites { 0x5B2AC, 0x5B2E0, 0x5B314, 0x5B354, 0x5B390 };
    RomBuilder rom = DoorRom("BPRE", 3);
    rom.GameCode("BPGE", "POKEMON LEAF", 1);
    for (qint32 site : Game("BPRE").PointerSites)
        rom.Word(site, 0xD0012800); // revision 1's code at revision 0's sites
    for (qint32 site : sites)
        rom.Pointer(site, TableOffset);
    OpenRom(rom);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(Caption("lblName"), QStringLiteral("Pokémon Leaf Green"));
    EXPECT_EQ(Caption("lblVersion"), "Revision 1, English");
    EXPECT_EQ(Caption("lblHeader"), "BPGE");
    ASSERT_EQ(Doors()->count(), 3);

    const QByteArray before = Rom();
    frmRepoint dialog(&Window());
    dialog.show();
    dialog.findChild<QLineEdit*>("txtNewAmount")->setText("4");
    // keyClicks types the new offset into the box key by key, as a user would.
    QTest::keyClicks(dialog.findChild<QLineEdit*>("txtNewOffset"), "98000");
    dialog.findChild<QPushButton*>("cmdOK")->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const QByteArray after = Rom();
    // Revision 0's sites keep their bytes. Each revision 1 site gets pointer 08098000, stored
    // little-endian as 00 80 09 08.
    for (qint32 site : Game("BPRE").PointerSites)
        EXPECT_EQ(after.mid(site, 4), before.mid(site, 4)) << site;
    for (qint32 site : sites)
        EXPECT_EQ(after.mid(site, 4), QByteArray::fromHex("00800908")) << site;
    EXPECT_EQ(Doors()->count(), 4);
}

TEST_F(QuenbyWindowTest, UnsupportedRomAfterASupportedOneIsRefused)
{
    OpenRom(DoorRom("BPRE", 4));
    ASSERT_EQ(Doors()->count(), 4);

    // An unknown code, another unlisted one and a lower-case "bpre" are each refused, so the
    // header code is matched case-sensitively.
    for (const QByteArray code : { "AGBE", "BPXE", "bpre" }) {
        boxes.clear();
        OpenRom(RomBuilder(0x1000).GameCode(code));
        ASSERT_EQ(boxes.size(), 1) << code.constData();
        EXPECT_EQ(boxes[0].Text, "Error - Your ROM is unsupported");
        EXPECT_EQ(boxes[0].Icon, MessageBoxIcon::Exclamation);
        EXPECT_EQ(boxes[0].Title, "Quenby");
        EXPECT_EQ(Doors()->count(), 0);
        EXPECT_EQ(Caption("lblName"), "???");
        EXPECT_EQ(Caption("lblHeader"), "???");
        for (const char* action : { "mnuSave", "mnuExport", "mnuImport", "mnuEditDoorAmount" })
            EXPECT_FALSE(Action(action)->isEnabled()) << action;
        for (const char* button : { "cmdSave", "cmdNext", "cmdPrevious" })
            EXPECT_FALSE(Find<QPushButton>(button)->isEnabled()) << button;
        EXPECT_FALSE(Doors()->isEnabled());
        EXPECT_TRUE(Find<GBATileEditor>("TileEdit")->isHidden());
        EXPECT_TRUE(Window().sFilePath().isEmpty());
    }
    // A palette change has no ROM to redraw from, and nothing was written.
    Trigger("mnuPal(4)");
    // The palette choice adds no message: the count stays at the one from the last refused ROM.
    EXPECT_EQ(boxes.size(), 1);
}

TEST_F(QuenbyWindowTest, CancelledOpenChangesNothingAndAFailedOneLeavesNoRomOpen)
{
    OpenRom(DoorRom("BPEE", 3));
    // Cancel makes the next file dialog come back cancelled, so Open keeps the three doors already
    // loaded.
    Cancel();
    Trigger("mnuOpen");
    EXPECT_EQ(Doors()->count(), 3);
    EXPECT_TRUE(boxes.isEmpty());

    // A missing file and one too large for a ROM: the error, then a window
    // that says everywhere that no ROM is open.
    QFile large(dir.filePath("large.gba"));
    // The file is grown to one byte over RomFile::MaxSize without writing its contents.
    ASSERT_TRUE(large.open(QIODevice::WriteOnly) && large.resize(RomFile::MaxSize + 1));
    large.close();
    for (const char* name : { "missing.gba", "large.gba" }) {
        OpenRom(DoorRom("BPEE", 3));
        boxes.clear();
        // OpenRomFile opens the path directly, without a file dialog.
        Window().OpenRomFile(dir.filePath(name));
        EXPECT_EQ(boxes.size(), 1) << name;
        EXPECT_TRUE(Window().sFilePath().isEmpty()) << name;
        EXPECT_EQ(Window().windowTitle(), "Quenby - Editor Mode Off") << name;
        EXPECT_EQ(Window().StatusText(), QStringLiteral("No ROM is open: %1 could not be opened").arg(name));
        EXPECT_EQ(Doors()->count(), 0) << name;
        EXPECT_EQ(Caption("lblName"), "???") << name;
        EXPECT_EQ(Caption("lblHeader"), "???") << name;
        EXPECT_EQ(Text("txtTileNumber"), "") << name;
        for (const char* action : { "mnuSave", "mnuExport", "mnuImport", "mnuEditDoorAmount", "mnuUndo" })
            EXPECT_FALSE(Action(action)->isEnabled()) << name << " " << action;
        for (const char* button : { "cmdSave", "cmdNext", "cmdPrevious", "cmdPlay" })
            EXPECT_FALSE(Find<QPushButton>(button)->isEnabled()) << name << " " << button;
        EXPECT_EQ(Find<PictureBox>("picDoorView")->Image().pixel(0, 0),
            Find<PictureBox>("picDoorView")->Background().rgb())
            << name;
    }
    // The failed open of a missing file must not create it.
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.gba")));
}

TEST_F(QuenbyWindowTest, TableWithoutDoorsOpensWithAnEmptyList)
{
    OpenRom(DoorRom("AXVE", 2));
    // A table of 0 doors opened after one of 2 must clear the fields and preview left by the
    // earlier ROM.
    OpenRom(DoorRom("AXVE", 0));
    EXPECT_EQ(Text("txtTileNumber"), "");
    EXPECT_EQ(
        Find<PictureBox>("picDoor")->Image().pixel(0, 0), Find<PictureBox>("picDoor")->Background().rgb());
    // The all-zero end entry right at the table: a table of no doors, nothing to report.
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(Doors()->count(), 0);
    EXPECT_EQ(Window().iDoorAmount(), 0);
    const QByteArray before = Rom();
    Click("cmdSave");
    Trigger("mnuExport");
    EXPECT_EQ(Rom(), before);
    // Each OpenRom asked one dialog. Save and Export with no door asked none and changed no byte.
    EXPECT_EQ(dialogs.Requests.size(), 2); // the two Open ROM dialogs only
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(QuenbyWindowTest, LargeRomsAllowSevenOffsetDigits)
{
    RomBuilder rom = DoorRom("BPEE", 1);
    // A byte written at 0x1000000 puts ROM offsets past six hex digits, so both offset boxes must
    // take seven.
    rom.Fill(0x1000000, 1, char(0xFF));
    OpenRom(rom);
    EXPECT_EQ(Find<QLineEdit>("txtGraphics")->maxLength(), 7);
    EXPECT_EQ(Find<QLineEdit>("txtPalette")->maxLength(), 7);
}
