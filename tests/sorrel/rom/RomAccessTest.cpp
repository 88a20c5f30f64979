// SPDX-License-Identifier: GPL-2.0-or-later
#include "RomBuilder.h"
#include "SorrelTestSupport.h"
#include "rom/Errors.h"
#include "rom/Rom.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh 0x2000-byte ROM in its own temporary directory, opened through the dialog
// path with a scripted chooser that answers with the file's path.
class RomAccess : public ::testing::Test {
protected:
    static constexpr qint32 L = 0x2000;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        RomBuilder b(L);
        b.GameCode("BPRE");
        // Each byte from 0x100 on holds the low byte of its own position, so position 257 holds
        // 0x01 and any read can be checked against its offset.
        for (qint32 i = 0x100; i < L; ++i)
            b.Byte(i, quint8(i));
        path = b.WriteTo(dir.filePath("rom.gba"));
        ScriptedChooser chooser;
        chooser.Answers << path;
        rom.OpenWithDialog(chooser);
        ASSERT_TRUE(rom.Opened);
    }

    QTemporaryDir dir;
    QString path;
    TRom rom;
};

TEST_F(RomAccess, ReadAndWriteThresholds)
{
    // Reads at or below 256 are refused, and so are writes at or below 1024; one past each bound
    // is accepted.
    EXPECT_THROW(rom.ReadByte(256), EReadPosNull);
    EXPECT_EQ(rom.ReadByte(257), 257 & 0xFF);
    EXPECT_THROW(rom.WriteWord(1024, 1), EChangePosNull);
    rom.WriteWord(1025, 0xA1B2C3D4);
    EXPECT_EQ(rom.ReadWord(1025), 0xA1B2C3D4u);
    // The word is stored little endian and is already in the file on disk.
    EXPECT_EQ(ReadWholeFile(path).mid(1025, 4), QByteArray("\xD4\xC3\xB2\xA1", 4)) << "write must be in the file at once";
}

TEST_F(RomAccess, EndChecks)
{
    EXPECT_NO_THROW(rom.ReadWord(L - 4));
    // L - 4 is the last position where a word fits; from L - 3 its last byte would be at L.
    EXPECT_THROW(rom.ReadWord(L - 3), EReadBehindEndOfFile);
    const char data[3] = {1, 2, 3};
    EXPECT_NO_THROW(rom.WriteBlock(L - 2, data, 2));
    EXPECT_THROW(rom.WriteBlock(L - 2, data, 3), EChangeBehindEndOfFile);
    EXPECT_THROW(rom.WriteHalfword(L - 1, 0), EChangeBehindEndOfFile);
    // At L itself the test expects EInOutError, not EReadBehindEndOfFile.
    EXPECT_THROW(rom.ReadByte(L), EInOutError);
    // A zero-length write at position 0 throws nothing, although position 0 lies in the refused
    // range.
    EXPECT_NO_THROW(rom.WriteBlock(0, data, 0));
    EXPECT_EQ(ReadWholeFile(path).size(), L) << "the file never grows";
}

TEST_F(RomAccess, ReadBlockClipsAndKeepsCapacity)
{
    QByteArray dest(10240, '\x55');
    // With the fourth argument true, a read past the end is clipped: 100 bytes are copied and
    // counted, and the rest of dest, its size included, is left as it was.
    EXPECT_EQ(rom.ReadBlock(L - 100, dest, 10240, true, false), 100);
    EXPECT_EQ(dest.left(100), ReadWholeFile(path).right(100));
    EXPECT_EQ(dest.mid(100), QByteArray(10140, '\x55'));
    EXPECT_EQ(rom.ReadBlock(L, dest, 10240, true, false), 0);
    EXPECT_THROW(rom.ReadBlock(L - 100, dest, 101), EReadBehindEndOfFile);

    QByteArray small(16, '\0');
    // The count is bounded by dest's size, so 20 bytes asked into a 16-byte array read 16.
    EXPECT_EQ(rom.ReadBlock(0x200, small, 20), 16);
    EXPECT_EQ(small, ReadWholeFile(path).mid(0x200, 16));
    EXPECT_THROW(rom.ReadBlock(0, small, 4), EReadPosNull);
    // With the fifth argument true, the read at position 0 is accepted.
    EXPECT_EQ(rom.ReadBlock(0, small, 4, false, true), 4);
}

