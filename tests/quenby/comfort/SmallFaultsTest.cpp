/*
 * Checks small faults of the door editor through the HistoryTest fixture: each test opens a built
 * door ROM, drives the window by widget and action names, and compares what it shows or records.
 * The painting test needs the order paint, save, reselect, because the preview changes only on
 * save. The missing-table test clears the recorded boxes before each case so each opening is
 * judged alone. The placement test checks PlaceInside on fixed sizes, then on a newly built window
 * in both modes.
 */
#include "HistoryFixture.h"
#include "ui/FormHelpers.h"
#include "ui/PictureBox.h"

#include <QScreen>

using namespace quenby_test;

class SmallFaults : public HistoryTest { };

TEST_F(SmallFaults, ASavedPaintedTileShowsInThePreviewAtOnce)
{
    EditorModeOn();
    OpenRom(DoorRom("BPRE", 3));
    SelectDoor(1);
    Click("cmdNext"); // frame 1: the preview's second tile
    const QImage before = Find<PictureBox>("picDoor")->Image();
    Click("optColors(15)");
    auto& canvas = *Find<GBATileEditor>("TileEdit");
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column) {
            // The +2 offset lands inside each dot rather than on its edge, so the 8 × 8 loop
            // clicks every dot of the tile once.
            const QPoint at(column * canvas.DotSize() + 2, row * canvas.DotSize() + 2);
            QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, at);
        }
    EXPECT_EQ(Find<PictureBox>("picDoor")->Image(), before); // painting alone is not saved

    // Only saving carries the painted tile into the preview, so the image is read again after it.
    Trigger("mnuSave");
    const QImage saved = Find<PictureBox>("picDoor")->Image();
    EXPECT_NE(saved, before);
    // The strip shows what choosing the door again shows.
    SelectDoor(0);
    // Selecting another door and coming back redraws the preview from scratch, so an equal image
    // shows the save stuck.
    SelectDoor(1);
    EXPECT_EQ(Find<PictureBox>("picDoor")->Image(), saved);
    // The painted tile (32..63 across) is one colour; the tile beside it was left alone.
    EXPECT_EQ(saved.pixel(33, 1), saved.pixel(62, 30));
    // Pixel (1, 1) lies in the first tile, 0..31 across, which painting must leave as it was.
    EXPECT_EQ(saved.pixel(1, 1), before.pixel(1, 1));
}

// One way the first pointer site can fail, with the words the resulting message must contain.
struct MissingTableCase {
    const char* name;
    qint32 pointer; // the word at the game's first pointer site
    const char* says;
};

TEST_F(SmallFaults, ASupportedRomWithoutADoorTableSaysSo)
{
    const MissingTableCase cases[] = {
        { "no entry there", 0x08090000, "pointer at 0x5B298 leads to 0x90000, where no door entry begins" },
        { "beyond the file", 0x09000000,
            "pointer at 0x5B298 holds 0x09000000, which leads outside the file" },
        { "not a pointer", 0, "pointer at 0x5B298 holds 0x00000000, which leads outside the file" },
    };
    for (const MissingTableCase& c : cases) {
        // Cleared on each pass because the ASSERT_EQ below expects exactly the one box this
        // opening shows.
        boxes.clear();
        RomBuilder rom = DoorRom("BPRE", 0);
        // Only the word at 0x5B298, the site every expected message names, differs from the ROM
        // DoorRom built.
        rom.Word(0x5B298, quint32(c.pointer));
        OpenRom(rom);
        ASSERT_EQ(boxes.size(), 1) << c.name;
        EXPECT_EQ(boxes[0].Icon, MessageBoxIcon::Exclamation);
        EXPECT_TRUE(boxes[0].Text.startsWith("No door table could be read in this ROM")) << c.name;
        EXPECT_TRUE(boxes[0].Text.contains(c.says)) << c.name << ": " << boxes[0].Text.toStdString();
        EXPECT_EQ(Window().StatusText(), "rom.gba opened: Pokémon Fire Red, no door table found");
        // The ROM stays open, so that "Edit Door Amount" can make a table.
        EXPECT_TRUE(Action("mnuEditDoorAmount")->isEnabled()) << c.name;
    }
    // The same ROM with one door and its pointer left as built opens with no box, so the cases
    // above fail only through the changed word.
    boxes.clear();
    OpenRom(DoorRom("BPRE", 1));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(SmallFaults, AnUnsupportedFileLeavesNoEntryBoxOpenForEditing)
{
    EditorModeOn();
    OpenRom(DoorRom("AXVE", 3));
    SelectDoor(2);
    // A 0x1000-byte file with game code ZZZZ is refused with one box while door 2 of the earlier
    // ROM is still selected.
    OpenRom(RomBuilder(0x1000).GameCode("ZZZZ"));
    ASSERT_EQ(boxes.size(), 1);
    // Door 2 was selected before, so these boxes would still hold its values if the refusal did
    // not empty and disable them.
    for (const char* name : { "txtTileNumber", "txtDoorType", "txtGraphics", "txtPalette", "txtFrame" }) {
        EXPECT_FALSE(Find<QLineEdit>(name)->isEnabled()) << name;
        EXPECT_EQ(Text(name), "") << name;
    }
    EXPECT_FALSE(Find<QComboBox>("cmbPal")->isEnabled());
    EXPECT_EQ(Find<QComboBox>("cmbPal")->currentIndex(), -1);
    EXPECT_FALSE(Find<QPushButton>("optColors(3)")->isEnabled());
    EXPECT_FALSE(Action("mnuUndo")->isEnabled());
    // The title still shows editor mode, which survives the refused file.
    EXPECT_EQ(Window().windowTitle(), "Quenby - Editor Mode On");
    // A supported ROM afterwards enables them again.
    OpenRom(DoorRom("AXVE", 3));
    EXPECT_TRUE(Find<QLineEdit>("txtTileNumber")->isEnabled());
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
    // Each expected point centres the window where it fits and clamps it to the area's top-left
    // where it does not: "fits" gives ((1920 − 470) / 2, (1040 − 290) / 2) = (725, 375); the task
    // bar case gives y = 40 + (560 − 290) / 2 = 175; the 748-wide window in a 640-wide area has x
    // clamped to 0 while y = 24 + (336 − 330) / 2 = 27.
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
        // Dropping the window makes the next Window() call build a new one, placed in the mode
        // just set.
        window.reset();
        // Run at QT_SCALE_FACTOR=2 as well (see CMakeLists.txt), where the
        // offscreen screen is narrower than the window.
        const QRect available = Window().screen()->availableGeometry();
        const QRect frame = Window().frameGeometry();
        const char* mode = editorMode ? "editor mode" : "normal mode";
        EXPECT_TRUE(available.contains(frame.topLeft())) << mode;
        // A frame larger than the area cannot lie inside it, so then only its top-left corner is
        // checked.
        if (frame.width() <= available.width() && frame.height() <= available.height()) {
            EXPECT_TRUE(available.contains(frame)) << mode;
        }
    }
}
