// SPDX-License-Identifier: GPL-2.0-or-later
// The door table's free-space search: the first place a move may take without a question.
#include "QuenbyTestSupport.h"
#include "doors/DoorTableRelocation.h"
#include "doors/GameInfo.h"
#include "doors/RomFile.h"

#include <gtest/gtest.h>

namespace {
constexpr qint32 Table = 0x1000;
constexpr qint32 Size = 0x2000;

// Ruby's pointer sites lie past this small image, so only placement is asked about.
GameInfo SmallGame()
{
    return { "TEST", "Test", { 0x100 }, 23, 0x1800 };
}

RomFile Rom(const std::function<void(RomBuilder&)>& shape)
{
    RomBuilder builder(Size, char(0xFF));
    builder.Pointer(0x100, Table);
    builder.Fill(Table, 5 * 12, '\x11');
    builder.Fill(0x180, Table - 0x180, '\0'); // the game's data up to the table
    shape(builder);
    return RomFile::FromBytes(builder.Image());
}

TEST(FreePlaceSearch, TheOldTableCountsAsFreeSoATableGrowsInPlace)
{
    const RomFile rom = Rom([](RomBuilder&) {});
    const DoorTableMove grow { Table, 5, 0, 7 };
    EXPECT_EQ(FindFreePlaceForMove(rom, SmallGame(), grow, 0x180), Table);
    const DoorTableMove shrink { Table, 5, 0, 2 };
    EXPECT_EQ(FindFreePlaceForMove(rom, SmallGame(), shrink, 0x180), Table);
}

TEST(FreePlaceSearch, StartsOnAMultipleOf4PastTheHeaderAndSkipsTakenBytes)
{
    const RomFile rom = Rom([](RomBuilder& b) { b.Byte(Table + 60, 0x00).Byte(Table + 100, 0x00); });
    const DoorTableMove grow { Table, 5, 0, 7 }; // 84 bytes
    // 0x1000 holds the taken byte at +60; the run from 0x1065 starts off a multiple of 4.
    EXPECT_EQ(FindFreePlaceForMove(rom, SmallGame(), grow, 0x181), 0x1068);
    // Never in the cartridge header, even when it is free.
    const RomFile blank = RomFile::FromBytes(QByteArray(Size, char(0xFF)));
    EXPECT_EQ(FindFreePlaceForMove(blank, SmallGame(), { 0, 0, 0, 2 }, 0), 0x104);
}

TEST(FreePlaceSearch, ARunEndingAtTheLastByteIsFoundOneLongerIsNot)
{
    // Two doors and their end entry: 36 bytes.
    const RomFile rom = Rom([](RomBuilder& b) { b.Fill(0x1100, Size - 0x1100 - 36, '\0'); });
    EXPECT_EQ(FindFreePlaceForMove(rom, SmallGame(), { Table, 0, 0, 2 }, 0x1100), Size - 36);
    EXPECT_EQ(FindFreePlaceForMove(rom, SmallGame(), { Table, 0, 0, 3 }, 0x1100), -1);
    EXPECT_EQ(FindFreePlaceForMove(rom, SmallGame(), { Table, 0, 0, 2 }, Size), -1);
}
} // namespace
