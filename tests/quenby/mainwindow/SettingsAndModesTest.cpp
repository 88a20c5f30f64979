// SPDX-License-Identifier: GPL-2.0-or-later
#include "QuenbyWindowFixture.h"
#include "tileeditor/GBATileEditor.h"
#include "ui/PictureBox.h"

#include <QSettings>

using namespace quenby_test;

namespace {
QString Setting(const QString& path, const char* key)
{
    return QSettings(path, QSettings::IniFormat).value(QStringLiteral("Settings/") + key).toString();
}
} // namespace

TEST_F(QuenbyWindowTest, FirstStartWritesTheDefaultsAndStartsNarrow)
{
    // The fixture's settings file must not exist yet, so the window below meets a first start and
    // has to create it.
    ASSERT_FALSE(QFile::exists(SettingsPath()));
    // With backups set, the first start is expected to store AutoBackup as "1" and check
    // mnuAutoBackup.
    backups = true;
    // The defaults are read back from disk only after the window is built, so they must be written
    // during construction and not on quit.
    frmMain& window = Window();
    // A stored Palette of 0 still leaves mnuPal(1) checked below, as an unusable 99 does in the
    // fallback test.
    for (const char* key : { "Palette", "EditorMode", "Gridlines" })
        EXPECT_EQ(Setting(SettingsPath(), key), "0") << key;
    EXPECT_EQ(Setting(SettingsPath(), "AutoBackup"), "1");
    EXPECT_TRUE(Action("mnuAutoBackup")->isChecked());
    EXPECT_TRUE(Action("mnuPal(1)")->isChecked());
    // Menu entries count from 1 while the palette names count from 0: mnuPal(1) is "RSE Palette
    // 0".
    EXPECT_EQ(Action("mnuPal(1)")->text(), "RSE Palette 0");
    EXPECT_EQ(Action("mnuPal(13)")->text(), "RGB Standard");
    EXPECT_FALSE(Action("mnuEditorMode")->isChecked());
    EXPECT_FALSE(Action("mnuGridlines")->isChecked());
    // With no ROM open the title carries no file name; the later tests see " - rom.gba" appended
    // once one is loaded.
    EXPECT_EQ(window.windowTitle(), "Quenby - Editor Mode Off");
    EXPECT_EQ(window.width(), frmMain::NormalWidth);
    // The editor groups start beyond the narrow window's edge.
    EXPECT_GE(Find<QWidget>("fraCanvas")->x(), window.width());

    // No ROM: only these act.
    for (const char* on :
        { "mnuOpen", "mnuQuit", "mnuEditorMode", "mnuGridlines", "mnuAutoBackup", "mnuReadme", "mnuAbout" })
        EXPECT_TRUE(Action(on)->isEnabled()) << on;
    // Each of these needs an open ROM or an edit history, so all start disabled.
    for (const char* off : { "mnuSave", "mnuExport", "mnuImport", "mnuEditDoorAmount", "mnuUndo", "mnuRedo" })
        EXPECT_FALSE(Action(off)->isEnabled()) << off;
    EXPECT_EQ(Action("mnuOpen")->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(Action("mnuSave")->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(Action("mnuQuit")->shortcut(), QKeySequence("Ctrl+Q"));
    EXPECT_EQ(Action("mnuExport")->shortcut(), QKeySequence("Ctrl+E"));
    EXPECT_EQ(Action("mnuImport")->shortcut(), QKeySequence("Ctrl+I"));
    EXPECT_EQ(Action("mnuAbout")->shortcut(), QKeySequence("Ctrl+A"));
    EXPECT_FALSE(Doors()->isEnabled());
    EXPECT_TRUE(Find<GBATileEditor>("TileEdit")->isHidden());
    EXPECT_EQ(Caption("lblName"), "???");
}

TEST_F(QuenbyWindowTest, StoredSettingsAreAppliedAtLoad)
{
    // The file is written before Window() so that loading reads these values instead of the
    // defaults.
    WriteWholeFile(SettingsPath(), "[Settings]\nPalette=7\nEditorMode=1\nGridlines=1\n");
    frmMain& window = Window();
    EXPECT_TRUE(Action("mnuPal(7)")->isChecked());
    EXPECT_FALSE(Action("mnuPal(1)")->isChecked());
    EXPECT_TRUE(Action("mnuEditorMode")->isChecked());
    EXPECT_EQ(window.windowTitle(), "Quenby - Editor Mode On");
    // Editor mode is applied at load as well: the window opens at the wide size without any menu
    // click.
    EXPECT_EQ(window.width(), frmMain::EditorModeWidth);
    EXPECT_TRUE(Find<GBATileEditor>("TileEdit")->ShowGrid());
}

TEST_F(QuenbyWindowTest, UnusableSettingsFallBackToTheFirstPalette)
{
    // Palette 99 and a non-numeric EditorMode are both unusable; the window falls back to the
    // first palette with editor mode off.
    WriteWholeFile(SettingsPath(), "[Settings]\nPalette=99\nEditorMode=yes\n");
    Window();
    EXPECT_TRUE(Action("mnuPal(1)")->isChecked());
    EXPECT_FALSE(Action("mnuEditorMode")->isChecked());
}

TEST_F(QuenbyWindowTest, ChangesAreWrittenAtOnceAndReadTheDoorAgain)
{
    // The snapshot taken below lets the last check prove that palette, grid and mode changes never
    // write to the ROM.
    frmMain& window = OpenRom(DoorRom("AXVE", 3));
    SelectDoor(1);
    const QByteArray before = Rom();

    // The typed "BEEF" is never saved; changing the palette reads the door again, so the box
    // returns to the stored "101".
    Find<QLineEdit>("txtTileNumber")->setText("BEEF");
    Trigger("mnuPal(13)");
    EXPECT_EQ(Setting(SettingsPath(), "Palette"), "13");
    EXPECT_TRUE(Action("mnuPal(13)")->isChecked());
    EXPECT_FALSE(Action("mnuPal(1)")->isChecked());
    EXPECT_EQ(Text("txtTileNumber"), "101");
    // The picture is redrawn in the new palette: each 5-bit GBA channel is scaled by 8, so 12, 26,
    // 12 becomes 96, 208, 96.
    EXPECT_EQ(Find<PictureBox>("picDoor")->Image().pixel(0, 0), qRgb(12 * 8, 26 * 8, 12 * 8));

    // As with the tile number, the unsaved "77" is dropped when editor mode rereads the door.
    Find<QLineEdit>("txtDoorType")->setText("77");
    Trigger("mnuEditorMode");
    EXPECT_EQ(Setting(SettingsPath(), "EditorMode"), "1");
    EXPECT_EQ(window.windowTitle(), "Quenby - Editor Mode On - rom.gba");
    EXPECT_EQ(window.width(), frmMain::EditorModeWidth);
    EXPECT_EQ(Text("txtDoorType"), "1");
    EXPECT_EQ(Text("txtFrame"), "0");
    auto& canvas = *Find<GBATileEditor>("TileEdit");
    // 0x334C splits into red 0x0C = 12, green 26 and blue 12; times 8 each that gives 0x60D060.
    EXPECT_EQ(canvas.Colors(1), 0x60D060u); // "RGB Standard" colour 1, 0x334C, as the screen colour
    EXPECT_EQ(canvas.ROMAddress(), DoorGraphics(1));

    Trigger("mnuGridlines");
    EXPECT_EQ(Setting(SettingsPath(), "Gridlines"), "1");
    EXPECT_TRUE(canvas.ShowGrid());
    // Pixel (12, 5) is white only while the grid is on, as the check after the second toggle
    // shows.
    EXPECT_EQ(canvas.grab().toImage().pixel(12, 5), qRgb(255, 255, 255));
    Trigger("mnuGridlines");
    EXPECT_EQ(Setting(SettingsPath(), "Gridlines"), "0");
    EXPECT_NE(canvas.grab().toImage().pixel(12, 5), qRgb(255, 255, 255));

    // Turning editor mode off narrows the window again and still leaves the ROM bytes as they
    // were.
    Trigger("mnuEditorMode");
    EXPECT_EQ(Setting(SettingsPath(), "EditorMode"), "0");
    EXPECT_EQ(window.windowTitle(), "Quenby - Editor Mode Off - rom.gba");
    EXPECT_EQ(window.width(), frmMain::NormalWidth);
    EXPECT_EQ(Rom(), before);
}

TEST_F(QuenbyWindowTest, ExportWritesTheDoorsAnimationBlock)
{
    OpenRom(DoorRom("BPRE", 4));
    SelectDoor(2);
    const QString target = dir.filePath("out.bin");
    // The target is prefilled with 1000 bytes of 0x5A, so the export has to truncate the file
    // rather than write over its start.
    WriteWholeFile(target, QByteArray(1000, char(0x5A)));
    Answer(target);
    Trigger("mnuExport");

    // The export's dialog request is the last of the two recorded.
    ASSERT_EQ(dialogs.Requests.size(), 2);
    const FileDialogRequest& asked = dialogs.Requests.last();
    EXPECT_EQ(asked.DialogKind, FileDialogRequest::Save);
    EXPECT_EQ(asked.Title, "Save As");
    // The suggested name counts doors from 1, so row 2 of the list becomes "Door 3".
    EXPECT_EQ(asked.FileName, "Door 3");
    EXPECT_EQ(asked.Filter, "Binary Files (*.bin)|*.bin|Indexed PNG, 16 colours (*.png)|*.png");
    EXPECT_EQ(asked.Flags, 6146);
    // FireRed's door 3 is 1 × 1 (size byte 0): its 384 bytes, replacing the longer file
    // whole, so no stale bytes after them make it look like a 768-byte file.
    EXPECT_EQ(ReadWholeFile(target), Rom().mid(DoorGraphics(2), 384));

    // A path that does not exist yet shows that export creates the file.
    const QString fresh = dir.filePath("fresh.bin");
    Answer(fresh);
    Trigger("mnuExport");
    EXPECT_EQ(ReadWholeFile(fresh), Rom().mid(DoorGraphics(2), 384));
    // A cancelled export is silent: no message box is shown.
    Cancel();
    Trigger("mnuExport");
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(QuenbyWindowTest, ImportWritesTheFileThenRedraws)
{
    // Editor mode is stored as on so that TileEdit is visible and its dots can be checked after
    // the import.
    WriteWholeFile(SettingsPath(), "[Settings]\nEditorMode=1\n");
    OpenRom(DoorRom("BPEE", 3));
    SelectDoor(1);
    const QByteArray before = Rom();
    QByteArray file(768, char(0x11));
    // The last byte differs from the rest, so a block that was cut short by one byte would fail
    // the comparison below.
    file[767] = char(0x5A);
    WriteWholeFile(dir.filePath("in.bin"), file);
    Answer(dir.filePath("in.bin"));
    Trigger("mnuImport");

    const FileDialogRequest& asked = dialogs.Requests.last();
    EXPECT_EQ(asked.DialogKind, FileDialogRequest::Open);
    EXPECT_EQ(asked.Title, "Open");
    EXPECT_EQ(asked.Filter, "Binary Files (*.bin)|*.bin|Indexed PNG, 16 colours (*.png)|*.png");
    EXPECT_EQ(asked.Flags, 6148);

    QByteArray expected = before;
    // The whole 768-byte file replaces the door's block at its graphics address and changes
    // nothing else in the ROM.
    expected.replace(DoorGraphics(1), 768, file);
    EXPECT_EQ(Rom(), expected);
    EXPECT_TRUE(boxes.isEmpty());
    // Colour 1 everywhere in the first tiles; the canvas shows frame 0 of the new block.
    EXPECT_EQ(Find<PictureBox>("picDoor")->Image().pixel(4, 4), qRgb(248, 248, 248));
    EXPECT_EQ(Find<GBATileEditor>("TileEdit")->Dot(5, 5), 1);

    // Cancelling the file dialog leaves the ROM exactly as the import left it.
    Cancel();
    Trigger("mnuImport");
    EXPECT_EQ(Rom(), expected);
}

TEST_F(QuenbyWindowTest, ImportRefusesAFileThatIsNot768Bytes)
{
    OpenRom(DoorRom("BPEE", 3));
    SelectDoor(1);
    const QByteArray before = Rom();
    // Sizes on both sides of 768, together with empty and doubled files, are each refused with one
    // message that names the size and 768.
    for (int size : { 100, 0, 767, 769, 1536 }) {
        // The boxes are cleared on each pass, so every size must raise exactly one message of its
        // own.
        boxes.clear();
        WriteWholeFile(dir.filePath("in.bin"), QByteArray(size, char(0x11)));
        Answer(dir.filePath("in.bin"));
        Trigger("mnuImport");
        ASSERT_EQ(boxes.size(), 1) << size;
        EXPECT_TRUE(boxes[0].Text.contains(QStringLiteral("holds %1 bytes").arg(size)))
            << boxes[0].Text.toStdString();
        EXPECT_TRUE(boxes[0].Text.contains("768")) << size;
        EXPECT_TRUE(boxes[0].Text.contains("Nothing was imported")) << size;
        EXPECT_EQ(Rom(), before) << size;
    }
    // None of the refusals recorded an edit, so undo stays disabled.
    EXPECT_FALSE(Action("mnuUndo")->isEnabled());
}

TEST_F(QuenbyWindowTest, ImportThatWouldPassTheEndOfTheRomWritesNothing)
{
    RomBuilder rom = DoorRom("AXVE", 2);
    // The word 4 bytes into door 1's entry is aimed 100 bytes before the ROM's end, so a 768-byte
    // import would run past the end.
    rom.Pointer(EntryOffset(1) + 4, RomSize - 100);
    OpenRom(rom);
    SelectDoor(1);
    const QByteArray before = Rom();
    WriteWholeFile(dir.filePath("in.bin"), QByteArray(768, char(0x22)));
    Answer(dir.filePath("in.bin"));
    Trigger("mnuImport");
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_EQ(Rom(), before);
}
