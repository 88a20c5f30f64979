// SPDX-License-Identifier: GPL-2.0-or-later
// Where a save may put new blocks: off the blocks it placed before, off what
// it rewrites in place, and over the game's data only when the user says so.
#include "SavingFixture.h"

#include "DialogScript.h"
#include "freespace/NumberText.h"
#include "ui/RepointForm.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace {

using Game = AnimatedTestGame;

class GuardedSave : public SavingTest {
protected:
    TSaveResult SaveAsking(IFreeOffsetAsker& through)
    {
        messages.Messages.clear();
        return TAnimSaving(rom, *config, through).SaveAnimations(*state);
    }
    // What Apply does to the step count of an animation: one more frame.
    void AddStep(int i)
    {
        TAnimHeader& h = state->Headers[i];
        TAnimData& d = state->Anims[i];
        const int steps = h.StepCount() + 1;
        h.Steps = quint16(h.Has(AnimFlag::isModular) ? steps : steps - 1);
        d.FramePtrs.resize(steps);
        d.Frames.append(std::make_shared<QByteArray>(d.FrameSize, '\0'));
        d.StepsChanged = d.HeaderChanged = true;
    }
    static QString Range(qint32 start, qint32 size)
    {
        return OffsetText(start) + QChar(0x2013) + OffsetText(start + size - 1);
    }
    QString Refusal(const QString& block, qint32 size, qint32 at, const QString& reason) const
    {
        return QStringLiteral("Cannot put \"%1\" (%2 bytes) at %3: %4. Choose another place.")
            .arg(block)
            .arg(size)
            .arg(Range(at, size), reason);
    }
};

// All new data of a save goes to one place, asked for once: the new
// animation's frame and pointer, then the table right behind them, so the
// table can never be offered the place just given to the frames.
TEST_F(GuardedSave, AllNewDataOfASaveGoesToTheOnePlaceBackToBack)
{
    Load(Game::ThreeAnimations);
    ASSERT_TRUE(AddAnimation(*state));
    asker.Answers = { FreeStart };
    ASSERT_EQ(Save(), TSaveResult::Saved);
    ASSERT_EQ(asker.Asked.size(), 1);
    EXPECT_EQ(asker.Asked[0].first, 36 + 64);
    EXPECT_TRUE(messages.Errors().isEmpty());
    const QByteArray after = Bytes();
    EXPECT_EQ(after.mid(FreeStart, 36), QByteArray(32, '\0') + WordBytes(0x08000000u + quint32(FreeStart)));
    EXPECT_EQ(WordIn(after, AnimPtrSite(Game::ThreeAnimations)), 0x08000000u + quint32(FreeStart + 36));
    EXPECT_EQ(WordIn(after, FreeStart + 36 + 48), 0x08000000u + quint32(FreeStart + 32));
}

// The same through the repoint dialog, as the user meets it: one opening,
// Specify, the offset, Enter.
TEST_F(GuardedSave, OneOpeningOfTheDialogPlacesTheWholeSave)
{
    Load(Game::ThreeAnimations);
    ASSERT_TRUE(AddAnimation(*state));
    TRepointForm form(rom, *config);
    DialogScript user(form);
    QStringList captions;
    const auto edit = [&form] { return form.findChild<QLineEdit*>(QStringLiteral("Txt_Offset")); };
    user.Steps = {
        [&] {
            captions << form.windowTitle();
            form.findChild<QRadioButton*>(QStringLiteral("Chk_Specify"))->click();
            edit()->clear();
            QTest::keyClicks(edit(), OffsetText(FreeStart));
            QTest::keyClick(edit(), Qt::Key_Return);
        },
    };
    ASSERT_EQ(SaveAsking(form), TSaveResult::Saved);
    EXPECT_EQ(captions,
        (QStringList { QStringLiteral("New data of tileset %1 (Imagedata of Anim 3, AnimHeader data)")
                .arg(state->Tileset.Number) }));
    EXPECT_TRUE(messages.Errors().isEmpty());
    EXPECT_EQ(WordIn(Bytes(), AnimPtrSite(Game::ThreeAnimations)), 0x08000000u + quint32(FreeStart + 36));
    EXPECT_EQ(Bytes().mid(FreeStart, 32), QByteArray(32, '\0')) << "the frame";
}

TEST_F(GuardedSave, WhatTheSaveRewritesInPlaceIsRefused)
{
    const struct {
        const char* what;
        std::function<void()> change;
        std::function<qint32()> answer;
        std::function<QString()> overlapped;
        qint32 savedCount;
    } cases[] = {
        { "the table whose headers are rewritten", [&] { AddStep(1); },
            [&] { return TableOf(Game::ThreeAnimations) + 0x10; },
            [&] {
                return "the animation headers of tileset 2 (" + Range(TableOf(Game::ThreeAnimations), 48)
                    + ")";
            },
            3 },
        { "frames rewritten in place",
            [&] {
                AddStep(1);
                *state->Anims[0].Frames[1] = PatternBytes(12 * 32, 80);
                state->Anims[0].ImagesChanged = true;
            },
            [&] { return FramePtrAt(Game::ThreeAnimations, 0, 1); },
            [&] {
                return "the frames of Anim 0 (" + Range(FramePtrAt(Game::ThreeAnimations, 0, 1), 12 * 32)
                    + ")";
            },
            3 },
        { "the tileset header when the table moves", [&] { ASSERT_TRUE(AddAnimation(*state)); },
            [&] { return TilesetHeaderAt(MapChainLayout(), Game::ThreeAnimations) - 8; },
            [&] {
                return "the header of tileset 2 ("
                    + Range(TilesetHeaderAt(MapChainLayout(), Game::ThreeAnimations), 24) + ")";
            },
            4 },
    };
    qint32 next = FreeStart;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        state->Tileset.Number = -1;
        Load(Game::ThreeAnimations);
        c.change();
        asker.Asked.clear();
        asker.Answers = { c.answer(), next, next + 0x400 };
        ASSERT_EQ(Save(), TSaveResult::Saved);
        const qint32 size = asker.Asked.value(0).first;
        EXPECT_EQ(messages.Errors(),
            QStringList { Refusal(asker.Asked.value(0).second, size, c.answer(),
                "it overlaps " + c.overlapped() + ", which this command writes") });
        EXPECT_EQ(asker.Asked.value(1), asker.Asked.value(0)) << "asked again";
        EXPECT_TRUE(messages.Questions.isEmpty());

        // What was saved loads again.
        state->Tileset.Number = -1;
        Load(Game::ThreeAnimations);
        EXPECT_EQ(state->Count, c.savedCount);
        next += 0x1000;
    }
}

