// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/BinaryFiles.h"
#include "QuenbyTestSupport.h"
#include "support/FileErrors.h"

#include <gtest/gtest.h>

namespace {
// Byte i holds i × 7 truncated to a char. Since 7 is odd, any 256 consecutive positions differ, so
// a shifted or misplaced byte shows up in the comparisons.
QByteArray Counting(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7);
    return bytes;
}

TEST(BinaryFiles, WriteBinaryKeepsBytesPastItsBlock)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("rom.gba");
    WriteWholeFile(path, Counting(1000));
    // The 768-byte block overwrites the start in place; the file is not truncated, so bytes 768 to
    // 999 survive.
    WriteBinary(path, QByteArray(768, 0x11), 0);
    const QByteArray after = ReadWholeFile(path);
    ASSERT_EQ(after.size(), 1000);
    EXPECT_EQ(after.left(768), QByteArray(768, 0x11));
    EXPECT_EQ(after.mid(768), Counting(1000).mid(768));
}

TEST(BinaryFiles, WriteBinaryCreatesAndLengthensFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Door 1.bin");
    WriteBinary(path, QByteArray(768, 0x22), 0);
    EXPECT_EQ(ReadWholeFile(path), QByteArray(768, 0x22));
    // Writing at offset 800 past the 768-byte end fills the gap from 768 to 799 with zeros, giving
    // a length of 804.
    WriteBinary(path, QByteArray(4, 0x33), 800);
    const QByteArray after = ReadWholeFile(path);
    EXPECT_EQ(after.size(), 804);
    EXPECT_EQ(after.mid(768, 32), QByteArray(32, '\0'));
    EXPECT_EQ(after.right(4), QByteArray(4, 0x33));
}

TEST(BinaryFiles, ReadBinaryPadsShortFilesWithZeros)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("short.bin");
    WriteWholeFile(path, Counting(100));
    const QByteArray block = ReadBinary(path, 0, 768);
    ASSERT_EQ(block.size(), 768);
    EXPECT_EQ(block.left(100), Counting(100));
    EXPECT_EQ(block.mid(100), QByteArray(668, '\0'));

    // A read that runs past the end returns the 10 real bytes followed by 10 zeros. Starting at
    // 500, past the end, it returns only zeros.
    EXPECT_EQ(ReadBinary(path, 90, 20), Counting(100).mid(90) + QByteArray(10, '\0'));
    EXPECT_EQ(ReadBinary(path, 500, 4), QByteArray(4, '\0'));
    EXPECT_EQ(ReadBinary(path, 0, 0), Counting(100)); // 0: the file's length
}

TEST(BinaryFiles, FillFreeSpaceWritesFFOnlyWhereAsked)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("rom.gba");
    WriteWholeFile(path, Counting(64));
    // The arguments are an offset of 8 and a length of 24, so bytes 8 to 31 become 0xFF.
    FillFreeSpace(path, 8, 24);
    const QByteArray after = ReadWholeFile(path);
    EXPECT_EQ(after.left(8), Counting(64).left(8));
    EXPECT_EQ(after.mid(8, 24), QByteArray(24, char(0xFF)));
    EXPECT_EQ(after.mid(32), Counting(64).mid(32));
}

TEST(BinaryFiles, FailuresRaiseFileErrors)
{
    QTemporaryDir dir;
    EXPECT_THROW(ReadBinary(dir.filePath("missing.bin"), 0, 768), EQuenbyFileError);
    EXPECT_THROW(WriteBinary(dir.filePath("no/such/folder.bin"), QByteArray(4, 1), 0), EQuenbyFileError);
    const QString path = dir.filePath("file.bin");
    WriteWholeFile(path, Counting(16));
    // A negative offset throws, and the check after it shows the failed write left the file
    // unchanged.
    EXPECT_THROW(WriteBinary(path, QByteArray(4, 1), -1), EQuenbyFileError);
    EXPECT_EQ(ReadWholeFile(path), Counting(16));
}
}
