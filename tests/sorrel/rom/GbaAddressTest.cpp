// SPDX-License-Identifier: GPL-2.0-or-later
#include "rom/GbaAddress.h"

#include <gtest/gtest.h>

namespace {

// Each test keeps its own range; a word on either edge shows which.
TEST(GbaAddress, PointerTestsKeepTheirRanges)
{
    // romOffset is 64-bit because it is the word minus 0x08000000 with no masking: 0 gives
    // -0x08000000, and 0x88000000 gives 0x80000000, which does not fit a qint32. gamePakOffset
    // equals the word's low 27 bits in every row, so 0x0A000000 gives 0x02000000 and 0x10000000
    // gives 0.
    struct Case {
        quint32 word;
        bool rom, gamePak;
        qint64 romOffset;
        qint32 gamePakOffset;
    };
    // The rows sit on both edges of the 32 MiB ROM window 0x08000000..0x09FFFFFF and of the wider
    // game pak range 0x08000000..0x0FFFFFFF.
    const Case cases[] = {
        { 0x00000000, false, false, -0x08000000, 0 },
        { 0x07FFFFFF, false, false, -1, 0x07FFFFFF },
        { 0x08000000, true, true, 0, 0 },
        { 0x08123456, true, true, 0x123456, 0x123456 },
        { 0x09FFFFFF, true, true, 0x01FFFFFF, 0x01FFFFFF },
        { 0x0A000000, false, true, 0x02000000, 0x02000000 },
        { 0x0FFFFFFF, false, true, 0x07FFFFFF, 0x07FFFFFF },
        { 0x10000000, false, false, 0x08000000, 0 },
        { 0x88000000, false, false, 0x80000000, 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GbaAddress::IsRomPointer(c.word), c.rom) << std::hex << c.word;
        EXPECT_EQ(GbaAddress::IsGamePakPointer(c.word), c.gamePak) << std::hex << c.word;
        EXPECT_EQ(GbaAddress::RomOffsetOf(c.word), c.romOffset) << std::hex << c.word;
        EXPECT_EQ(GbaAddress::GamePakOffsetOf(c.word), c.gamePakOffset) << std::hex << c.word;
    }
}

TEST(GbaAddress, PointerIntoTheFileStopsAtItsEndAndTheWindow)
{
    // 0x080000FF is offset 0xFF, the last byte of a 0x100-byte file; 0x08000100 is one past it.
    EXPECT_TRUE(GbaAddress::IsRomPointerInto(0x080000FF, 0x100));
    EXPECT_FALSE(GbaAddress::IsRomPointerInto(0x08000100, 0x100));
    EXPECT_FALSE(GbaAddress::IsRomPointerInto(0x07FFFFFF, 0x100));
    // a 64 MiB file still ends the pointers at the 32 MiB window
    EXPECT_TRUE(GbaAddress::IsRomPointerInto(0x09FFFFFF, 0x04000000));
    EXPECT_FALSE(GbaAddress::IsRomPointerInto(0x0A000000, 0x04000000));
}

TEST(GbaAddress, OffsetsBecomePointers)
{
    EXPECT_EQ(GbaAddress::RomPointerTo(0), 0x08000000u);
    EXPECT_EQ(GbaAddress::RomPointerTo(0x1FFFFFF), 0x09FFFFFFu);
    EXPECT_EQ(GbaAddress::GamePakPointerTo(0x123456), 0x08123456u);
    EXPECT_EQ(GbaAddress::GamePakPointerTo(0x08123456), 0x08123456u) << "bits above 27 are dropped";
    // The low 27 bits of -1 are 0x07FFFFFF, and the base then gives 0x0FFFFFFF.
    EXPECT_EQ(GbaAddress::GamePakPointerTo(-1), 0x0FFFFFFFu);
    EXPECT_TRUE(GbaAddress::IsGamePakOffset(0));
    EXPECT_TRUE(GbaAddress::IsGamePakOffset(0x07FFFFFF));
    // Only 0..0x07FFFFFF passes.
    EXPECT_FALSE(GbaAddress::IsGamePakOffset(0x08000000));
    EXPECT_FALSE(GbaAddress::IsGamePakOffset(-1));
}

} // namespace
