// SPDX-License-Identifier: GPL-2.0-or-later
// Unsaved edits are not thrown away without a question, and a cancelled Load
// Rom leaves the open ROM and the window as they were.
#include "HistoryWindowFixture.h"

#include <functional>

namespace {

using UnsavedEdits = HistoryWindow;

// Closing the window, Load Rom and Load Animations of another tileset, each
// answered Cancel, Discard, Save, and Save whose repoint question is cancelled.
TEST_F(UnsavedEdits, EachWayOfThrowingEditsAwayAsksSaveDiscardOrCancel)
{
    const QString other = WriteFile(QStringLiteral("other.gba"), Animated);
    const struct {
        const char* what;
        std::function<void()> action;
        std::function<bool()> wentOn;
    } actions[] = {
        { "close the window", [&] { window->close(); }, [&] { return !window->isVisible(); } },
        { "Load Rom", [&] { LoadRom(other); }, [&] { return rom.FileName == other; } },
        { "Load Animations of another tileset", [&] { Load(Game::ThreeAnimations); },
            [&] { return state->Tileset.Number == Game::ThreeAnimations; } },
    };
    const struct {
        const char* what;
        TUnsavedAnswer answer;
        bool saveCompletes;
        bool goesOn, saved;
    } answers[] = {
        { "Cancel", TUnsavedAnswer::Cancel, false, false, false },
        { "Discard", TUnsavedAnswer::Discard, false, true, false },
        { "Save", TUnsavedAnswer::Save, true, true, true },
        { "Save, its question cancelled", TUnsavedAnswer::Save, false, false, false },
    };
    for (const auto& a : actions) {
        for (const auto& ans : answers) {
            SCOPED_TRACE(
                QStringLiteral("%1: %2").arg(QLatin1String(a.what), QLatin1String(ans.what)).toStdString());
            window->show();
            chooser.Answers.clear();
            Open(Animated);
            Load(Game::OneAnimation);
            ASSERT_TRUE(UnsavedQuestions.isEmpty()) << "nothing to lose yet";
            Click("Cmd_Add");
            ASSERT_TRUE(window->isWindowModified());
            Forget();
            UnsavedAnswers << ans.answer;
            if (ans.saveCompletes)
                asker.Answers << FreeStart << FreeStart + 0x40;

            a.action();
            ASSERT_EQ(UnsavedQuestions.size(), 1);
            EXPECT_EQ(
                UnsavedQuestions.at(0), QString::fromLatin1(TSorrelMainForm::UnsavedEditsQuestion).arg(1));
            EXPECT_EQ(a.wentOn(), ans.goesOn);
            const QByteArray file = ReadWholeFile(romPath);
            EXPECT_EQ(file != Animated, ans.saved);
            EXPECT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
            if (!ans.goesOn) {
                EXPECT_EQ(state->Tileset.Number, Game::OneAnimation);
                EXPECT_EQ(state->Count, 2) << "the edits are still there";
                EXPECT_TRUE(window->isWindowModified());
                EXPECT_EQ(rom.FileName, romPath);
            }
            UnsavedAnswers.clear();
        }
    }
}

// Cancelled, the dialog changes nothing: the ROM stays open with the edits,
// the controls and the history, and the edits can still be saved.
TEST_F(UnsavedEdits, ACancelledLoadRomLeavesTheRomOpenAndEveryControlAsItWas)
{
    Load(Game::ThreeAnimations);
    Select(1);
    ApplySlot(3);
    const std::string editor = Editor();
    const QString undo = UndoText();
    UnsavedAnswers << TUnsavedAnswer::Discard;
    LoadRom(std::nullopt);
    EXPECT_EQ(UnsavedQuestions.size(), 1);
    EXPECT_TRUE(chooser.Answers.isEmpty()) << "the dialog was shown";
    EXPECT_TRUE(rom.Opened);
    EXPECT_EQ(rom.FileName, romPath);
    EXPECT_EQ(Editor(), editor);
    EXPECT_EQ(UndoText(), undo);

    Click("Cmd_SaveAnimations");
    EXPECT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    EXPECT_EQ(messages.Infos(), QStringList { "Changes saved successfull." });
    EXPECT_TRUE(Bytes() != Animated);
    EXPECT_FALSE(window->isWindowModified());

    // Without edits there is nothing to ask.
    Forget();
    LoadRom(std::nullopt);
    EXPECT_TRUE(UnsavedQuestions.isEmpty());
    EXPECT_TRUE(rom.Opened);
    EXPECT_TRUE(Enabled("Cmd_SaveAnimations"));
}

} // namespace
