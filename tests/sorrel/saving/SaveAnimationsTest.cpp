// SPDX-License-Identifier: GPL-2.0-or-later
// Saving through the real ROM file: what each kind of change writes, byte for
// byte, what is asked, and where a cancel or a refusal stops.
#include "SavingFixture.h"

#include "rom/Errors.h"

#include <functional>

namespace {

using Game = AnimatedTestGame;
constexpr quint8 ModularFlag = 0x01;
const QString Saved = QStringLiteral("Changes saved successfull.");
const QString Aborted = QStringLiteral("Save changes aborted. Nothing was written.");

class SaveAnimations : public SavingTest {
protected:
    // The file equals expected; names the first differing byte otherwise.
    void ExpectFile(const QByteArray& expected) const
    {
        const QByteArray now = Bytes();
        ASSERT_EQ(now.size(), expected.size());
        for (qint32 i = 0; i < now.size(); ++i)
            if (now[i] != expected[i]) {
                ADD_FAILURE() << "first difference at 0x" << std::hex << i;
                return;
            }
    }
    static void Put(QByteArray& bytes, qint32 at, const QByteArray& part)
    {
        bytes.replace(at, part.size(), part);
    }
    QByteArray TableHeader(int tileset, int i) const { return loaded.mid(TableOf(tileset) + 16 * i, 16); }
    static QByteArray Zeros(int n) { return QByteArray(n, '\0'); }

