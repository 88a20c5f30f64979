// SPDX-License-Identifier: GPL-2.0-or-later
// Every command on a key: each key does what pressing its control does.
#include "ComfortFixture.h"

#include <QTimer>
#include <array>
#include <functional>

namespace {

using Shortcuts = ComfortWindow;

TEST_F(Shortcuts, EachKeyRunsItsCommand)
{
    Load(Game::ThreeAnimations);
    ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    auto* step = Control<QScrollBar>("SBar_AnimStep");
    auto* size = Control<QScrollBar>("SBar_Size");
    auto* number = Control<QSpinBox>("Spin_AnimationNumber");
    QTimer* timer = window->findChild<QTimer*>(QStringLiteral("Timer_Anim"));
    // Filled by the Reload Tile entry's preparation and compared in its check, so it lives outside
    // the table.
    std::array<quint8, 64> tileBefore {};
    // Set by the single-shot callback of the last entry once the menu is shown.
    QString popupTitle;

    // The entries run in order, and each relies on the state the earlier ones leave. Previous
    // animation expects the 1 set by next animation, zoom out the 2 from zoom in, Stop Anim the
    // timer Play Anim started, and Undo and Redo the counts left by Add and Remove.
    const struct {
        const char* command;
        QKeySequence key;
        std::function<void()> prepare;
        std::function<bool()> done;
    } keys[] = {
        { "Load Rom", QKeySequence::Open, [&] { chooser.Answers << std::nullopt; },
            [&] { return chooser.AskedFilters.size() == 1 && rom.Opened; } },
        { "next animation", QKeySequence(Qt::CTRL | Qt::Key_PageDown), [&] { number->setValue(0); },
            [&] { return number->value() == 1 && state->Selected == 1; } },
        { "previous animation", QKeySequence(Qt::CTRL | Qt::Key_PageUp), [] {},
            [&] { return number->value() == 0 && state->Selected == 0; } },
        { "next step", QKeySequence(Qt::CTRL | Qt::Key_Right), [&] { Select(1), step->setValue(0); },
            [&] { return step->value() == 1 && state->Step == 1; } },
        { "previous step, round to the last", QKeySequence(Qt::CTRL | Qt::Key_Left),
            [&] { step->setValue(0); }, [&] { return step->value() == 3; } },
        { "zoom in", QKeySequence::ZoomIn, [&] { size->setValue(1); }, [&] { return size->value() == 2; } },
        { "zoom out", QKeySequence::ZoomOut, [] {}, [&] { return size->value() == 1; } },
        { "Play Anim", QKeySequence(Qt::CTRL | Qt::Key_P), [] {}, [&] { return timer->isActive(); } },
        { "Stop Anim", QKeySequence(Qt::CTRL | Qt::Key_P), [] {}, [&] { return !timer->isActive(); } },
        { "Save Image", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
            [&] { chooser.FilterAnswers << std::nullopt; },
            [&] {
                // Exactly one filter question, of the Save kind, shows that the key reached Save
                // Image. The empty answer cancels it.
                return chooser.FilterQuestions.size() == 1
                    && chooser.FilterQuestions[0].Kind == ScriptedChooser::DialogKind::Save;
            } },
        { "Load Image", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L),
            [&] { chooser.FilterAnswers << std::nullopt; },
            [&] {
                // Exactly one filter question, of the Open kind, shows that the key reached Load
                // Image.
                return chooser.FilterQuestions.size() == 1
                    && chooser.FilterQuestions[0].Kind == ScriptedChooser::DialogKind::Open;
            } },
        { "Edit Tile", QKeySequence(Qt::CTRL | Qt::Key_E), [] {},
            [&] { return Control<QCheckBox>("Chk_Edit")->isChecked(); } },
        // A pixel painted in another colour number, then the tile as it is in the frame again.
        { "Reload Tile", QKeySequence(Qt::CTRL | Qt::Key_R),
            [&] {
                // Remembered before painting, so the check can tell that Reload brought the
                // frame's tile back.
                tileBefore = window->EditedTile();
                // Picks a colour number that differs from the tile's first pixel and stays within
                // 0..15; for example, 15 wraps to 0.
                window->Frame_PaletteColorChange(0, quint8((tileBefore[0] + 1) & 0x0F), 0);
                window->Img_TileMouseDown(1, 1);
                window->Img_TileMouseUp();
                // Inside this void lambda the ASSERT only leaves the lambda. The failure is still
                // recorded, and the key is pressed anyway.
                ASSERT_NE(window->EditedTile(), tileBefore);
            },
            [&] { return window->EditedTile() == tileBefore; } },
        { "Save Tile", QKeySequence(Qt::CTRL | Qt::Key_T), [] {},
            [&] {
                // Save Tile must both end editing and record an undo step named after it.
                return !Control<QCheckBox>("Chk_Edit")->isChecked()
                    && UndoText() == QStringLiteral("Undo Save Tile");
            } },
        { "Apply", QKeySequence(Qt::CTRL | Qt::Key_Return),
            [&] { Control<QSpinBox>("Spin_AnimSlot")->setValue(1); },
            [&] { return state->Headers[1].Slot == 1 && UndoText() == QStringLiteral("Undo Apply"); } },
        { "Save Animations", QKeySequence::Save,
            [&] { asker.Answers << FreeStart << FreeStart + 0x100 << FreeStart + 0x200; },
            [&] { return Bytes() != Animated && UndoText() == QStringLiteral("Undo Save Animations"); } },
        { "Load Animations", QKeySequence(Qt::CTRL | Qt::Key_L),
            [&] { Control<QSpinBox>("Spin_TilesetNumber")->setValue(Game::OneAnimation); },
            [&] { return state->Tileset.Number == Game::OneAnimation && state->Count == 1; } },
        { "Add", QKeySequence(Qt::CTRL | Qt::Key_N), [] {}, [&] { return state->Count == 2; } },
        { "Remove", QKeySequence(Qt::CTRL | Qt::Key_Delete), [] {}, [&] { return state->Count == 1; } },
        { "Undo", QKeySequence::Undo, [] {}, [&] { return state->Count == 2; } },
        { "Redo", QKeySequence(Qt::CTRL | Qt::Key_Y), [] {}, [&] { return state->Count == 1; } },
        { "Recent ROMs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), [] {},
            [&] {
                // Read before closing, since closing hides the menu. Closing it keeps the next
                // keys from going to the pop-up.
                const bool shown = RecentMenu()->isVisible();
                RecentMenu()->close();
                return shown;
            } },
        // Last: on the offscreen platform the closed menu stays the active window.
        { "Sheet/GIF menu", QKeySequence(Qt::CTRL | Qt::Key_G),
            [&] {
                // The check reads popupTitle right after Key returns, so this zero-delay callback
                // has to run while the key is handled. There it records the open pop-up's title
                // and closes the pop-up.
                QTimer::singleShot(0, [&] {
                    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                        popupTitle = menu->title();
                        menu->close();
                    }
                });
            },
            [&] { return popupTitle == QStringLiteral("&Animation"); } },
    };
    // The question lists are cleared before each entry, so its check counts only what its own key
    // asked.
    for (const auto& k : keys) {
        SCOPED_TRACE(k.command);
        chooser.AskedFilters.clear();
        chooser.FilterQuestions.clear();
        k.prepare();
        Key(k.key);
        // A key that did nothing leaves its state unchanged and fails here, with the command's
        // name from the trace.
        EXPECT_TRUE(k.done());
        EXPECT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    }
}

