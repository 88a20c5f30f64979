// SPDX-License-Identifier: GPL-2.0-or-later
// Every command that writes the ROM is all-or-nothing: an error at any of its
// writes, or a cancel at any of its questions, leaves the ROM file byte for
// byte and the editor as they were before the command.
#include "HistoryWindowFixture.h"

#include "anim/AnimSaving.h"

#include <functional>

namespace {

using Rollback = HistoryWindow;

// The error the write hook throws; each failed run expects this text as its one and only error
// box.
constexpr const char* DiskFull = "Test: the disk is full.";

TEST_F(Rollback, AnErrorAtAnyWriteOrACancelAtAnyQuestionLeavesTheRomAndTheEditorAsTheyWere)
{
    // Each command names how to prepare its edits, the button that writes them, its answers in
    // question order, the message a cancel gives and the undo text after a full run.
    const struct {
        const char* what;
        bool ownRoutine;
        std::function<void()> prepare; // the edits the command writes
        const char* button;
        std::function<QList<qint32>()> answers; // one per question, in order
        const char* cancelMessage;
        const char* step;
    } commands[] = {
        { "save: an added animation", false,
            [&] {
                Load(Game::OneAnimation);
                Click("Cmd_Add");
            },
            "Cmd_SaveAnimations",
            [&] {
                // The answer is the address where the new data is placed.
                return QList<qint32> { FreeStart };
            },
            TAnimSaving::AbortedMessage, "Undo Save Animations" },
        { "save: pixels and two headers in place", false,
            [&] {
                Load(Game::ThreeAnimations);
                Select(1);
                PaintStroke();
                Click("Cmd_SaveTile");
                ApplySlot(3);
                Select(0);
                ApplySlot(2);
            },
            "Cmd_SaveAnimations", [] { return QList<qint32> {}; }, nullptr, "Undo Save Animations" },
        { "save: more steps moved, an added animation and the table, in one place", false,
            [&] {
                Load(Game::ThreeAnimations);
                Select(1);
                // Raising the step count to 8 and applying it is the "more steps moved" part of
                // this command.
                Control<QSpinBox>("Spin_AnimStep")->setValue(8);
                Click("Cmd_Apply");
                Click("Cmd_Add");
            },
            "Cmd_SaveAnimations",
            [&] {
                return QList<qint32> { FreeStart };
            },
            TAnimSaving::AbortedMessage, "Undo Save Animations" },
        { "Insert Routine", true, [] {}, "Cmd_InsertRoutine", [&] { return QList<qint32> { OwnFreeStart }; },
            "Inserting Routine aborted.", "Undo Insert Routine" },
    };

    // Each command is run once in full to count its writes, then failed at each write in turn,
    // then cancelled at each question in turn.
    for (const auto& c : commands) {
        SCOPED_TRACE(c.what);
        const QList<qint32> answers = c.answers();
        // Runs the command with the first `given` answers, failing at write failAt (0: none).
        auto run = [&](qsizetype given, int failAt) {
            Open(c.ownRoutine ? OwnRoutine : Animated);
            c.prepare();
            EXPECT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
            Forget();
            int writes = 0;
            // The counter starts at 0 and is raised before the compare, so failAt = 0 never
            // throws.
            rom.BeforeEachWrite = [&](qint32, qint32) {
                if (++writes == failAt)
                    throw EInOutError(QLatin1String(DiskFull));
            };
            asker.Answers = answers.mid(0, given);
            Click(c.button);
            rom.BeforeEachWrite = nullptr;
            return writes;
        };

        const int writes = run(answers.size(), 0);
        // The ROM after a complete run; each failed run must differ from it.
        const QByteArray done = Bytes();
        ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
        // With at least two writes, a failure at a later write comes after earlier writes have
        // landed, and those must be rolled back too.
        ASSERT_GE(writes, 2) << "a command of several writes";
        ASSERT_EQ(UndoText(), QLatin1String(c.step));

        for (int k = 1; k <= writes; ++k) {
            SCOPED_TRACE(QStringLiteral("error at write %1 of %2").arg(k).arg(writes).toStdString());
            Open(c.ownRoutine ? OwnRoutine : Animated);
            c.prepare();
            const QByteArray bytes = Bytes();
            const std::string editor = Editor();
            const QString undo = UndoText();
            const qsizetype steps = window->History().Size();
            rom.BeforeEachWrite = nullptr;
            Forget();
            int count = 0;
            rom.BeforeEachWrite = [&](qint32, qint32) {
                // Only write k throws; the writes before it have already gone to the file.
                if (++count == k)
                    throw EInOutError(QLatin1String(DiskFull));
            };
            // All answers are given, so the run ends at the failing write and not at a question.
            asker.Answers = answers;
            Click(c.button);
            rom.BeforeEachWrite = nullptr;
            EXPECT_EQ(ErrorBoxes, QStringList { DiskFull });
            EXPECT_TRUE(Bytes() == bytes) << "the ROM file as before";
            EXPECT_TRUE(Bytes() != done);
            EXPECT_EQ(Editor(), editor) << "the editor as before";
            EXPECT_EQ(UndoText(), undo);
            EXPECT_EQ(window->History().Size(), steps);
        }

        for (qsizetype q = 0; q < answers.size(); ++q) {
            SCOPED_TRACE(QStringLiteral("cancel at question %1").arg(q + 1).toStdString());
            Open(c.ownRoutine ? OwnRoutine : Animated);
            c.prepare();
            const QByteArray bytes = Bytes();
            const std::string editor = Editor();
            const qsizetype steps = window->History().Size();
            Forget();
            // Only the first q answers are given, so question q + 1 finds no answer and the
            // command is cancelled there.
            asker.Answers = answers.mid(0, q);
            Click(c.button);
            EXPECT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
            EXPECT_EQ(asker.Asked.size(), q + 1);
            // A command without questions has no cancel case, so a null cancelMessage is never
            // compared here.
            EXPECT_EQ(messages.Infos(), QStringList { c.cancelMessage });
            EXPECT_TRUE(Bytes() == bytes) << "the ROM file as before";
            EXPECT_EQ(Editor(), editor) << "the editor as before";
            EXPECT_EQ(window->History().Size(), steps);
        }
    }
}

// After a cancel, the same save can be done again in full: nothing of the
// cancelled one is left over, in the ROM or in the change marks.
TEST_F(Rollback, ASaveCancelledAtItsQuestionCanBeDoneAgain)
{
    Load(Game::OneAnimation);
    Click("Cmd_Add");
    // No answer is given, so the save is cancelled at its question.
    Click("Cmd_SaveAnimations");
    EXPECT_EQ(messages.Infos(), QStringList { "Save changes aborted. Nothing was written." });
    EXPECT_TRUE(Bytes() == Animated);
    EXPECT_TRUE(window->isWindowModified());
    // The cancelled save leaves no undo step of its own; "Add" is still the newest.
    EXPECT_EQ(UndoText(), QStringLiteral("Undo Add"));

    Forget();
    // This time the data is placed 0x80 bytes after the start of free space.
    asker.Answers << FreeStart + 0x80;
    Click("Cmd_SaveAnimations");
    EXPECT_EQ(asker.Asked,
        (QList<QPair<qint32, QString>> { { 36 + 32,
            QStringLiteral("New data of tileset %1 (Imagedata of Anim 1, AnimHeader data)").arg(Game::OneAnimation) } }));
    EXPECT_EQ(messages.Infos(), QStringList { "Changes saved successfull." });
    const QByteArray rom = Bytes();
    // The 0xFF bytes before the chosen place stay as they were.
    EXPECT_EQ(rom.mid(FreeStart, 0x80), QByteArray(0x80, char(0xFF))) << "the place not chosen stays free";
    const qint32 animPtr = TilesetHeaderAt(MapChainLayout(), Game::OneAnimation) + 16;
    // The pointer 16 bytes into the tileset header holds the GBA ROM address 0x08000000 plus the
    // offset 36 bytes into the chosen place.
    EXPECT_EQ(qFromLittleEndian<quint32>(rom.constData() + animPtr), 0x08000000u + quint32(FreeStart + 0x80 + 36));
    EXPECT_FALSE(window->isWindowModified());
}

} // namespace