    // What Apply does to the step count: frames beyond n dropped, new ones zero.
    void SetSteps(int i, quint16 steps, bool modular, int n)
    {
        TAnimHeader& h = state->Headers[i];
        TAnimData& d = state->Anims[i];
        h.Steps = steps;
        h.Set(AnimFlag::isModular, modular);
        d.FramePtrs.resize(n);
        const qsizetype had = d.Frames.size();
        d.Frames.resize(n);
        for (qsizetype j = had; j < n; ++j)
            d.Frames[j] = std::make_shared<QByteArray>(d.FrameSize, '\0');
        d.StepsChanged = d.HeaderChanged = true;
    }
};

TEST_F(SaveAnimations, RightAfterLoadingNothingIsWritten)
{
    Load(Game::ThreeAnimations);
    EXPECT_EQ(Save(), TSaveResult::NothingToSave);
    EXPECT_EQ(Infos(), QStringList { "No changes made - nothing to save." });
    EXPECT_TRUE(asker.Asked.isEmpty());
    ExpectFile(loaded);
}

// Animation 1 has four steps with four frames; animation 0 shows its first
// frame again as its third step.
TEST_F(SaveAnimations, EditedPixelsGoOverTheOldFramesWithoutAsking)
{
    Load(Game::ThreeAnimations);
    const QByteArray painted0 = PatternBytes(12 * 32, 70), painted1 = PatternBytes(8 * 32, 71);
    *state->Anims[0].Frames[2] = painted0; // the frame of steps 0 and 2
    *state->Anims[1].Frames[3] = painted1;
    state->Anims[0].ImagesChanged = state->Anims[1].ImagesChanged = true;

    EXPECT_EQ(Save(), TSaveResult::Saved);
    EXPECT_EQ(Infos(), QStringList { Saved });
    EXPECT_TRUE(asker.Asked.isEmpty());
    QByteArray expected = loaded;
    Put(expected, FramePtrAt(Game::ThreeAnimations, 0, 0), painted0);
    Put(expected, FramePtrAt(Game::ThreeAnimations, 1, 3), painted1);
    ExpectFile(expected);
    EXPECT_FALSE(state->Anims[0].ImagesChanged);

    EXPECT_EQ(Save(), TSaveResult::NothingToSave) << "the marks were cleared";
}

// Animation 1 shows a frame of animation 0 (equal pointers when loaded) and
// is then moved: the frame array stays shared in memory, so an edit made
// through animation 0 goes to both places, each at its animation's size.
TEST_F(SaveAnimations, EditedPixelsReachEveryPlaceThatShowsTheFrame)
{
    Load(Game::ThreeAnimations);
    TAnimData& a0 = state->Anims[0];
    TAnimData& a1 = state->Anims[1];
    a1.Frames[0] = a0.Frames[1];
    a1.FramePtrs[0] = a0.FramePtrs[1];
    a1.StepsChanged = true;
    asker.Answers << FreeStart;
    ASSERT_EQ(Save(), TSaveResult::Saved);
    const QByteArray moved = Bytes();

    *a0.Frames[1] = PatternBytes(12 * 32, 60);
    a0.ImagesChanged = true;
    EXPECT_EQ(Save(), TSaveResult::Saved);
    EXPECT_EQ(asker.Asked.size(), 1) << "no new question";
    QByteArray expected = moved;
    Put(expected, FramePtrAt(Game::ThreeAnimations, 0, 1), PatternBytes(12 * 32, 60));
    Put(expected, FreeStart, PatternBytes(12 * 32, 60).left(8 * 32));
    ExpectFile(expected);
}

TEST_F(SaveAnimations, AnEditedHeaderIsRewrittenInItsPlace)
{
    Load(Game::ThreeAnimations);
    state->Headers[1].Speed = 6;
    state->Headers[1].SpeedMask = 63;
    state->Headers[1].Slot = 40;
    state->Anims[1].HeaderChanged = true;

    EXPECT_EQ(Save(), TSaveResult::Saved);
    EXPECT_TRUE(asker.Asked.isEmpty());
    QByteArray header = TableHeader(Game::ThreeAnimations, 1);
    header[4] = 6;
    header[6] = 63;
    header[7] = 40;
    QByteArray expected = loaded;
    Put(expected, TableOf(Game::ThreeAnimations) + 16, header);
    ExpectFile(expected);
}

// The one animation of tileset 1 has two steps of four tiles; eight steps
// need 8 x 128 bytes of frames and 32 of pointers.
TEST_F(SaveAnimations, MoreStepsMoveFramesAndPointerTableToTheChosenSpace)
{
    Load(Game::OneAnimation);
    SetSteps(0, 7, false, 8);
    asker.Answers << FreeStart;

    EXPECT_EQ(Save(), TSaveResult::Saved);
    EXPECT_EQ(asker.Asked, (QList<QPair<qint32, QString>> { { 1056, "Imagedata of Anim 0" } }));
    EXPECT_EQ(Infos(), QStringList { Saved });

    const QList<QByteArray>& frames = game.oneAnimation[0].frames;
    QByteArray expected = loaded;
    QByteArray block = frames[0] + frames[1] + Zeros(6 * 128);
    for (int j = 0; j < 8; ++j)
        block += WordBytes(0x08000000u + quint32(FreeStart + 128 * j));
    Put(expected, FreeStart, block);
    QByteArray header = TableHeader(Game::OneAnimation, 0);
    Put(header, 0, WordBytes(0x08000000u + quint32(FreeStart + 1024)));
    header[10] = 7;
    Put(expected, TableOf(Game::OneAnimation), header);
    ExpectFile(expected);
    EXPECT_EQ(state->Headers[0].FramesPtr, 0x08000000u + quint32(FreeStart + 1024));
}

// Steps 0 and 2 of animation 0 share one frame: it is placed once, and both
// point at it, so they still share it when loaded again.
TEST_F(SaveAnimations, SharedFramesArePlacedOnce)
{
    Load(Game::ThreeAnimations);
    SetSteps(0, 5, true, 5);
    const qint32 frame = 12 * 32;
    asker.Answers << FreeStart;

    EXPECT_EQ(Save(), TSaveResult::Saved);
    EXPECT_EQ(asker.Asked.value(0).first, 4 * frame + 5 * 4);

    const QList<QByteArray>& frames = game.threeAnimations[0].frames;
    QByteArray block = frames[0] + frames[1] + Zeros(2 * frame);
    for (int at : { 0, 1, 0, 2, 3 })
        block += WordBytes(0x08000000u + quint32(FreeStart + frame * at));
    QByteArray expected = loaded;
    Put(expected, FreeStart, block);
    QByteArray header = TableHeader(Game::ThreeAnimations, 0);
    Put(header, 0, WordBytes(0x08000000u + quint32(FreeStart + 4 * frame)));
    header[10] = 5;
    Put(expected, TableOf(Game::ThreeAnimations), header);
    ExpectFile(expected);

    Load(Game::ThreeAnimations);
    EXPECT_EQ(state->Anims[0].Frames[0], state->Anims[0].Frames[2]);
    EXPECT_EQ(state->Anims[0].Frames.size(), 5);
}

// A new tile amount relocates too; every frame is written at the new size.
TEST_F(SaveAnimations, AnotherTileAmountRelocatesFramesOfTheNewSize)
{
    Load(Game::OneAnimation);
    TAnimData& d = state->Anims[0];
    state->Headers[0].TileAmount = 2;
    d.FrameSize = 64;
    for (TFrame& f : d.Frames)
        f->resize(64);
    d.SizeChanged = d.HeaderChanged = true;
    asker.Answers << FreeStart;

    EXPECT_EQ(Save(), TSaveResult::Saved);
    EXPECT_EQ(asker.Asked.value(0).first, 2 * 64 + 8);
    const QList<QByteArray>& frames = game.oneAnimation[0].frames;
    QByteArray expected = loaded;
    Put(expected, FreeStart,
        frames[0].left(64) + frames[1].left(64) + WordBytes(0x08000000u + quint32(FreeStart))
            + WordBytes(0x08000000u + quint32(FreeStart + 64)));
    QByteArray header = TableHeader(Game::OneAnimation, 0);
    Put(header, 0, WordBytes(0x08000000u + quint32(FreeStart + 128)));
    header[12] = 2;
    Put(expected, TableOf(Game::OneAnimation), header);
    ExpectFile(expected);
}

// One question for all new data: the new animation's frame and pointer go
// first, then the table of all four with AnimAmount 4, and the tileset
// header points at it.
TEST_F(SaveAnimations, AnAddedAnimationGetsItsDataAndANewTable)
{
    Load(Game::ThreeAnimations);
    ASSERT_TRUE(AddAnimation(*state));
    const qint32 table = FreeStart + 36;
    asker.Answers << FreeStart;

    EXPECT_EQ(Save(), TSaveResult::Saved);
    EXPECT_EQ(asker.Asked,
        (QList<QPair<qint32, QString>> { { 36 + 64,
            QStringLiteral("New data of tileset %1 (Imagedata of Anim 3, AnimHeader data)")
                .arg(state->Tileset.Number) } }));
    EXPECT_EQ(Infos(), QStringList { Saved });

    QByteArray expected = loaded;
    Put(expected, FreeStart, Zeros(32) + WordBytes(0x08000000u + quint32(FreeStart)));
    QByteArray headers;
    for (int i = 0; i < 3; ++i) {
        QByteArray h = TableHeader(Game::ThreeAnimations, i);
        h[15] = 4;
        headers += h;
    }
    headers += HeaderBytes(0x08000000u + quint32(FreeStart + 32), 4, 0, 1, 0, 0, 1, 1, ModularFlag, 4);
    Put(expected, table, headers);
    Put(expected, AnimPtrSite(Game::ThreeAnimations), WordBytes(0x08000000u + quint32(table)));
    ExpectFile(expected);
    EXPECT_EQ(state->Tileset.AnimOffset, table);
    EXPECT_FALSE(state->CountChanged);
}

TEST_F(SaveAnimations, AddingToATilesetWithoutTable)
{
    Load(Game::NoAnimations);
    ASSERT_TRUE(AddAnimation(*state));
    asker.Answers << FreeStart;

    EXPECT_EQ(Save(), TSaveResult::Saved);
    EXPECT_EQ(asker.Asked,
        (QList<QPair<qint32, QString>> { { 36 + 16,
            QStringLiteral("New data of tileset %1 (Imagedata of Anim 0, AnimHeader data)")
                .arg(state->Tileset.Number) } }));
    QByteArray expected = loaded;
    Put(expected, FreeStart, Zeros(32) + WordBytes(0x08000000u + quint32(FreeStart)));
    Put(expected, FreeStart + 36,
        HeaderBytes(0x08000000u + quint32(FreeStart + 32), 4, 0, 1, 0, 0, 1, 1, ModularFlag, 1));
    Put(expected, AnimPtrSite(Game::NoAnimations), WordBytes(0x08000000u + quint32(FreeStart + 36)));
    ExpectFile(expected);
}

TEST_F(SaveAnimations, RemovingTheOnlyAnimationClearsAnimPtrWithoutAsking)
{
    Load(Game::OneAnimation);
    ASSERT_TRUE(RemoveAnimation(*state, 0));

    EXPECT_EQ(Save(), TSaveResult::Saved);
    EXPECT_TRUE(asker.Asked.isEmpty());
    QByteArray expected = loaded;
    Put(expected, AnimPtrSite(Game::OneAnimation), Zeros(4));
    ExpectFile(expected);
    EXPECT_EQ(state->Tileset.AnimOffset, 0);
}

// Only the table moves: the remaining animations keep their frames.
TEST_F(SaveAnimations, RemovingOneOfThreeWritesTheShorterTable)
{
    Load(Game::ThreeAnimations);
    ASSERT_TRUE(RemoveAnimation(*state, 1));
    asker.Answers << FreeStart;

    EXPECT_EQ(Save(), TSaveResult::Saved);
    EXPECT_EQ(asker.Asked, (QList<QPair<qint32, QString>> { { 32, "AnimHeader data" } }));
    QByteArray first = TableHeader(Game::ThreeAnimations, 0), last = TableHeader(Game::ThreeAnimations, 2);
    first[15] = last[15] = 2;
    QByteArray expected = loaded;
    Put(expected, FreeStart, first + last);
    Put(expected, AnimPtrSite(Game::ThreeAnimations), WordBytes(0x08000000u + quint32(FreeStart)));
    ExpectFile(expected);
}

// The one question comes before anything is written: a cancel writes
// nothing and keeps every mark for the next save, which places the new
// frames and the table together.
TEST_F(SaveAnimations, CancelAtTheQuestion)
{
    Load(Game::ThreeAnimations);
    ASSERT_TRUE(AddAnimation(*state));
    *state->Anims[0].Frames[1] = PatternBytes(12 * 32, 80);
    state->Anims[0].ImagesChanged = true;

    EXPECT_EQ(Save(), TSaveResult::Aborted);
    EXPECT_EQ(Infos(), QStringList { Aborted });
    ExpectFile(loaded);
    EXPECT_TRUE(state->Anims[0].ImagesChanged);
    EXPECT_TRUE(state->Anims[3].StepsChanged);
    EXPECT_TRUE(state->CountChanged);
    EXPECT_EQ(state->Tileset.AnimOffset, TableOf(Game::ThreeAnimations));

    asker.Asked.clear();
    asker.Answers << FreeStart;
    EXPECT_EQ(Save(), TSaveResult::Saved);
    EXPECT_EQ(asker.Asked.size(), 1);
    EXPECT_EQ(asker.Asked[0].first, 36 + 64);
    QByteArray expected = loaded;
    Put(expected, FramePtrAt(Game::ThreeAnimations, 0, 1), PatternBytes(12 * 32, 80));
    Put(expected, FreeStart, Zeros(32) + WordBytes(0x08000000u + quint32(FreeStart)));
    EXPECT_EQ(Bytes().mid(FramePtrAt(Game::ThreeAnimations, 0, 1), 12 * 32), PatternBytes(12 * 32, 80));
    EXPECT_EQ(Bytes().mid(FreeStart, 36), expected.mid(FreeStart, 36));
    EXPECT_EQ(WordIn(Bytes(), AnimPtrSite(Game::ThreeAnimations)), 0x08000000u + quint32(FreeStart + 36));
}

// What was loaded can be saved and loaded again unchanged: the headers, the
// frames and the sharing of frames.
TEST_F(SaveAnimations, WhatIsSavedLoadsAgain)
{
    Load(Game::ThreeAnimations);
    ASSERT_TRUE(AddAnimation(*state));
    SetSteps(1, 5, true, 5);
    *state->Anims[3].Frames[0] = PatternBytes(32, 90);
    asker.Answers << FreeStart << FreeStart + 0x800 << FreeStart + 0x900;
    ASSERT_EQ(Save(), TSaveResult::Saved);
    const TAnimHeaderArray headers = state->Headers.mid(0, 4);
    QList<QByteArray> frames;
    for (const TAnimData& d : state->Anims)
        for (const TFrame& f : d.Frames)
            frames << *f;

    state->Tileset.Number = -1;
    Load(Game::ThreeAnimations);
    ASSERT_EQ(state->Count, 4);
    EXPECT_EQ(state->Headers.mid(0, 4), headers);
    QList<QByteArray> reloaded;
    for (const TAnimData& d : state->Anims)
        for (const TFrame& f : d.Frames)
            reloaded << *f;
    EXPECT_EQ(reloaded, frames);
}

// Animations in memory that cannot be the loaded tileset's are never
// written through its slot.
TEST_F(SaveAnimations, RefusesAStateThatIsNotTheLoadedTilesets)
{
    const struct {
        const char* what;
        std::function<void(TTilesetAnimData&)> spoil;
        const char* message;
    } cases[] = {
        { "no tileset loaded (a failed load)", [](TTilesetAnimData& s) { s.Tileset.Number = -1; },
            TAnimSaving::NoTilesetMessage },
        { "fewer animations than counted", [](TTilesetAnimData& s) { s.Anims.removeLast(); },
            TAnimSaving::MismatchMessage },
        { "a table that cannot be read (a load that failed at the table)",
            [](TTilesetAnimData& s) { s.Tileset.AnimOffset = 0x0FFFFF0; }, TAnimSaving::MismatchMessage },
        { "a table in place but none loaded", [](TTilesetAnimData& s) { s.Tileset.AnimOffset = 0; },
            TAnimSaving::MismatchMessage },
        { "edited pixels of fewer frames than steps",
            [](TTilesetAnimData& s) {
                s.Anims[1].Frames.removeLast();
                s.Anims[1].ImagesChanged = true;
            },
            TAnimSaving::MismatchMessage },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load(Game::ThreeAnimations);
        state->Headers[0].Speed = 7;
        state->Anims[0].HeaderChanged = true;
        c.spoil(*state);
        EXPECT_EQ(Save(), TSaveResult::Refused);
        EXPECT_EQ(messages.Errors(), QStringList { QString::fromLatin1(c.message) });
        EXPECT_TRUE(Infos().isEmpty());
        ExpectFile(loaded);
        state->Tileset.Number = -1;
    }
}

// A place the ROM would refuse is refused before the save writes anything of
// the block; the question comes again, and giving up there ends the save.
TEST_F(SaveAnimations, AChosenPlaceTheRomWouldRefuseIsAskedAgain)
{
    const struct {
        const char* what;
        qint32 answer;
        const char* reason;
    } cases[] = {
        { "in the first kilobyte", 0x200, "Sorrel does not write at or below $000400" },
        { "running past the end", FreeStart + FreeSize - 100, "it lies outside the file" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load(Game::OneAnimation);
        SetSteps(0, 7, false, 8);
        asker.Asked.clear();
        asker.Answers = { c.answer };
        EXPECT_EQ(Save(), TSaveResult::Aborted);
        EXPECT_EQ(asker.Asked.size(), 2);
        ASSERT_EQ(messages.Errors().size(), 1);
        EXPECT_TRUE(messages.Errors()[0].contains(QString::fromLatin1(c.reason)))
            << messages.Errors()[0].toStdString();
        EXPECT_EQ(Infos(), QStringList { Aborted });
        ExpectFile(loaded);
        EXPECT_TRUE(state->Anims[0].StepsChanged) << "offered again by the next save";
        state->Tileset.Number = -1;
    }
}

} // namespace
