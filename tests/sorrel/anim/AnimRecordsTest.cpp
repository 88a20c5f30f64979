// SPDX-License-Identifier: GPL-2.0-or-later
#include "AnimFixtures.h"
#include "ConfigFixtures.h"
#include "anim/AnimHeader.h"
#include "anim/AnimModel.h"
#include "anim/TilesetHeader.h"
#include "rom/Errors.h"
#include "rom/Rom.h"

#include <gtest/gtest.h>

namespace {

// Each tileset header takes 24 bytes: 57 gives 57 * 24 = 1368 and 58 gives 58 * 24 = 1392 for
// FireRed and Ruby/Sapphire. Emerald adds 8 more bytes from 58 on, so 58 gives 1400 and 100 gives
// 2400 + 8 = 2408, while 57 and below are not shifted.
TEST(TilesetHeaderOffset, EmeraldShiftsTilesetsAbove57)
{
    struct Case {
        TRomType romType;
        qint32 n, offset;
    };
    const Case cases[] = {
        { TRomType::Emerald, 0, 0 },
        { TRomType::Emerald, 57, 1368 },
        { TRomType::Emerald, 58, 1400 },
        { TRomType::Emerald, 100, 2408 },
        { TRomType::RubySapphire, 58, 1392 },
        { TRomType::FireRedLeafGreen, 58, 1392 },
        { TRomType::FireRedLeafGreen, 57, 1368 },
    };
    // The failure message names the ROM type and tileset number, so a failing case can be told
    // apart from the others.
    for (const Case& c : cases)
        EXPECT_EQ(TilesetHeaderOffset(0x1000, c.romType, c.n), 0x1000 + c.offset)
            << int(c.romType) << "/" << c.n;
}

// In every case width times height equals the tile amount and the width is at most 8, for example
// 12 tiles as 4 by 3 and 20 tiles as 4 by 5.
TEST(AnimShape, Table)
{
    const QList<QPair<quint16, TAnimSize>> cases = {
        { 4, { 2, 2 } },
        { 8, { 8, 1 } },
        { 16, { 8, 2 } },
        { 12, { 4, 3 } },
        { 6, { 6, 1 } },
        { 1, { 1, 1 } },
        { 20, { 4, 5 } },
        { 64, { 8, 8 } },
    };
    for (const auto& [amount, size] : cases)
        EXPECT_EQ(AnimShape(amount), size) << amount;
}

TEST(AnimHeader, LayoutAndStepCount)
{
    // Bytes 0 to 3 hold the little-endian frames pointer, bytes 4 to 7 hold one byte each, bytes 8
    // to 13 hold three little-endian 16-bit fields, and byte 14 holds the flags: 0x19 sets the
    // three flags tested true and leaves isPalette clear.
    const quint8 bytes[16] = { 0x44, 0x33, 0x22, 0x08, 3, 9, 7, 5, 0x34, 0x12, 7, 0, 12, 0, 0x19, 4 };
    const TAnimHeader h = DecodeAnimHeader(bytes);
    EXPECT_EQ(h.FramesPtr, 0x08223344u);
    EXPECT_EQ(h.Speed, 3);
    EXPECT_EQ(h.SpecialStep, 9);
    EXPECT_EQ(h.SpeedMask, 7);
    EXPECT_EQ(h.Slot, 5);
    EXPECT_EQ(h.StartTile, 0x1234);
    EXPECT_EQ(h.Steps, 7);
    EXPECT_EQ(h.TileAmount, 12);
    EXPECT_TRUE(h.Has(AnimFlag::isModular));
    EXPECT_TRUE(h.Has(AnimFlag::hasSpezPart));
    EXPECT_TRUE(h.Has(AnimFlag::isSpezPart));
    EXPECT_FALSE(h.Has(AnimFlag::isPalette));
    EXPECT_EQ(h.AnimAmount, 4);
    // Encoding the decoded header must give back all 16 bytes unchanged.
    const auto back = EncodeAnimHeader(h);
    EXPECT_TRUE(std::equal(back.begin(), back.end(), bytes));

    // Without isModular, Steps acts as a mask and the count is Steps + 1, so 3 gives 4; with
    // isModular, Steps is the count itself. Clearing the flag again brings Flags back to 0, so Set
    // touches only its own bit.
    TAnimHeader s;
    s.Steps = 3;
    EXPECT_EQ(s.StepCount(), 4);
    s.Set(AnimFlag::isModular, true);
    EXPECT_EQ(s.StepCount(), 3);
    s.Set(AnimFlag::isModular, false);
    EXPECT_EQ(s.Flags, 0);
}

// Builds a 0x8000-byte image with one tileset header at 0x2000 and opens it as the fixture ROM.
class TilesetHeaderRom : public ::testing::Test {
protected:
    static constexpr qint32 At = 0x2000;

