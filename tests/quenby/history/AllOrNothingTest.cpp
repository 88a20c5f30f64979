// SPDX-License-Identifier: GPL-2.0-or-later
#include "HistoryFixture.h"

#include <functional>

using namespace quenby_test;

namespace {
// One writing command under test: the set-up that puts the ROM in the state the command needs, and
// the command itself.
struct WritingCommand {
    const char* name;
    std::function<void(HistoryTest&)> setUp; // runs without faults, after the ROM is opened
    // The command whose writes are counted and then failed one at a time.
    std::function<void(HistoryTest&)> run;
};

// 768 bytes, every one set to value, the size these tests give ImportDoor as door graphics.
QByteArray Block(char value)
{
    return QByteArray(768, value);
}
} // namespace

class AllOrNothing : public HistoryTest {
protected:
    // Opens a fresh copy of the ROM (a new history) and runs the command's set-up.
    void Start(const WritingCommand& command)
    {
        OpenRom(DoorRom("BPEE", 10));
        command.setUp(*this);
        // Clears any write hook still on the session before the caller arms a fault, and empties
        // the recorded boxes and questions so that only the command's own messages are checked.
        Window().Session().SetBeforeEachWrite({});
        boxes.clear();
        questions.clear();
    }

    // Runs the command once after FailAtWrite(0) and returns writesSeen; the test takes this count
    // n as the writes 1 to n to fail in turn.
    int WritesOf(const WritingCommand& command)
    {
        Start(command);
        FailAtWrite(0);
        command.run(*this);
        return writesSeen;
    }

    // Friends of the fixture may call its protected helpers through these.
    static void Save(HistoryTest& t) { static_cast<AllOrNothing&>(t).SaveDoor(1, "1234"); }
    // Imports 768 bytes of 0x44 as the graphics of door 2.
    static void Import(HistoryTest& t) { static_cast<AllOrNothing&>(t).ImportDoor(2, Block(0x44)); }
    static void MoveToFreeSpace(HistoryTest& t)
    {
        // Grows the table from the fixture's 10 doors to 12 at 0x98000, so the table has to move.
        static_cast<AllOrNothing&>(t).EditDoorAmount("12", "98000");
    }
    static void ShrinkInPlace(HistoryTest& t)
    {
        auto& test = static_cast<AllOrNothing&>(t);
        // Queues one Yes for the question that shrinking asks about removed doors, so the command
        // goes on to write.
        test.answers = { true };
        test.EditDoorAmount("7", "90000");
    }
    static void Undo(HistoryTest& t) { static_cast<AllOrNothing&>(t).Trigger("mnuUndo"); }
    static void Redo(HistoryTest& t) { static_cast<AllOrNothing&>(t).Trigger("mnuRedo"); }
    static void Nothing(HistoryTest&) { }
};

// Every writing command, failing at each of its writes in turn, leaves the
// file byte for byte as it was, says so, and adds no undo step.
TEST_F(AllOrNothing, AFaultAtAnyWriteLeavesTheFileAsItWas)
{
    // Editor mode is on so that every command in the list can run.
    EditorModeOn();
    const QList<WritingCommand> commands {
        { "Save", Nothing, Save },
        { "Import", Nothing, Import },
        { "Edit Door Amount (move and grow)", Nothing, MoveToFreeSpace },
        { "Edit Door Amount (shrink in place)", Nothing, ShrinkInPlace },
        { "Undo Edit Door Amount", MoveToFreeSpace, Undo },
        { "Redo Save", [](HistoryTest& t) { Save(t), Undo(t); }, Redo },
        { "Undo Import", Import, Undo },
    };
    for (const WritingCommand& command : commands) {
        const int writes = WritesOf(command);
        // A command that makes no writes would leave the inner loop empty and prove nothing, so
        // this check stops the test.
        ASSERT_GT(writes, 0) << command.name;
        for (int k = 1; k <= writes; ++k) {
            Start(command);
            const QByteArray before = Rom();
            // The captions and the table offset are taken before the fault, so the checks below
            // can show that no undo step was added, the redo stayed as it was, and the window
            // still shows the same table.
            const QString undo = UndoCaption(), redo = RedoCaption();
            const qint64 table = Window().DoorTable();
            FailAtWrite(k);
            command.run(*this);

            const std::string at = std::string(command.name) + ", fault at write " + std::to_string(k);
            EXPECT_EQ(Rom(), before) << at;
            ASSERT_EQ(boxes.size(), 1) << at;
            EXPECT_TRUE(boxes[0].Text.contains("Injected fault")) << at;
            // The wording "Nothing was changed" is required for every fault except one at the
            // first write.
            EXPECT_TRUE(boxes[0].Text.contains("Nothing was changed") || k == 1) << at;
            EXPECT_EQ(UndoCaption(), undo) << at;
            EXPECT_EQ(RedoCaption(), redo) << at;
            EXPECT_EQ(Window().DoorTable(), table) << at;
        }
    }
}