TEST_F(Shortcuts, WidthKeysRearrangeTheFrame)
{
    Load(Game::ThreeAnimations);
    // Looks for the first animation with at least two tiles that is not already as wide as its
    // tile amount, since only such a frame can be made wider.
    for (int n = 0; n < state->Count; ++n) {
        Select(n);
        const TAnimData& d = state->Anims[n];
        if (state->Headers[n].TileAmount < 2 || d.Width == state->Headers[n].TileAmount)
            continue;
        const int width = d.Width;
        // Alt+Right must widen the frame, and Alt+Left must bring it back to the starting width.
        Key(QKeySequence(Qt::ALT | Qt::Key_Right));
        EXPECT_GT(state->Anims[n].Width, width);
        Key(QKeySequence(Qt::ALT | Qt::Key_Left));
        EXPECT_EQ(state->Anims[n].Width, width);
        // One suitable animation is enough, so reaching the end of the loop means none was found.
        return;
    }
    FAIL() << "no animation of the test game can be arranged wider";
}

TEST_F(Shortcuts, InsertRoutineHasItsKey)
{
    // With OwnRoutine open, Insert Routine is enabled and asks for one free offset, answered with
    // OwnFreeStart.
    Open(OwnRoutine);
    asker.Answers << OwnFreeStart;
    Key(QKeySequence(Qt::CTRL | Qt::Key_I));
    EXPECT_EQ(asker.Asked.size(), 1);
    EXPECT_EQ(UndoText(), QStringLiteral("Undo Insert Routine"));
}

