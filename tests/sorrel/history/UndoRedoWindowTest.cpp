// SPDX-License-Identifier: GPL-2.0-or-later
// Edit > Undo and Redo: one history of edits and writing commands, with the
// ROM file and the editor following every step back and forth.
#include "HistoryWindowFixture.h"

#include <QMenuBar>
#include <functional>

namespace {

using UndoRedo = HistoryWindow;

// The test runs eight commands and records the ROM bytes and the editor text before and after each
// one. It then undoes all of them and redoes all of them, and checks every state it passes through
// against those records.
TEST_F(UndoRedo, AMixedSequenceUndoneGivesTheOriginalAndRedoneTheFinalBytesAndEditor)
{
    const QString image = programDir.Dir() + QStringLiteral("step1.png");
    Load(Game::ThreeAnimations);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The checks below need an empty history at this point: Undo reads plain "Undo", and neither
    // action is enabled.
    Forget();
    EXPECT_EQ(UndoText(), QStringLiteral("Undo"));
    EXPECT_FALSE(Action("Act_Undo")->isEnabled());
    EXPECT_FALSE(Action("Act_Redo")->isEnabled());

    // Each step's prepare runs before the "before" snapshot. Its selection, edit mode or export is
    // therefore part of the state that undoing the step must give back, and undoing goes no
    // further back than that.
    const struct {
        const char* name;
        std::function<void()> prepare; // not a step of its own
        std::function<void()> command;
    } steps[] = {
        { "Apply", [&] { Select(1); }, [&] { ApplySlot(3); } },
        { "Paint", [&] { Control<QCheckBox>("Chk_Edit")->setChecked(true); }, [&] { PaintStroke(); } },
        { "Save Tile", [] {}, [&] { Click("Cmd_SaveTile"); } },
        { "Save Animations", [] {}, [&] { Click("Cmd_SaveAnimations"); } },
        { "Add", [] {}, [&] { Click("Cmd_Add"); } },
        { "Save Animations", [&] { asker.Answers << FreeStart; },
            [&] { Click("Cmd_SaveAnimations"); } },
        { "Remove", [&] { Select(0); }, [&] { Click("Cmd_Remove"); } },
        // Step 1's picture, exported, comes back as step 0's.
        { "Load Image",
            [&] {
                Control<QScrollBar>("SBar_AnimStep")->setValue(1);
                // This answer is used up by Cmd_SaveImage inside prepare. The second answer,
                // queued below, is left for Cmd_LoadImage in the command.
                chooser.FilterAnswers << TFileChoice { image, 3 };
                Click("Cmd_SaveImage");
                Control<QScrollBar>("SBar_AnimStep")->setValue(0);
                chooser.FilterAnswers << TFileChoice { image, 3 };
            },
            [&] { Click("Cmd_LoadImage"); } },
    };
    // Index i of each list holds the state around step i. Undoing step i is checked against
    // bytesBefore[i], and redoing it against bytesAfter[i].
    QList<QByteArray> bytesBefore, bytesAfter;
    QList<std::string> editorBefore, editorAfter;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.prepare();
        bytesBefore << Bytes();
        editorBefore << Editor();
        s.command();
        // The test stops at the first error box, because every later recorded state would then be
        // off.
        ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
        bytesAfter << Bytes();
        editorAfter << Editor();
        // Each command must change the editor visibly; if one did not, undoing it could pass these
        // checks without anything being undone.
        EXPECT_NE(editorAfter.last(), editorBefore.last());
        // The undo text names the newest command, for example "Undo Save Tile" after the third
        // step.
        EXPECT_EQ(UndoText(), QStringLiteral("Undo ") + QLatin1String(s.name));
        // A new command leaves nothing to redo.
        EXPECT_FALSE(Action("Act_Redo")->isEnabled());
    }
    // The final bytes must differ from the first ones, or the byte comparisons below could not
    // tell any step apart.
    ASSERT_TRUE(bytesAfter.last() != bytesBefore.first());
    const QStringList infos = messages.Infos();

    // Back to the start, by menu and by keyboard in turn.
    for (int i = int(std::size(steps)) - 1; i >= 0; --i) {
        SCOPED_TRACE(QStringLiteral("undo %1").arg(QLatin1String(steps[i].name)).toStdString());
        // Odd indices use the menu action and even ones use Ctrl+Z. With eight steps, i runs from
        // 7 down to 0, so each way is used four times.
        if (i % 2)
            Action("Act_Undo")->trigger();
        else
            QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
        // Undoing step i gives back the state taken right after its prepare.
        EXPECT_TRUE(Bytes() == bytesBefore[i]);
        EXPECT_EQ(Editor(), editorBefore[i]);
        // Redo now names the step that was just undone.
        EXPECT_EQ(RedoText(), QStringLiteral("Redo ") + QLatin1String(steps[i].name));
    }
    // With every step undone, nothing is left to undo.
    EXPECT_FALSE(Action("Act_Undo")->isEnabled());
    EXPECT_EQ(UndoText(), QStringLiteral("Undo"));

