// SPDX-License-Identifier: GPL-2.0-or-later
// The Insert Routine command: signature check, conversion of the game's own
// routines, installation, and what it leaves in the animation state.
#include "InstallFixture.h"
#include "ThumbFixtures.h"
#include "anim/RoutineConversion.h"
#include "rom/Errors.h"

#include <QtEndian>

namespace {
using namespace InstallLayout;

// Tileset 1 and the last tileset start the general tileset's routine (five
// animations), tileset 2 the sorting case (three); the others have none.
class InsertRoutineClick : public InstallFixture {
protected:
    // Builds a FireRed game with five tilesets and places the THUMB fixture code. Each tileset's
    // AnimPtr is then rewritten to hold a start-up routine's address plus one (the THUMB bit), or
    // zero where startups gives 0. The loaded tileset number 3 lets the tests see whether the
    // command resets it or leaves it alone.
    void SetUp() override
    {
        Build("BPRE", 5);
        ThumbFixtures::PlaceCode(image);
        const qint32 startups[]
            = { 0, ThumbSymbol::init_general, ThumbSymbol::init_sort, 0, ThumbSymbol::init_general };
        for (qint32 n = 0; n < 5; ++n)
            data->TilesetHeader(chain.tilesetTable + 24 * n,
                { .tiles = Graphics,
                    .palettes = Graphics,
                    .blocks = Graphics,
                    .anim = startups[n] ? startups[n] + 1 : 0,
                    .attr = Graphics + 0x100 });
        Open();
        state->Tileset.Number = 3; // a tileset loaded before
    }

    // What the conversion makes of the game's routines, on its own.
    TAnimHeaderArray Converted()
    {
        // Converts into a scratch state, so the result does not depend on what the command itself
        // leaves in state. Last is the index of the last header used, so mid(0, Last + 1) yields
        // the whole list, or an empty list when Last is -1.
        TTilesetAnimData scratch;
        QList<qint32> counts;
        TRoutineConversion(rom, *config).ConvertTilesetRoutines(scratch, counts);
        // The counts are per tileset: 5 + 3 + 5 gives the 13 headers checked below.
        EXPECT_EQ(counts, (QList<qint32> { 0, 5, 3, 0, 5 }));
        return scratch.Headers.mid(0, scratch.Last + 1);
    }
};

TEST_F(InsertRoutineClick, InstallsTheConvertedHeaders)
{
    const TAnimHeaderArray converted = Converted();
    ASSERT_EQ(converted.size(), 13);
    asker.Answers << FreeSpace;
    ASSERT_EQ(InsertRoutineCommand(), TInsertRoutineResult::Installed);
    EXPECT_TRUE(messages.Messages.isEmpty());
    // The size asked for is 13 headers of 16 bytes plus the 332 bytes of part 2, which makes 540.
    EXPECT_EQ(asker.Asked.value(0), qMakePair(13 * 16 + 332, QStringLiteral("Change Routine")));

    const QByteArray after = FileBytes();
    // T is where the header block begins, 0x140 past the chosen FreeSpace.
    const qint32 T = 0xA140;
    TAnimHeaderArray written;
    for (qint32 i = 0; i < 13; ++i)
        written << DecodeAnimHeader(
            std::span<const quint8, 16>(reinterpret_cast<const quint8*>(after.constData()) + T + 16 * i, 16));
    EXPECT_EQ(written, converted);
    EXPECT_EQ(written[0].FramesPtr, ThumbFixtures::DataPointer(ThumbSymbol::frames_general_flower));

    // The tables follow one another from T: tileset 1 at T, tileset 2 after five headers (T + 80),
    // and tileset 4 after eight headers (T + 128). Tilesets with no routine get zero.
    const quint32 expected[] = { 0, 0x08000000u + T, 0x08000000u + T + 80, 0, 0x08000000u + T + 128 };
    for (qint32 n = 0; n < 5; ++n)
        EXPECT_EQ(WordAt(after, AnimPtrAt(n)), expected[n]) << "tileset " << n;
    // The game's signature 0004000C0988 is replaced by the installed one, which is what later
    // calls test for.
    EXPECT_EQ(rom.ReadHexString(entries.animateTiles + 16, 6), "000001210902");

    // The state keeps the conversion's list; no tileset counts as loaded.
    EXPECT_EQ(state->Headers.mid(0, state->Last + 1), converted);
    EXPECT_EQ(state->Tileset.Number, -1);
}

TEST_F(InsertRoutineClick, CancelledAfterTheConversionWritesNothing)
{
    const QByteArray before = FileBytes();
    // No answer is queued, so the asker returns -1 and the command stops after its single
    // question.
    EXPECT_EQ(InsertRoutineCommand(), TInsertRoutineResult::Aborted);
    EXPECT_EQ(asker.Asked.size(), 1);
    EXPECT_EQ(messages.Infos(), QStringList { "Inserting Routine aborted." });
    EXPECT_TRUE(messages.Errors().isEmpty());
    EXPECT_TRUE(FileBytes() == before);
    // The conversion runs before the question, so the loaded tileset is already given up even
    // though nothing is written.
    EXPECT_EQ(state->Tileset.Number, -1) << "the conversion used the slot";
}

// The second case differs from the game's signature only in its last byte, yet it is still
// refused. The refusal comes before any conversion or question, so state and file keep everything.
TEST_F(InsertRoutineClick, OnlyTheGamesOwnRoutineIsReplaced)
{
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        { "installed", QByteArray::fromHex("000001210902") },
        { "neither", QByteArray::fromHex("0004000C0989") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rom.WriteBlock(entries.animateTiles + 16, c.bytes);
        const QByteArray before = FileBytes();
        // Resetting the recorder and the answer queue makes each case's checks see only its own
        // call.
        messages.Messages.clear();
        asker.Answers = { FreeSpace };
        EXPECT_EQ(InsertRoutineCommand(), TInsertRoutineResult::NotOwnRoutine);
        EXPECT_EQ(messages.Messages,
            (QList<QPair<MessageKind, QString>> { { MessageKind::Error, "Routine is allready inserted." } }));
        EXPECT_TRUE(asker.Asked.isEmpty());
        EXPECT_TRUE(FileBytes() == before);
        EXPECT_EQ(state->Last, -1) << "nothing converted";
        EXPECT_EQ(state->Tileset.Number, 3) << "the loaded tileset stays";
    }
}

// The signature lies 16 bytes behind animate_tiles, which the settings give.
TEST_F(InsertRoutineClick, ASignatureBehindTheEndOfTheFileIsAReadError)
{
    // RomSize - 16 puts the signature exactly at the end of the file. 0x7FFFFFF8 + 16 passes the
    // largest qint32. Both must throw before anything is written.
    for (const qint32 at : { RomSize - 16, 0x7FFFFFF8 }) {
        config->animate_tiles = at;
        const QByteArray before = FileBytes();
        EXPECT_THROW(InsertRoutineCommand(), EReadBehindEndOfFile) << at;
        EXPECT_TRUE(FileBytes() == before);
    }
}

TEST_F(InsertRoutineClick, SucceedsOnceThenRefuses)
{
    // The second answer is never taken, because the second call stops at the signature check.
    asker.Answers << FreeSpace << FreeSpace + 0x400;
    ASSERT_EQ(InsertRoutineCommand(), TInsertRoutineResult::Installed);
    const QByteArray once = FileBytes();
    EXPECT_EQ(InsertRoutineCommand(), TInsertRoutineResult::NotOwnRoutine);
    EXPECT_EQ(messages.Errors(), QStringList { "Routine is allready inserted." });
    EXPECT_TRUE(FileBytes() == once);
}
} // namespace