// A key stays without effect while its button is disabled, as a click would.
TEST_F(Shortcuts, KeysOfDisabledCommandsDoNothing)
{
    // No animations are loaded yet, so these asserts make sure the keys below are tried against
    // disabled buttons.
    ASSERT_FALSE(Enabled("Cmd_SaveAnimations"));
    ASSERT_FALSE(Enabled("Cmd_InsertRoutine"));
    const QByteArray before = Bytes();
    Key(QKeySequence::Save);
    Key(QKeySequence(Qt::CTRL | Qt::Key_I));
    Key(QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_TRUE(asker.Asked.isEmpty());
    EXPECT_TRUE(messages.Messages.isEmpty());
    // The ROM bytes, the messages, the asker and the animation count all stay as they were, so
    // none of the three keys acted.
    EXPECT_TRUE(Bytes() == before);
    EXPECT_EQ(state->Count, 0);
}

// Every command's control tells its key.
TEST_F(Shortcuts, TooltipsShowTheKeys)
{
    // A control appears once for each key it carries, so Load Rom, the animation spin box and both
    // scroll bars are listed twice.
    const struct {
        const char* control;
        const char* key;
    } tips[] = {
        { "Cmd_LoadRom", "Ctrl+O" },
        { "Cmd_LoadRom", "Ctrl+Shift+O" },
        { "Cmd_InsertRoutine", "Ctrl+I" },
        { "Cmd_LoadAnimations", "Ctrl+L" },
        { "Cmd_SaveAnimations", "Ctrl+S" },
        { "Cmd_Add", "Ctrl+N" },
        { "Cmd_Remove", "Ctrl+Del" },
        { "Cmd_Apply", "Ctrl+Return" },
        { "Cmd_PlayAnim", "Ctrl+P" },
        { "Spin_AnimationNumber", "Ctrl+PgDown" },
        { "Spin_AnimationNumber", "Ctrl+PgUp" },
        { "SBar_AnimStep", "Ctrl+Right" },
        { "SBar_AnimStep", "Ctrl+Left" },
        { "SBar_Size", "Ctrl++" },
        { "SBar_Size", "Ctrl+-" },
        { "Cmd_Width_Minus", "Alt+Left" },
        { "Cmd_Width_Plus", "Alt+Right" },
        { "Chk_Edit", "Ctrl+E" },
        { "Cmd_ReloadTile", "Ctrl+R" },
        { "Cmd_SaveTile", "Ctrl+T" },
        { "Cmd_SaveImage", "Ctrl+Shift+S" },
        { "Cmd_LoadImage", "Ctrl+Shift+L" },
        { "Cmd_AnimSheet", "Ctrl+G" },
    };
    // Only containment is checked, so a tooltip may hold more text than the key. The whole tooltip
    // is printed on failure.
    for (const auto& t : tips)
        EXPECT_TRUE(Control(t.control)->toolTip().contains(QLatin1String(t.key)))
            << t.control << ": " << Control(t.control)->toolTip().toStdString();
    // Undo and Redo are actions rather than widgets, so they are looked up on their own.
    EXPECT_TRUE(Action("Act_Undo")->toolTip().contains(QStringLiteral("Ctrl+Z")));
    EXPECT_TRUE(Action("Act_Redo")->toolTip().contains(QStringLiteral("Ctrl+Y")));
}

} // namespace
