// SPDX-License-Identifier: GPL-2.0-or-later
#include "HistoryFixture.h"
#include "ui/FormHelpers.h"
#include "ui/PictureBox.h"

#include <QScreen>
#include <functional>

using namespace quenby_test;

// Fixture for the small-fault tests; it adds nothing to HistoryTest, so every test below uses that
// fixture's helpers such as boxes, OpenRom and SelectDoor.
class SmallFaults : public HistoryTest { };

TEST_F(SmallFaults, ASavedPaintedTileShowsInThePreviewAtOnce)
{
    EditorModeOn();
    OpenRom(DoorRom("BPRE", 3));
    SelectDoor(1);
    // One step forward from the door's first tile, so the painting below lands on the preview's
    // second tile and the first tile stays as a reference.
    Click("cmdNext"); // frame 1: the preview's second tile
    const QImage before = Find<PictureBox>("picDoor")->Image();
    Click("optColors(15)");
    auto& canvas = *Find<GBATileEditor>("TileEdit");
    // Clicks every dot of the 8 × 8 tile once with colour 15, so the whole tile becomes one
    // colour.
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column) {
            // The 2-pixel offset puts each click inside its dot rather than on the border it
            // shares with the next one; for example, with a dot size of 10 the dot at row 1,
            // column 3 is clicked at (32, 12).
            const QPoint at(column * canvas.DotSize() + 2, row * canvas.DotSize() + 2);
            QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, at);
        }
    EXPECT_EQ(Find<PictureBox>("picDoor")->Image(), before); // painting alone is not saved

    Trigger("mnuSave");
    const QImage saved = Find<PictureBox>("picDoor")->Image();
    // Only Save updates the preview strip, so the image must differ from the one taken before
    // painting.
    EXPECT_NE(saved, before);
    // The strip shows what choosing the door again shows.
    SelectDoor(0);
    // Choosing another door and coming back rebuilds the strip from the ROM, so a match shows that
    // the saved bytes, and not some cached picture, are what the preview shows.
    SelectDoor(1);
    EXPECT_EQ(Find<PictureBox>("picDoor")->Image(), saved);
    // The painted tile (32..63 across) is one colour; the tile beside it was left alone.
    EXPECT_EQ(saved.pixel(33, 1), saved.pixel(62, 30));
    // (1, 1) lies in the first tile, 0..31 across, which was not painted.
    EXPECT_EQ(saved.pixel(1, 1), before.pixel(1, 1));
}

// One way of breaking the door-table pointer. change edits the built ROM before it is opened, says
// is the text the warning must contain, and doorsListed is how many doors the list must still
// show.
struct ReadOnlyTableCase {
    const char* name;
    std::function<void(RomBuilder&)> change;
    const char* says;
    int doorsListed;
};

