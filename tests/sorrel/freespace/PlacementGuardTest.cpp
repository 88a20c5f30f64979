// SPDX-License-Identifier: GPL-2.0-or-later
#include "freespace/PlacementGuard.h"
#include "RomBuilder.h"
#include "ScriptedFreeOffsetAsker.h"
#include "SorrelTestSupport.h"
#include "rom/Errors.h"
#include "rom/Rom.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The layout below puts Free, at 0x2000, in the 0xFF tail that starts after Data's 0x100 bytes, at
// 0x1900.
constexpr qint32 RomSize = 0x4000;
// Data (0x11) up to 0x1000, 0xFF up to Data, 0x100 bytes of data at Data, 0xFF
// from there to the end of the file.
constexpr qint32 Data = 0x1800;
constexpr qint32 Free = 0x2000;

class PlacementGuardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RomBuilder image(RomSize, char(0x11));
        image.GameCode("BPRE").Fill(0x1000, Data - 0x1000, char(0xFF));
        image.Fill(Data + 0x100, RomSize - Data - 0x100, char(0xFF));
        rom.FileName = image.WriteTo(dir.filePath("guard.gba"));
        rom.OpenFile();
        ASSERT_TRUE(rom.Opened);
    }
    void TearDown() override { rom.CloseFile(); }

    // Asks once for size bytes; the guard goes on asking while it refuses.
    qint32 Ask(qint32 size, const QString& caption = QStringLiteral("Block"))
    {
        // Clearing the recorders first means each check after Ask sees only what that one call
        // asked or said.
        asker.Asked.clear();
        messages.Messages.clear();
        messages.Questions.clear();
        return guard.AskFreeOffset(size, caption);
    }

    QTemporaryDir dir;
    TRom rom;
    MessageRecorder messages;
    ScriptedFreeOffsetAsker asker;
    // The guard treats 0xFF as the free-space byte and asks through asker. It is declared after
    // rom and asker, so both exist when it is built.
    TPlacementGuard guard { rom, 0xFF, asker };
};

TEST_F(PlacementGuardTest, AFreePlaceIsTakenAtOnceAndClaimed)
{
    // Every byte at Free is 0xFF, so the first answer is taken with no message or question and is
    // claimed with its size and caption.
    asker.Answers = { Free };
    EXPECT_EQ(Ask(0x20, QStringLiteral("AnimHeader data")), Free);
    EXPECT_EQ(asker.Asked, (QList<QPair<qint32, QString>> { { 0x20, "AnimHeader data" } }));
    EXPECT_TRUE(messages.Messages.isEmpty());
    EXPECT_TRUE(messages.Questions.isEmpty());
    ASSERT_EQ(guard.Claimed().size(), 1);
    EXPECT_EQ(guard.Claimed()[0].Start, Free);
    EXPECT_EQ(guard.Claimed()[0].Size, 0x20);
    EXPECT_EQ(guard.Claimed()[0].What, QStringLiteral("AnimHeader data"));
}

TEST_F(PlacementGuardTest, GivingUpIsPassedOnWithoutAMessage)
{
    // With no scripted answer, the asker gives -1. The guard returns that after one question, says
    // nothing and claims nothing.
    EXPECT_EQ(Ask(0x20), -1);
    EXPECT_EQ(asker.Asked.size(), 1);
    EXPECT_TRUE(messages.Messages.isEmpty());
    EXPECT_TRUE(guard.Claimed().isEmpty());
}