// A No to any question of a command ends it with the file untouched.
TEST_F(AllOrNothing, ANoAtAnyQuestionLeavesTheFileAsItWas)
{
    // One No case: the answers to queue, how many questions the command must ask before it stops,
    // and the command.
    struct Case {
        const char* name;
        QList<bool> answers;
        int asked;
        std::function<void(AllOrNothing&)> run;
    };
    // Shrinking from 10 to 8 doors asks about removed doors. Moving 12 doors to 91000 asks about
    // overwritten graphics. Shrinking to 8 at 91000 asks both, so the No can be the second answer.
    const QList<Case> cases {
        { "doors removed", { false }, 1, [](AllOrNothing& t) { t.EditDoorAmount("8", "90000"); } },
        { "graphics overwritten", { false }, 1, [](AllOrNothing& t) { t.EditDoorAmount("12", "91000"); } },
        { "removed yes, overwritten no", { true, false }, 2,
            [](AllOrNothing& t) { t.EditDoorAmount("8", "91000"); } },
    };
    for (const Case& c : cases) {
        OpenRom(DoorRom("BPRE", 10));
        const QByteArray before = Rom();
        boxes.clear();
        questions.clear();
        // The queued answers are given in order, one to each question asked.
        answers = c.answers;
        c.run(*this);
        EXPECT_EQ(Rom(), before) << c.name;
        EXPECT_EQ(questions.size(), c.asked) << c.name;
        EXPECT_TRUE(boxes.isEmpty()) << c.name;
        // The file was never written, so the history has no step to undo.
        EXPECT_FALSE(Action("mnuUndo")->isEnabled()) << c.name;
        EXPECT_EQ(Window().DoorTable(), TableOffset) << c.name;
    }
}

TEST_F(AllOrNothing, ANoToGoingOnWithoutABackupEndsEveryWritingCommand)
{
    EditorModeOn();
    // Backups are on, but no answers are queued, so the backup question gets a No.
    backups = true;
    // A file where the backup folder should be: no backup can be written, even by root.
    WriteWholeFile(dir.filePath("backups"), "not a folder");
    const QList<std::pair<const char*, std::function<void(AllOrNothing&)>>> commands {
        { "Save", [](AllOrNothing& t) { t.SaveDoor(1, "1234"); } },
        { "Import", [](AllOrNothing& t) { t.ImportDoor(2, Block(0x44)); } },
        { "Edit Door Amount", [](AllOrNothing& t) { t.EditDoorAmount("12", "98000"); } },
    };
    for (const auto& [name, run] : commands) {
        OpenRom(DoorRom("AXVE", 10));
        const QByteArray before = Rom();
        boxes.clear();
        questions.clear();
        run(*this);
        EXPECT_EQ(Rom(), before) << name;
        // The backup question must be the only question, asked before the command writes anything.
        ASSERT_EQ(questions.size(), 1) << name;
        EXPECT_TRUE(questions[0].Text.contains("backup")) << name;
        EXPECT_TRUE(boxes.isEmpty()) << name;
        EXPECT_FALSE(Action("mnuUndo")->isEnabled()) << name;
    }
}
