// SPDX-License-Identifier: GPL-2.0-or-later
#include "HistoryFixture.h"

using namespace quenby_test;

class UndoRedo : public HistoryTest { };

TEST_F(UndoRedo, AMixedSequenceUndoneGivesTheOriginalAndRedoneTheFinalBytes)
{
    EditorModeOn();
    OpenRom(DoorRom("BPEE", 10));
    EXPECT_FALSE(Action("mnuUndo")->isEnabled());
    EXPECT_FALSE(Action("mnuRedo")->isEnabled());
    EXPECT_EQ(UndoCaption(), "Undo");

    QList<QByteArray> states { Rom() };
    QStringList names;
    // Runs a command and checks that it changed the file. It records the new bytes and the step's
    // name, and checks that the captions name that step and that nothing is left to redo.
    auto step = [&](const QString& name, const std::function<void()>& command) {
        command();
        ASSERT_NE(Rom(), states.back()) << name.toStdString();
        states << Rom();
        names << name;
        EXPECT_EQ(UndoCaption(), "Undo " + name);
        EXPECT_EQ(RedoCaption(), "Redo");
    };
    step("Save door #03", [&] { SaveDoor(2, "ABCD"); });
    step("Import door #07", [&] { ImportDoor(6, QByteArray(768, char(0x33))); });
    // Moves the table to 0x98000 and grows it to 12 doors, so undoing it has to move the table
    // back.
    step("Edit Door Amount", [&] { EditDoorAmount("12", "98000"); });
    step("Save door #12", [&] { SaveDoor(11, "77"); });
    ASSERT_TRUE(boxes.isEmpty()) << boxes.value(0).Text.toStdString();

    // Undoes newest first; after undo i the file must be the bytes saved before step i, and Redo
    // must name step i.
    for (int i = names.size() - 1; i >= 0; --i) {
        Trigger("mnuUndo");
        EXPECT_EQ(Rom(), states[i]) << "undo of " << names[i].toStdString();
        EXPECT_EQ(RedoCaption(), "Redo " + names[i]);
    }
    EXPECT_EQ(UndoCaption(), "Undo");
    EXPECT_FALSE(Action("mnuUndo")->isEnabled());
    // The window shows the file as it is again: the table back in place, door 3's old values.
    EXPECT_EQ(Window().DoorTable(), TableOffset);
    EXPECT_EQ(Doors()->count(), 10);

    // Redoes oldest first, back to each later state in turn.
    for (int i = 0; i < names.size(); ++i) {
        Trigger("mnuRedo");
        EXPECT_EQ(Rom(), states[i + 1]) << "redo of " << names[i].toStdString();
        EXPECT_EQ(UndoCaption(), "Undo " + names[i]);
    }
    EXPECT_FALSE(Action("mnuRedo")->isEnabled());
    // After every redo the window again shows the moved table of 12 doors.
    EXPECT_EQ(Window().DoorTable(), 0x98000);
    EXPECT_EQ(Doors()->count(), 12);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(UndoRedo, UndoRefreshesTheListThePreviewAndTheBoxes)
{
    EditorModeOn();
    OpenRom(DoorRom("AXVE", 4));
    ImportDoor(1, QByteArray(768, char(0x11)));
    SaveDoor(1, "BEEF");
    EXPECT_EQ(Text("txtTileNumber"), "BEEF");
    Trigger("mnuUndo");
    // The undo keeps door 1 selected and shows its tile number as it was before the save.
    EXPECT_EQ(Doors()->currentRow(), 1);
    EXPECT_EQ(Text("txtTileNumber"), "101");
    // The imported graphics are still in place: every byte is 0x11, so both pixels of byte 0 have
    // colour 1.
    EXPECT_EQ(Find<GBATileEditor>("TileEdit")->Dot(1, 0), 1);
    Trigger("mnuUndo");
    // Door 1's own first tile again: byte 0 is 0x21, colour 1 at the left.
    EXPECT_EQ(Find<GBATileEditor>("TileEdit")->Dot(0, 0), 1);
    EXPECT_EQ(Find<GBATileEditor>("TileEdit")->Dot(1, 0), 2);
}

TEST_F(UndoRedo, ANewCommandEndsTheRedoAndAnotherRomEndsTheHistory)
{
    OpenRom(DoorRom("BPRE", 4));
    SaveDoor(0, "1");
    SaveDoor(1, "2");
    Trigger("mnuUndo");
    EXPECT_EQ(RedoCaption(), "Redo Save door #02");
    // A new command after an undo drops the step that could have been redone.
    SaveDoor(3, "3");
    EXPECT_FALSE(Action("mnuRedo")->isEnabled());
    EXPECT_EQ(UndoCaption(), "Undo Save door #04");

    // Opening a ROM starts a new, empty history, even when the ROM has the same contents.
    OpenRom(DoorRom("BPRE", 4));
    EXPECT_FALSE(Action("mnuUndo")->isEnabled());
    EXPECT_EQ(UndoCaption(), "Undo");
}

TEST_F(UndoRedo, AFileChangedOutsideIsNotUndoneOver)
{
    OpenRom(DoorRom("BPEE", 4));
    SaveDoor(2, "ABCD");
    QByteArray changed = Rom();
    // Changes the first byte of door 2's entry, which the save wrote.
    changed[EntryOffset(2)] = char(0x55); // another program writes over the saved entry
    WriteWholeFile(RomPath(), changed);

    Trigger("mnuUndo");
    // The undo refuses to write: the outside change stays, and the message names the step and says
    // that nothing was changed.
    EXPECT_EQ(Rom(), changed);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].Text.contains("changed outside Quenby")) << boxes[0].Text.toStdString();
    EXPECT_TRUE(boxes[0].Text.contains("Save door #03"));
    EXPECT_TRUE(boxes[0].Text.contains("nothing was changed"));
    // The refused step stays at the top of the undo list.
    EXPECT_EQ(UndoCaption(), "Undo Save door #03");
}

TEST_F(UndoRedo, SavingTheSameBytesAgainIsNoStep)
{
    OpenRom(DoorRom("BPEE", 4));
    SelectDoor(1);
    // Saving a door with no edits writes the same bytes, so no undo step is made.
    Trigger("mnuSave");
    EXPECT_FALSE(Action("mnuUndo")->isEnabled());
}

TEST_F(UndoRedo, KeysAndMenu)
{
    Window();
    EXPECT_EQ(Action("mnuUndo")->shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_TRUE(Action("mnuRedo")->shortcuts().contains(QKeySequence("Ctrl+Y")));
    EXPECT_TRUE(Action("mnuRedo")->shortcuts().contains(QKeySequence("Ctrl+Shift+Z")));
    auto* edit = Window().findChild<QMenu*>("mnuEdit");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->title(), "&Edit");
    EXPECT_EQ(edit->actions().value(0), Action("mnuUndo"));
    EXPECT_EQ(edit->actions().value(1), Action("mnuRedo"));

    OpenRom(DoorRom("BPEE", 4));
    SaveDoor(1, "42");
    // The window is shown and made active so that the key clicks reach its shortcuts.
    Window().show();
    QApplication::setActiveWindow(&Window());
    Doors()->setFocus();
    QTest::keyClick(Doors(), Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Z undoes the save, so door 1's tile number goes back to 101.
    EXPECT_EQ(Text("txtTileNumber"), "101");
    QTest::keyClick(Doors(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Text("txtTileNumber"), "42");
    // Undone again, so that Ctrl+Y has a step to redo.
    Trigger("mnuUndo");
    QTest::keyClick(Doors(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Text("txtTileNumber"), "42");
}
