// SPDX-License-Identifier: GPL-2.0-or-later
// The history's order and bounds, without the window.
#include "anim/EditHistory.h"

#include <gtest/gtest.h>

namespace {

TEditStep Step(const QString& name, qsizetype changeBytes = 0)
{
    // A step with no change data has nothing but its name and bookkeeping.
    TEditStep step { name, nullptr, nullptr, {} };
    if (changeBytes > 0)
        step.Change << TRomWrite { 0x2000, QByteArray(changeBytes, 'a'), QByteArray(changeBytes, 'b') };
    return step;
}

// Undoes every step, newest first, and returns their names; afterwards all of them can be redone.
QStringList Undos(TEditHistory& history)
{
    QStringList names;
    while (history.CanUndo()) {
        names << history.UndoStep().Name;
        history.Undone();
    }
    return names;
}

TEST(EditHistory, UndoAndRedoWalkTheStepsAndANewStepDropsTheRedoneOnes)
{
    TEditHistory history;
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    // UndoStep with nothing to undo throws std::logic_error.
    EXPECT_THROW(history.UndoStep(), std::logic_error);
    history.Record(Step("Apply"));
    history.Record(Step("Save Animations", 16));
    history.Record(Step("Add"));
    EXPECT_EQ(history.UndoStep().Name, "Add");
    history.Undone();
    // After two Undone calls, "Save Animations" is the most recently undone step and the next to
    // redo.
    history.Undone();
    EXPECT_EQ(history.RedoStep().Name, "Save Animations");
    EXPECT_EQ(history.UndoStep().Name, "Apply");
    // Recording after undos drops "Add" and "Save Animations" from the redo side.
    history.Record(Step("Remove"));
    EXPECT_FALSE(history.CanRedo()) << "the undone steps cannot come back after a new one";
    EXPECT_EQ(Undos(history), (QStringList { "Remove", "Apply" }));
    EXPECT_TRUE(history.CanRedo());
    EXPECT_EQ(history.RedoStep().Name, "Apply");
}

TEST(EditHistory, TheOldestStepsGoFirstWhenABoundIsReached)
{
    // At most 3 steps; the byte bound of 1 GiB is never reached, so steps "1" and "2" are dropped
    // by count.
    TEditHistory bySteps(3, qint64(1) << 30);
    for (const char* name : { "1", "2", "3", "4", "5" })
        bySteps.Record(Step(name));
    EXPECT_EQ(bySteps.Size(), 3);
    EXPECT_EQ(Undos(bySteps), (QStringList { "5", "4", "3" }));

    // Each step holds 2 x 1000 bytes of change besides its bookkeeping.
    TEditHistory byBytes(100, 5000);
    for (const char* name : { "1", "2", "3", "4" })
        byBytes.Record(Step(name, 1000));
    // Three steps would hold 3 x 2000 = 6000 change bytes, more than 5000, so only the newest two
    // stay.
    EXPECT_EQ(byBytes.Size(), 2);
    EXPECT_LE(byBytes.Bytes(), 5000);
    EXPECT_EQ(Undos(byBytes), (QStringList { "4", "3" }));

    // A step larger than the whole bound still stays: its command has just been done.
    TEditHistory tiny(100, 100);
    tiny.Record(Step("small"));
    // "huge" holds 2000 bytes against a bound of 100; it stays alone and "small" is dropped.
    tiny.Record(Step("huge", 1000));
    EXPECT_EQ(tiny.Size(), 1);
    EXPECT_EQ(tiny.UndoStep().Name, "huge");

    tiny.Clear();
    EXPECT_EQ(tiny.Size(), 0);
    EXPECT_EQ(tiny.Bytes(), 0);
    EXPECT_FALSE(tiny.CanUndo());
}

// Snapshots do not share frames with the editor, which changes them in place,
// but steps that share a frame share it in the copy as well.
TEST(EditHistory, SnapshotsOwnTheirFramesAndKeepSharing)
{
    auto state = std::make_unique<TTilesetAnimData>();
    state->Tileset.Number = 2;
    state->Count = 1;
    state->Headers.resize(1);
    TAnimData d;
    const TFrame shared = std::make_shared<QByteArray>(32, 'x');
    d.Frames = { shared, std::make_shared<QByteArray>(32, 'y'), shared };
    state->Anims = { d };
    const auto snapshot = TakeSnapshot(*state, {});
    (*shared)[0] = 'z';
    const TAnimData& copy = snapshot->State.Anims.at(0);
    EXPECT_EQ(copy.Frames[0]->at(0), 'x');
    EXPECT_EQ(copy.Frames[0].get(), copy.Frames[2].get());
    EXPECT_NE(copy.Frames[0].get(), copy.Frames[1].get());
    // This is a lower bound: 32 bytes for each of the three frame slots plus two TGFX data areas.
    EXPECT_GE(SnapshotBytes(*snapshot), 3 * 32 + 2 * TGFX::DataSize);

    EXPECT_FALSE(HasUnsavedEdits(*state));
    state->Anims[0].ImagesChanged = true;
    EXPECT_TRUE(HasUnsavedEdits(*state));
    state->Tileset.Number = -1;
    // Change flags count only while a tileset is loaded; Number -1 means none is.
    EXPECT_FALSE(HasUnsavedEdits(*state)) << "nothing is loaded to save to";
    state->Tileset.Number = 2;
    state->Anims[0].ImagesChanged = false;
    state->CountChanged = true;
    EXPECT_TRUE(HasUnsavedEdits(*state));
}

} // namespace