    void Open(const QByteArray& gameCode, const FixtureTileset& t)
    {
        RomBuilder image(0x8000);
        image.GameCode(gameCode);
        // Game codes starting with "BP" other than "BPEE" get the FireRed header layout; Emerald
        // and "AXVE" get the Ruby/Sapphire layout.
        AnimFixtureBuilder(image,
            gameCode.startsWith("BP") && gameCode != "BPEE" ? TRomType::FireRedLeafGreen
                                                            : TRomType::RubySapphire)
            .TilesetHeader(At, t);
        // Overwrites the first four header bytes: compressed 1, secondary 2, and a reserved 16-bit
        // value of 0xABCD stored little-endian.
        image.Bytes(At, { 1, 2, 0xCD, 0xAB });
        dir.OpenRom(rom, image);
    }

    TestProgramDir dir;
    TRom rom;
};

TEST_F(TilesetHeaderRom, FieldsPerGameType)
{
    for (const char* code : { "BPRE", "AXVE", "BPEE" }) {
        Open(code, { .tiles = 0x3000, .palettes = 0x3100, .blocks = 0x3200, .anim = 0x3300, .attr = 0 });
        const TTilesetHeader h = ReadTilesetHeader(rom, At);
        EXPECT_EQ(h.Compressed, 1);
        EXPECT_EQ(h.Secondary, 2);
        EXPECT_EQ(h.Reserved, 0xABCD);
        EXPECT_EQ(h.TilesPtr, 0x3000);
        EXPECT_EQ(h.PalettesPtr, 0x3100);
        EXPECT_EQ(h.BlocksPtr, 0x3200);
        EXPECT_EQ(AnimOffsetOf(h, rom.RomType), 0x3300) << code;
        EXPECT_EQ(AttrOffsetOf(h, rom.RomType), 0) << code;
        // FireRed keeps the animation pointer at byte 16 of the header; the other two games keep
        // it at byte 20.
        EXPECT_EQ(AnimPtrPosition(rom.RomType), QByteArray(code) == "BPRE" ? 16 : 20);
        // The same TRom is reopened on the next pass, so it must be closed first.
        rom.CloseFile();
    }
}

// At + 24 is where the next header would begin, so the copy written there can be compared byte for
// byte with the 24 bytes read at At.
TEST_F(TilesetHeaderRom, WriteRoundTripsAndRefusesZeroBeforeWriting)
{
    Open("BPRE", { .tiles = 0x3000, .palettes = 0x3100, .blocks = 0x3200, .anim = 0, .attr = 0x3400 });
    const QByteArray before = ReadWholeFile(rom.FileName).mid(At, 24);
    TTilesetHeader h = ReadTilesetHeader(rom, At);
    WriteTilesetHeader(rom, h, At + 24);
    EXPECT_EQ(ReadWholeFile(rom.FileName).mid(At + 24, 24), before);

    SetAnimOffset(h, rom.RomType, 0x5000);
    h.BlocksPtr = 0;
    // Because the earlier write put the same bytes at At + 24, the check below shows that the
    // refused write left those bytes as they were.
    EXPECT_THROW(WriteTilesetHeader(rom, h, At + 24), EZeroOffset);
    EXPECT_EQ(ReadWholeFile(rom.FileName).mid(At + 24, 24), before) << "nothing written";
    h.BlocksPtr = 0x3200;
    WriteTilesetHeader(rom, h, At + 24);
    // For FireRed the animation offset sits at byte 16, so SetAnimOffset stores it in Field16.
    EXPECT_EQ(ReadTilesetHeader(rom, At + 24).Field16, 0x5000);
}

TEST_F(TilesetHeaderRom, TilesPointerMustBeAPointer)
{
    // A zero tiles pointer is refused when the header is read, not only when it is written.
    Open("BPRE", { .tiles = 0, .palettes = 0x3100, .blocks = 0x3200 });
    EXPECT_THROW(ReadTilesetHeader(rom, At), ENotAPointer);
}

} // namespace