// Over frames of another tileset: No, the default, asks again; Yes writes.
TEST_F(GuardedSave, OtherDataIsOverwrittenOnlyWhenConfirmed)
{
    Load(Game::ThreeAnimations);
    const qint32 others = FramePtrAt(Game::ThreeAnimations, 1, 0);
    for (const bool yes : { false, true }) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        state->Tileset.Number = -1;
        Load(Game::OneAnimation);
        AddStep(0);
        asker.Asked.clear();
        asker.Answers = { others, FreeStart + (yes ? 0 : 0x400) };
        messages.Questions.clear();
        messages.YesNoAnswers = { yes };
        ASSERT_EQ(Save(), TSaveResult::Saved);
        const qint32 size = asker.Asked.value(0).first;
        const QByteArray there = loaded.mid(others, size);
        const qint32 used = qint32(there.size() - there.count(char(0xFF)));
        ASSERT_EQ(messages.Questions.size(), 1);
        EXPECT_FALSE(messages.Questions[0].DefaultYes);
        EXPECT_EQ(messages.Questions[0].Text,
            QStringLiteral(
                "\"Imagedata of Anim 0\" (%1 bytes) at %2: %3 of these bytes are not the free-space "
                "byte $FF, so they may hold data of the game. Overwrite them?")
                .arg(size)
                .arg(Range(others, size))
                .arg(used));
        EXPECT_EQ(asker.Asked.size(), yes ? 1 : 2);
        const qint32 steps = size / 132; // 128 bytes of frame and a pointer each
        const qint32 placed = yes ? others : FreeStart + 0x400;
        EXPECT_EQ(WordIn(Bytes(), TableOf(Game::OneAnimation)), 0x08000000u + quint32(placed + 128 * steps));
        if (!yes) {
            EXPECT_EQ(Bytes().mid(others, size), there);
        }
    }
}

// A table that moves gives its old place up to the new one: a shorter table
// goes there without a question, a longer one asks only for the bytes behind.
TEST_F(GuardedSave, TheOldPlaceOfAMovedTableCountsAsFree)
{
    Load(Game::ThreeAnimations);
    const qint32 old = TableOf(Game::ThreeAnimations);
    ASSERT_TRUE(RemoveAnimation(*state, 2));
    asker.Answers = { old };
    ASSERT_EQ(Save(), TSaveResult::Saved);
    EXPECT_TRUE(messages.Questions.isEmpty());
    EXPECT_TRUE(messages.Errors().isEmpty());
    EXPECT_EQ(WordIn(Bytes(), AnimPtrSite(Game::ThreeAnimations)), 0x08000000u + quint32(old));

    // Two headers at old now; two new animations (36 bytes each) and the table
    // of four (64 bytes) take 104 bytes behind them.
    ASSERT_TRUE(AddAnimation(*state));
    ASSERT_TRUE(AddAnimation(*state));
    const QByteArray behind = Bytes().mid(old + 32, 2 * 36 + 64 - 32);
    asker.Asked.clear();
    asker.Answers = { old };
    messages.YesNoAnswers = { true };
    ASSERT_EQ(Save(), TSaveResult::Saved);
    ASSERT_EQ(asker.Asked.size(), 1);
    ASSERT_EQ(messages.Questions.size(), 1);
    EXPECT_TRUE(messages.Questions[0].Text.contains(
        QStringLiteral(": %1 of these bytes are not").arg(behind.size() - behind.count(char(0xFF)))))
        << messages.Questions[0].Text.toStdString();
    EXPECT_EQ(WordIn(Bytes(), AnimPtrSite(Game::ThreeAnimations)), 0x08000000u + quint32(old + 2 * 36));
}

// Another tileset showing the same table keeps it in use: its bytes count.
TEST_F(GuardedSave, ATableAnotherTilesetShowsIsNotGivenUp)
{
    Load(Game::ThreeAnimations);
    const qint32 old = TableOf(Game::ThreeAnimations);
    rom.WriteWord(AnimPtrSite(Game::OneAnimation), 0x08000000u + quint32(old + 16));
    ASSERT_TRUE(RemoveAnimation(*state, 2));
    asker.Answers = { old };
    EXPECT_EQ(Save(), TSaveResult::Aborted);
    ASSERT_EQ(messages.Questions.size(), 1);
    const QByteArray table = loaded.mid(old, 32);
    EXPECT_TRUE(messages.Questions[0].Text.contains(
        QStringLiteral(": %1 of these bytes are not").arg(table.size() - table.count(char(0xFF)))));
    EXPECT_EQ(Bytes().mid(old, 48), loaded.mid(old, 48));
}

} // namespace