TEST_F(RomAccess, ReadHexString)
{
    EXPECT_EQ(rom.ReadHexString(0, 0), QString());
    EXPECT_EQ(rom.ReadHexString(0x1A0, 3), QStringLiteral("A0A1A2"));
    // The checks come in order: position, then end of file, then a count of at most 1023 bytes,
    // which is 2046 hex digits.
    EXPECT_THROW(rom.ReadHexString(10, 1024), EReadPosNull) << "position is checked first";
    EXPECT_THROW(rom.ReadHexString(L - 2, 1024), EReadBehindEndOfFile) << "then the end";
    EXPECT_EQ(rom.ReadHexString(0x400, 1023).size(), 2046);
    EXPECT_THROW(rom.ReadHexString(0x400, 1024), EReadToMany);
}

TEST_F(RomAccess, ReadPointerNamesThePosition)
{
    rom.WriteWord(0x1000, 0);
    try {
        rom.ReadPointer(0x1000);
        FAIL();
    } catch (const ENotAPointer& e) {
        // The message shows the position as six hex digits after a dollar sign.
        EXPECT_EQ(e.Message(), QStringLiteral("BrindleError(5): The value at $001000 is not a Pointer!"));
    }
    // WritePointer stores offset + 0x08000000, and ReadPointer gives the offset back.
    rom.WritePointer(0x1004, 0x123456);
    EXPECT_EQ(rom.ReadWord(0x1004), 0x08123456u);
    EXPECT_EQ(rom.ReadPointer(0x1004), 0x123456);
}

TEST(RomPointers, Conversions)
{
    // With the second argument true, a zero word passes as offset 0 and offset 0 gives pointer 0;
    // with it false, zero is refused both ways.
    EXPECT_EQ(TRom::PointerToOffset(0x08000000, false), 0);
    EXPECT_EQ(TRom::PointerToOffset(0x0FFFFFFF, false), 0x07FFFFFF);
    EXPECT_EQ(TRom::PointerToOffset(0, true), 0);
    EXPECT_EQ(TRom::OffsetToPointer(0x123456, false), 0x08123456u);
    EXPECT_EQ(TRom::OffsetToPointer(0x08123456, false), 0x08123456u);
    EXPECT_EQ(TRom::OffsetToPointer(0, true), 0u);

    // The values print with at least six hex digits, and 0x10000000 prints in full.
    const struct {
        quint32 value;
        const char* message;
    } bad[] = {
        {0x10000000, "BrindleError(5): Value $10000000 is not a Pointer!"},
        {0, "BrindleError(5): Value $000000 is not a Pointer!"},
        {0x1234, "BrindleError(5): Value $001234 is not a Pointer!"},
    };
    for (const auto& c : bad) {
        try {
            TRom::PointerToOffset(c.value, false);
            ADD_FAILURE() << c.message;
        } catch (const ENotAPointer& e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.message));
        }
    }
    try {
        TRom::OffsetToPointer(0, false);
        ADD_FAILURE();
    } catch (const EZeroOffset& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("BrindleError(5): Value $000000 is zero but should be a non zero Offset!"));
    }
}

TEST(RomClosed, AccessWithoutFileIsInOutError)
{
    TRom rom;
    // FileLength is set with no file opened, so position 0x200 passes the range checks and the
    // access itself fails; the raw read fails the same way.
    rom.FileLength = 0x1000;
    EXPECT_THROW(rom.ReadByte(0x200), EInOutError);
    EXPECT_THROW(rom.ReadByteRaw(0), EInOutError);
}

} // namespace
