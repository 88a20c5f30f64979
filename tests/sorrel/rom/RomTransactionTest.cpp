// SPDX-License-Identifier: GPL-2.0-or-later
#include "RomBuilder.h"
#include "SorrelTestSupport.h"
#include "rom/Errors.h"
#include "rom/Messages.h"
#include "rom/Rom.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test opens a fresh 0x2000-byte ROM through FileName and OpenFile and keeps its bytes in
// original for comparison.
class RomTransaction : public ::testing::Test {
protected:
    static constexpr qint32 L = 0x2000;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        RomBuilder b(L);
        b.GameCode("BPRE");
        for (qint32 i = 0x100; i < L; ++i)
            b.Byte(i, quint8(i * 7));
        path = b.WriteTo(dir.filePath("rom.gba"));
        original = ReadWholeFile(path);
        rom.FileName = path;
        rom.OpenFile();
        ASSERT_TRUE(rom.Opened);
    }

    // The file and the in-memory view must never part.
    void ExpectFileIs(const QByteArray& expected)
    {
        EXPECT_EQ(ReadWholeFile(path), expected);
        EXPECT_EQ(rom.View(), QByteArrayView(expected));
    }

    QTemporaryDir dir;
    QString path;
    QByteArray original;
    TRom rom;
};

TEST_F(RomTransaction, ReadsComeFromTheViewAndWritesReachBoth)
{
    EXPECT_EQ(rom.View().size(), L);
    EXPECT_EQ(rom.ReadByteRaw(0x123), quint8(0x123 * 7));
    // The write must reach both the file and the view.
    rom.WriteWord(0x800, 0x11223344);
    QByteArray expected = original;
    expected.replace(0x800, 4, QByteArray("\x44\x33\x22\x11", 4));
    ExpectFileIs(expected);
}

TEST_F(RomTransaction, RollbackPutsEveryByteBackNewestFirst)
{
    {
        TRomTransaction t(rom);
        rom.WriteWord(0x800, 0xAAAAAAAA);
        rom.WriteBlock(0x802, QByteArray(16, '\x5B')); // overlaps the first write
        rom.WriteHalfword(L - 2, 0xBEEF);
        // Each write is one entry of the pending change, the overlapping one included.
        EXPECT_EQ(rom.PendingChange().size(), 3);
    }
    // Leaving the block without Commit rolls back; undoing newest first puts bytes 0x802..0x803
    // back to their original values rather than to the 0xAA of the first write.
    ExpectFileIs(original);
    EXPECT_FALSE(rom.InTransaction());
}

TEST_F(RomTransaction, ErrorAtTheKthWriteLeavesTheFileUnchanged)
{
    // For k = 1..3 the hook throws at the k-th write, so 0, 1 or 2 writes have already landed; the
    // exception leaving the block must undo them.
    for (int k = 1; k <= 3; ++k) {
        int writes = 0;
        rom.BeforeEachWrite = [&](qint32, qint32) {
            if (++writes == k)
                throw EInOutError(QStringLiteral("disk full"));
        };
        EXPECT_THROW(
            {
                TRomTransaction t(rom);
                rom.WriteWord(0x800, 1);
                rom.WriteWord(0x900, 2);
                rom.WriteWord(0xA00, 3);
                t.Commit();
            },
            EInOutError)
            << "k = " << k;
        ExpectFileIs(original);
    }
}

TEST_F(RomTransaction, NestedRollbackUndoesOnlyTheInnerWrites)
{
    TRomTransaction outer(rom);
    rom.WriteWord(0x800, 0x01020304);
    {
        TRomTransaction inner(rom);
        rom.WriteWord(0x900, 0x05060708);
    }
    // Word 0x900 holds its four original bytes again, rebuilt from the i * 7 pattern.
    EXPECT_EQ(rom.ReadWordRaw(0x900),
        quint32(quint8(0x900 * 7)) | quint32(quint8(0x901 * 7)) << 8 | quint32(quint8(0x902 * 7)) << 16
            | quint32(quint8(0x903 * 7)) << 24);
    {
        TRomTransaction inner(rom);
        rom.WriteWord(0xA00, 0x0A0B0C0D);
        EXPECT_TRUE(inner.Commit().isEmpty()) << "only the outermost commit hands out the change";
    }
    // The outer change lists the outer write and the committed inner write in order, and leaves
    // out the rolled-back write at 0x900.
    const TRomChange change = outer.Commit();
    ASSERT_EQ(change.size(), 2);
    EXPECT_EQ(change[0].Pos, 0x800);
    EXPECT_EQ(change[1].Pos, 0xA00);
}

TEST_F(RomTransaction, RevertAndReapplyRoundTrip)
{
    TRomTransaction t(rom);
    rom.WriteWord(0x800, 0xAAAAAAAA);
    // The two words overlap at 0x802 and 0x803, so the round trip also covers bytes written twice.
    rom.WriteWord(0x802, 0xBBBBBBBB);
    const TRomChange change = t.Commit();
    const QByteArray after = ReadWholeFile(path);

    rom.Revert(change);
    ExpectFileIs(original);
    rom.Reapply(change);
    ExpectFileIs(after);
}

TEST_F(RomTransaction, RevertRefusesBytesChangedSinceAndWritesNothing)
{
    TRomTransaction t(rom);
    rom.WriteWord(0x800, 0xAAAAAAAA);
    rom.WriteWord(0x900, 0xBBBBBBBB);
    const TRomChange change = t.Commit();
    rom.WriteBlock(0x800, QByteArray(1, 0));
    const QByteArray before = ReadWholeFile(path);
    // One byte at 0x800 changed after the commit, so the whole revert is refused and 0x900 is not
    // reverted either.
    EXPECT_THROW(rom.Revert(change), ERomChangedSince);
    ExpectFileIs(before);
}

TEST_F(RomTransaction, BackupHookRunsOnceAndCanRefuse)
{
    int calls = 0;
    bool refuse = true;
    // The hook runs before a write reaches the ROM, and throwing refuses that write.
    rom.BeforeFirstWrite = [&](TRom&) {
        ++calls;
        if (refuse)
            throw EVarkoError(QStringLiteral("no backup"));
    };
    EXPECT_THROW(rom.WriteWord(0x800, 1), EVarkoError);
    ExpectFileIs(original);
    refuse = false;
    rom.WriteWord(0x800, 1);
    rom.WriteWord(0x804, 2);
    // The refused attempt is the first call and the first accepted write the second; the write at
    // 0x804 makes no call.
    EXPECT_EQ(calls, 2) << "asked again after a refusal, then never again";
}

TEST(RomInMemory, OpensDetectsAndWritesOnlyTheImage)
{
    RomBuilder b(0x1000);
    b.GameCode("BPEE");
    TRom rom;
    rom.OpenInMemory(b.Image());
    ASSERT_TRUE(rom.Opened);
    // GameCode keeps the first three characters of the four-character code.
    EXPECT_EQ(rom.GameCode, QStringLiteral("BPE"));
    EXPECT_EQ(rom.FileLength, 0x1000);
    rom.WriteWord(0x800, 0xCAFEBABE);
    // The write reaches the in-memory image.
    EXPECT_EQ(rom.ReadWordRaw(0x800), 0xCAFEBABEu);

    RomBuilder unknown(0x1000);
    unknown.GameCode("ZZZZ");
    EXPECT_THROW(rom.OpenInMemory(unknown.Image()), EUnknownRomType);
    // A failed open leaves the ROM closed, so even raw reads fail.
    EXPECT_FALSE(rom.Opened);
    EXPECT_THROW(rom.ReadByteRaw(0x10), EInOutError);
}

} // namespace