// Each refusal names the block, its range and the reason, and the question
// comes again; the next answer is taken.
TEST_F(PlacementGuardTest, RefusedPlacesAreNamedAndAskedAgain)
{
    // The protected bytes are 0x2100–0x2103 and the placed block covers 0x2040–0x207F, so the
    // cases below can run into either of them.
    guard.Protect(Free + 0x100, 4, QStringLiteral("the header of tileset 2"));
    asker.Answers = { Free + 0x40 };
    ASSERT_EQ(Ask(0x40, QStringLiteral("Imagedata of Anim 3")), Free + 0x40);

    // Ranges in the messages are inclusive: 32 bytes at 0x3FF0 end at 0x400F. A typed -16 shows as
    // $FFFFFFF0. A block starting on 0x207F, the last byte of the earlier block, already overlaps
    // it.
    const struct {
        const char* what;
        qint32 pos;
        qint32 size;
        const char* message;
    } cases[] = {
        { "past the end of the file", RomSize - 0x10, 0x20,
            "Cannot put \"Block\" (32 bytes) at $003FF0–$00400F: it lies outside the file ($000000–$003FFF). "
            "Choose another place." },
        { "wholly behind the file", 0x7FFFFFF0, 0x20,
            "Cannot put \"Block\" (32 bytes) at $7FFFFFF0–$8000000F: it lies outside the file "
            "($000000–$003FFF). Choose another place." },
        { "a negative offset typed", -16, 0x20,
            "Cannot put \"Block\" (32 bytes) at $FFFFFFF0–$00000F: it lies outside the file "
            "($000000–$003FFF). Choose another place." },
        { "in the first kilobyte", 0x400, 0x20,
            "Cannot put \"Block\" (32 bytes) at $000400–$00041F: Sorrel does not write at or below $000400. "
            "Choose another place." },
        { "the block placed before, prefilled again", Free + 0x40, 0x20,
            "Cannot put \"Block\" (32 bytes) at $002040–$00205F: it overlaps \"Imagedata of Anim 3\" "
            "($002040–$00207F), already placed by this command. Choose another place." },
        { "the last byte of the block placed before", Free + 0x7F, 0x20,
            "Cannot put \"Block\" (32 bytes) at $00207F–$00209E: it overlaps \"Imagedata of Anim 3\" "
            "($002040–$00207F), already placed by this command. Choose another place." },
        { "running into the block placed before", Free + 0x24, 0x20,
            "Cannot put \"Block\" (32 bytes) at $002024–$002043: it overlaps \"Imagedata of Anim 3\" "
            "($002040–$00207F), already placed by this command. Choose another place." },
        { "over a place the command writes", Free + 0xF0, 0x20,
            "Cannot put \"Block\" (32 bytes) at $0020F0–$00210F: it overlaps the header of tileset 2 "
            "($002100–$002103), which this command writes. Choose another place." },
    };
    // In each case, the refused answer brings one error and a second question, and Free+0x200 is
    // then accepted. Afterwards, Reset, Protect and the 0x40 block set up the same state for the
    // next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        asker.Answers = { c.pos, Free + 0x200 };
        EXPECT_EQ(Ask(c.size), Free + 0x200);
        EXPECT_EQ(asker.Asked, (QList<QPair<qint32, QString>> { { c.size, "Block" }, { c.size, "Block" } }));
        EXPECT_EQ(messages.Errors(), QStringList { QString::fromUtf8(c.message) });
        EXPECT_TRUE(messages.Questions.isEmpty());
        guard.Reset();
        guard.Protect(Free + 0x100, 4, QStringLiteral("the header of tileset 2"));
        asker.Answers = { Free + 0x40 };
        ASSERT_EQ(Ask(0x40, QStringLiteral("Imagedata of Anim 3")), Free + 0x40);
    }
}

TEST_F(PlacementGuardTest, TheEdgesOfWhatMayBeUsed)
{
    guard.Protect(Free + 0x100, 4, QStringLiteral("a pointer"));
    const struct {
        const char* what;
        qint32 pos;
        qint32 size;
    } fits[] = {
        { "ending with the last byte of the file", RomSize - 0x20, 0x20 },
        { "ending right before a protected place", Free + 0xE0, 0x20 },
        { "starting right after a protected place", Free + 0x104, 0x20 },
        { "right behind the block placed before", Free + 0x124, 0x20 },
    };
    // No Reset runs between these, so each fit stays claimed. The fourth starts at 0x2124, right
    // after the third's 0x2104–0x2123.
    for (const auto& c : fits) {
        SCOPED_TRACE(c.what);
        asker.Answers = { c.pos };
        EXPECT_EQ(Ask(c.size), c.pos);
        EXPECT_TRUE(messages.Messages.isEmpty());
    }
    // The first offset Sorrel writes at, and the last one it does not.
    RomBuilder low(RomSize, char(0xFF));
    low.GameCode("BPRE");
    rom.CloseFile();
    rom.FileName = low.WriteTo(dir.filePath("low.gba"));
    rom.OpenFile();
    guard.Reset();
    asker.Answers = { TPlacementGuard::LowestWritable - 1, TPlacementGuard::LowestWritable };
    EXPECT_EQ(Ask(4), TPlacementGuard::LowestWritable);
    EXPECT_EQ(messages.Errors().size(), 1);
    EXPECT_THROW(rom.CheckChangePos(TPlacementGuard::LowestWritable - 1), EChangePosNull);
    EXPECT_NO_THROW(rom.CheckChangePos(TPlacementGuard::LowestWritable));
}