    // And forward again, with both keys for Redo.
    for (int i = 0; i < int(std::size(steps)); ++i) {
        SCOPED_TRACE(QStringLiteral("redo %1").arg(QLatin1String(steps[i].name)).toStdString());
        // Odd indices use Ctrl+Y and even ones use Ctrl+Shift+Z, the two Redo shortcuts that the
        // menu test checks.
        if (i % 2)
            QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);
        else
            QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(Bytes() == bytesAfter[i]);
        EXPECT_EQ(Editor(), editorAfter[i]);
        // After each redo, Undo again names the step just redone.
        EXPECT_EQ(UndoText(), QStringLiteral("Undo ") + QLatin1String(steps[i].name));
    }
    EXPECT_FALSE(Action("Act_Redo")->isEnabled());
    EXPECT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    EXPECT_EQ(messages.Infos(), infos) << "undo and redo neither ask nor report";
    // Only the second Save Animations step queues an answer. A count of one leaves room for a
    // single question across all the steps, undos and redos.
    EXPECT_TRUE(asker.Asked.size() == 1) << "one place for the added animation's data and the table";
}

// The title's modified mark follows what is not saved, through saves and undo.
TEST_F(UndoRedo, TheModifiedMarkShowsUnsavedEdits)
{
    Load(Game::ThreeAnimations);
    EXPECT_FALSE(window->isWindowModified());
    ApplySlot(2);
    EXPECT_TRUE(window->isWindowModified());
    // The trailing "*" is the modified mark in the window title.
    EXPECT_EQ(
        window->windowHandle()->title(), QStringLiteral("Sorrel (Beta 14.02.2010, ver 0.8.2) - game.gba*"));
    Click("Cmd_SaveAnimations");
    EXPECT_FALSE(window->isWindowModified());
    // Undoing the save makes the shown state differ from the file again.
    Action("Act_Undo")->trigger();
    EXPECT_TRUE(window->isWindowModified()) << "the edit is unsaved again";
    // With Apply undone as well, the state matches the one that was loaded, so the mark clears
    // even though a save was undone on the way.
    Action("Act_Undo")->trigger();
    EXPECT_FALSE(window->isWindowModified());
}

// Undoing Insert Routine puts the game's own routine back: Insert Routine is
// the next step again. Later steps on the installed routine go first.
TEST_F(UndoRedo, InsertRoutineIsUndoneWithItsButtons)
{
    Open(OwnRoutine);
    asker.Answers << OwnFreeStart;
    Click("Cmd_InsertRoutine");
    const QByteArray installed = Bytes();
    ASSERT_TRUE(installed != OwnRoutine);
    Load(3);
    Click("Cmd_Add");
    asker.Answers << OwnFreeStart + 0x200;
    Click("Cmd_SaveAnimations");
    ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    const QByteArray saved = Bytes();

    // Steps are undone newest first, and the undo text names each one just before it is undone.
    for (const char* name : { "Save Animations", "Add" }) {
        EXPECT_EQ(UndoText(), QStringLiteral("Undo ") + QLatin1String(name));
        Action("Act_Undo")->trigger();
    }
    EXPECT_TRUE(Bytes() == installed);
    // Load(3) left no step of its own: after undoing two steps, Insert Routine is next.
    EXPECT_EQ(UndoText(), QStringLiteral("Undo Insert Routine"));
    Action("Act_Undo")->trigger();
    EXPECT_TRUE(Bytes() == OwnRoutine);
    // Undoing Insert Routine also restores the button states: Insert Routine is available again
    // and Add is not.
    EXPECT_TRUE(Enabled("Cmd_InsertRoutine"));
    EXPECT_FALSE(Enabled("Cmd_Add"));

    Action("Act_Redo")->trigger();
    EXPECT_TRUE(Bytes() == installed);
    EXPECT_FALSE(Enabled("Cmd_InsertRoutine"));
    EXPECT_TRUE(Enabled("Cmd_LoadAnimations"));
    // These two redos replay Add and Save Animations. Tileset 3 and a count of one show that the
    // loaded tileset returns with them, although Load made no history step.
    Action("Act_Redo")->trigger();
    Action("Act_Redo")->trigger();
    EXPECT_TRUE(Bytes() == saved);
    EXPECT_EQ(state->Tileset.Number, 3);
    EXPECT_EQ(state->Count, 1);
    EXPECT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
}

// The history belongs to the open ROM: loading a ROM, even the same file, ends it.
TEST_F(UndoRedo, HistoryEndsWhenARomIsLoaded)
{
    Load(Game::ThreeAnimations);
    ApplySlot(2);
    Click("Cmd_SaveAnimations");
    ASSERT_TRUE(Action("Act_Undo")->isEnabled());
    // The same path as the open ROM still ends the history.
    LoadRom(romPath);
    EXPECT_FALSE(Action("Act_Undo")->isEnabled());
    EXPECT_FALSE(Action("Act_Redo")->isEnabled());
    EXPECT_EQ(window->History().Size(), 0);
}

// The Edit menu lists both commands with their keys; the menu bar sits above the client area.
TEST_F(UndoRedo, EditMenuHasUndoAndRedoWithTheirKeys)
{
    QAction* undo = Action("Act_Undo");
    QAction* redo = Action("Act_Redo");
    EXPECT_EQ(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Redo has two shortcuts, in this order.
    EXPECT_EQ(redo->shortcuts(),
        (QList<QKeySequence> {
            QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) }));
    auto* bar = Control<QMenuBar>("MainMenu");
    QStringList titles;
    for (QAction* a : bar->actions())
        titles << a->text();
    // Edit comes first, so at(0) below is the Edit menu.
    EXPECT_EQ(titles, (QStringList { "&Edit", "&Options", "&View", "&Help" }));
    EXPECT_TRUE(bar->actions().at(0)->menu()->actions().contains(undo));
    EXPECT_TRUE(bar->actions().at(0)->menu()->actions().contains(redo));
}

} // namespace