// Pointer sites that do not check out: the ROM opens, says why, lists what it
// can read and refuses every write that depends on the table.
TEST_F(SmallFaults, ASupportedRomWhoseTableIsNotConfirmedOpensReadOnly)
{
    // The first three cases leave no readable door, so the list is empty. The last one breaks only
    // the second door's graphics pointer, so two doors are still listed.
    const ReadOnlyTableCase cases[] = {
        { "no door there", [](RomBuilder& rom) { rom.Fill(TableOffset, 12, char(0xFF)); },
            "pointer at 0x5B298 holds 0x08090000, which leads to no door table (no door entry and no end "
            "entry begin there)",
            0 },
        { "beyond the file", [](RomBuilder& rom) { rom.Word(0x5B298, 0x09000000); },
            "the word at 0x5B2CC, where this version keeps the door table pointer, holds 0x08090000, but the "
            "one at 0x5B298 holds 0x09000000",
            0 },
        { "not a pointer", [](RomBuilder& rom) { rom.Word(0x5B298, 0); }, "0x5B298 holds 0x00000000", 0 },
        { "a door points outside", [](RomBuilder& rom) { rom.Word(EntryOffset(1) + 4, 0x08F00000); },
            "door #02 there points outside the ROM file", 2 },
    };
    for (const ReadOnlyTableCase& c : cases) {
        // Cleared for each case so that the size check below counts only the message from this
        // open.
        boxes.clear();
        RomBuilder rom = DoorRom("BPRE", 2);
        c.change(rom);
        OpenRom(rom);
        // A table that is not confirmed must give exactly one warning when the ROM opens, not a
        // failed open.
        ASSERT_EQ(boxes.size(), 1) << c.name;
        EXPECT_EQ(boxes[0].Icon, MessageBoxIcon::Exclamation);
        EXPECT_TRUE(boxes[0].Text.startsWith("This ROM's door table is read-only: Pokémon Fire Red (BPRE), "
                                             "revision 0, English: "))
            << c.name << ": " << boxes[0].Text.toStdString();
        EXPECT_TRUE(boxes[0].Text.contains(c.says)) << c.name << ": " << boxes[0].Text.toStdString();
        EXPECT_EQ(Window().StatusText(), "rom.gba opened: Pokémon Fire Red, door table read-only");
        EXPECT_EQ(Doors()->count(), c.doorsListed) << c.name;

        const QByteArray before = Rom();
        // Each of these commands writes to the table or to a door's data. Each must refuse with
        // the same reason as the open and must end by saying that nothing was written.
        for (const char* command : { "mnuEditDoorAmount", "mnuSave", "mnuImport" }) {
            boxes.clear();
            if (c.doorsListed > 0)
                SelectDoor(0);
            Trigger(command);
            // With no door listed, Save and Import have no door to act on and show nothing, so
            // only Edit Door Amount is checked for the refusal.
            if (c.doorsListed == 0 && command != std::string("mnuEditDoorAmount"))
                continue; // no door to save or import into
            ASSERT_EQ(boxes.size(), 1) << c.name << " " << command;
            EXPECT_TRUE(boxes[0].Text.contains(c.says)) << boxes[0].Text.toStdString();
            EXPECT_TRUE(boxes[0].Text.endsWith("Nothing was written.")) << boxes[0].Text.toStdString();
        }
        // The image must be byte-identical after all three refused commands.
        EXPECT_EQ(Rom(), before) << c.name;
    }
    boxes.clear();
    // A ROM with an intact table opens without any message box, which shows that the warnings
    // above came from the broken pointers.
    OpenRom(DoorRom("BPRE", 1));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(SmallFaults, AnUnsupportedFileLeavesNoEntryBoxOpenForEditing)
{
    EditorModeOn();
    OpenRom(DoorRom("AXVE", 3));
    SelectDoor(2);
    // A 0x1000-byte image with an unknown game code, opened over a supported ROM that had a door
    // selected.
    OpenRom(RomBuilder(0x1000).GameCode("ZZZZ"));
    ASSERT_EQ(boxes.size(), 1);
    // None of the door's entry boxes may keep the previous ROM's values or stay editable.
    for (const char* name : { "txtTileNumber", "txtDoorType", "txtGraphics", "txtPalette", "txtFrame" }) {
        EXPECT_FALSE(Find<QLineEdit>(name)->isEnabled()) << name;
        EXPECT_EQ(Text(name), "") << name;
    }
    EXPECT_FALSE(Find<QComboBox>("cmbPal")->isEnabled());
    // An index of -1 means no palette is chosen, so no stale palette from the previous ROM is
    // shown.
    EXPECT_EQ(Find<QComboBox>("cmbPal")->currentIndex(), -1);
    EXPECT_FALSE(Find<QPushButton>("optColors(3)")->isEnabled());
    EXPECT_FALSE(Action("mnuUndo")->isEnabled());
    // The title keeps the mode but names no file, because the failed open leaves no ROM loaded.
    EXPECT_EQ(Window().windowTitle(), "Quenby - Editor Mode On");
    // A supported ROM afterwards enables them again.
    OpenRom(DoorRom("AXVE", 3));
    EXPECT_TRUE(Find<QLineEdit>("txtTileNumber")->isEnabled());
    // Reopening the supported ROM reloads the first door's values and enables the boxes again.
    EXPECT_EQ(Text("txtTileNumber"), "100");
}

TEST_F(SmallFaults, TheWindowStartsInsideTheScreensAvailableArea)
{
    struct PlaceCase {
        const char* name;
        QSize window;
        QRect available;
        QPoint expected;
    };
    // The expected points centre the window in the available area. For "fits", x = (1920 − 470) /
    // 2 = 725 and y = (1040 − 290) / 2 = 375. For "task bar at the top", y = 40 + (560 − 290) / 2
    // = 175. A side that is too large is pinned to the area's edge: 748 > 640 gives x = 0, and y =
    // 24 + (336 − 330) / 2 = 27.
    const PlaceCase cases[] = {
        { "fits", { 470, 290 }, { 0, 0, 1920, 1040 }, { 725, 375 } },
        { "second screen left of the first", { 694, 290 }, { -1280, 0, 1280, 984 }, { -987, 347 } },
        { "task bar at the top", { 694, 290 }, { 0, 40, 800, 560 }, { 53, 175 } },
        // 1280 × 720 at 2×: 640 × 336 available, narrower than the editor-mode window.
        { "wider than a 2x screen", { 748, 330 }, { 0, 24, 640, 336 }, { 0, 27 } },
        { "taller as well", { 748, 400 }, { 10, 24, 640, 336 }, { 10, 24 } },
    };
    for (const PlaceCase& c : cases)
        EXPECT_EQ(PlaceInside(c.window, c.available), c.expected) << c.name;

    for (bool editorMode : { false, true }) {
        if (editorMode)
            EditorModeOn();
        // Resetting drops the window so that the next Window() call builds it afresh and places it
        // in the current mode's size.
        window.reset();
        // Run at QT_SCALE_FACTOR=2 as well (see CMakeLists.txt), where the
        // offscreen screen is narrower than the window.
        const QRect available = Window().screen()->availableGeometry();
        const QRect frame = Window().frameGeometry();
        const char* mode = editorMode ? "editor mode" : "normal mode";
        // The top-left corner must always be on screen, so the title bar can still be reached even
        // when the window is larger than the area.
        EXPECT_TRUE(available.contains(frame.topLeft())) << mode;
        // Full containment is only demanded when the frame fits in both directions; otherwise
        // centring cannot keep it all inside.
        if (frame.width() <= available.width() && frame.height() <= available.height()) {
            EXPECT_TRUE(available.contains(frame)) << mode;
        }
    }
}