// The block's own size decides, whatever size the search was told: a short
// free run before Data is not enough for it.
TEST_F(PlacementGuardTest, BytesThatAreNotFreeAreOverwrittenOnlyWhenTheUserSaysYes)
{
    // 0x220 bytes at Data-0x10 = 0x17F0 end at 0x1A0F. Only Data's 0x100 bytes, 0x1800–0x18FF,
    // differ from 0xFF, which gives 544 bytes with 256 of them not free.
    const QString question = QString::fromUtf8(
        "\"Imagedata of Anim 0\" (544 bytes) at $0017F0–$001A0F: 256 of these bytes are not the "
        "free-space byte $FF, so they may hold data of the game. Overwrite them?");
    asker.Answers = { Data - 0x10, Data - 0x10 };
    // The first No makes the guard ask for a place again, the same place comes back, and the
    // second answer, Yes, accepts it. The question defaults to No.
    messages.YesNoAnswers = { false, true };
    EXPECT_EQ(Ask(0x220, QStringLiteral("Imagedata of Anim 0")), Data - 0x10);
    EXPECT_EQ(asker.Asked.size(), 2) << "No asks for the place again";
    ASSERT_EQ(messages.Questions.size(), 2);
    EXPECT_EQ(messages.Questions[0].Text, question);
    EXPECT_FALSE(messages.Questions[0].DefaultYes);
    EXPECT_TRUE(messages.Messages.isEmpty());
    EXPECT_EQ(guard.Claimed().size(), 1);

    // Without an answer the default, No, holds: the user gives up at last.
    guard.Reset();
    // All 0x10 bytes at Data are data. The one question gets the default No, and the asker has no
    // answer left, so -1 comes back.
    asker.Answers = { Data };
    EXPECT_EQ(Ask(0x10), -1);
    EXPECT_EQ(messages.Questions.size(), 1);
    EXPECT_TRUE(guard.Claimed().isEmpty());
}

TEST_F(PlacementGuardTest, CountsTheBytesThatAreNeitherFillerNorFreed)
{
    // A range counts only bytes that are neither the filler nor freed. Data-4 for 8 bytes gives
    // four 0xFF bytes and four data bytes, so 4. Freeing 0x20 of Data's 0x100 leaves 0xE0. The
    // range 0x800–0x37FF holds 0x800 data bytes below 0x1000 plus those 0xE0.
    EXPECT_EQ(guard.NonFreeBytes(Free, 0x100), 0);
    EXPECT_EQ(guard.NonFreeBytes(Data - 4, 8), 4);
    EXPECT_EQ(guard.NonFreeBytes(Data, 0x100), 0x100);
    guard.CountAsFree(Data + 0x10, 0x20);
    EXPECT_EQ(guard.NonFreeBytes(Data, 0x100), 0xE0);
    EXPECT_EQ(guard.NonFreeBytes(0x800, 0x3000), 0x800 + 0xE0);

    asker.Answers = { Data + 0x10 };
    EXPECT_EQ(Ask(0x20), Data + 0x10) << "freed space is taken without asking";
    EXPECT_TRUE(messages.Questions.isEmpty());

    // With 0x11 as the filler, the data bytes count as free and 0xFF bytes do not, so two of the
    // four bytes at Data-2 count.
    TPlacementGuard zeros(rom, 0x11, asker);
    EXPECT_EQ(zeros.NonFreeBytes(Data, 0x100), 0) << "the configured filler byte counts";
    EXPECT_EQ(zeros.NonFreeBytes(Data - 2, 4), 2);
    // The range reaches past the end of the file, so all 4 bytes count as not free, even the two
    // 0xFF bytes inside the file.
    EXPECT_EQ(guard.NonFreeBytes(RomSize - 2, 4), 4) << "nothing outside the file is free";
}

// What the command's open transaction wrote is off limits, whoever wrote it.
TEST_F(PlacementGuardTest, BytesWrittenEarlierInTheCommandAreRefused)
{
    TRomTransaction command(rom);
    // These bytes are still 0xFF, so the filler test alone would accept them. Only the open
    // transaction's record of the write makes the guard refuse Free, while Free+0x18 starts right
    // after the written range.
    rom.WriteBlock(Free + 0x10, QByteArray(8, char(0xFF)));
    asker.Answers = { Free, Free + 0x18 };
    EXPECT_EQ(Ask(0x20), Free + 0x18);
    EXPECT_EQ(messages.Errors(),
        QStringList { QString::fromUtf8("Cannot put \"Block\" (32 bytes) at $002000–$00201F: it overlaps "
                                        "$002010–$002017, which this command has already written. Choose "
                                        "another place.") });
    // After Commit the written bytes are no longer off limits. The block claimed at 0x2018–0x2037
    // does not touch 0x2000–0x200F, so Free is accepted.
    command.Commit();

    // A later command may use it again.
    asker.Answers = { Free };
    EXPECT_EQ(Ask(0x10), Free);
}

} // namespace
