// SPDX-License-Identifier: GPL-2.0-or-later
#include "gfx/Colors.h"
#include "GfxTestSupport.h"
#include "gfx/Palette.h"
#include "rom/Errors.h"

#include <gtest/gtest.h>

namespace {

// A GBA colour keeps red in its low five bits, then green, then blue, while TRgb32 is 0xRRGGBB;
// each five-bit channel is multiplied by 8, so 31 gives 0xF8. Bit 15 is dropped, which is why
// 0x8000 gives black and 0xFFFF matches 0x7FFF; 0x0421 has 1 in each channel and gives 0x080808.
TEST(Colors, GbaToRgbMultipliesByEightAndIgnoresBit15)
{
    const QList<QPair<quint16, TRgb32>> cases = {
        { 0x7FFF, 0xF8F8F8 },
        { 0x001F, 0xF80000 },
        { 0x7C00, 0x0000F8 },
        { 0x03E0, 0x00F800 },
        { 0x8000, 0x000000 },
        { 0xFFFF, 0xF8F8F8 },
        { 0x0421, 0x080808 },
    };
    for (const auto& [gba, rgb] : cases)
        EXPECT_EQ(GbaToRgb(gba), rgb) << std::hex << gba;
}

// The low three bits of each channel are dropped: 0x07 becomes 0, and 0x0C0D0E gives 1, 1, 1,
// which packs to 0x0421.
TEST(Colors, RgbToGbaKeepsTopFiveBits)
{
    const QList<QPair<TRgb32, quint16>> cases = {
        { 0xFFFFFF, 0x7FFF },
        { 0x070707, 0x0000 },
        { 0xF80000, 0x001F },
        { 0x0000FF, 0x7C00 },
        { 0x00FF00, 0x03E0 },
        { 0x0C0D0E, 0x0421 },
    };
    for (const auto& [rgb, gba] : cases)
        EXPECT_EQ(RgbToGba(rgb), gba) << std::hex << rgb;
}

TEST(Colors, RoundTrips)
{
    // Every seventh halfword is checked, and the result must equal the input without bit 15, since
    // GbaToRgb drops that bit.
    for (quint32 w = 0; w <= 0xFFFF; w += 7)
        ASSERT_EQ(RgbToGba(GbaToRgb(quint16(w))), w & 0x7FFF);
    // 0xFF loses its low three bits on the way through GBA format, so it comes back as 0xF8.
    EXPECT_EQ(GbaToRgb(RgbToGba(0xFFFFFF)), 0xF8F8F8u);
    EXPECT_EQ(FromQRgb(ToQRgb(0x123456)), 0x123456u);
    EXPECT_EQ(qRed(ToQRgb(0xF80000)), 0xF8) << "RGB32 and QRgb share the channel layout";
}

class PaletteFromRom : public ::testing::Test {
protected:
    // X starts 256 halfwords, which is 16 palettes of 16 colours.
    static constexpr qint32 X = 0x1000;

    void SetUp() override
    {
        RomBuilder b(0x2000);
        b.GameCode("BPRE");
        for (int i = 0; i < 256; ++i)
            b.Halfword(X + 2 * i, quint16(i * 97 + 1));
        // Index 17 is 1 * 16 + 1.
        b.Halfword(X + 2 * 17, 0x801F); // palette 1, colour 1: red with bit 15 set
        ASSERT_TRUE(dir.isValid());
        OpenTestRom(rom, dir, b);
        for (auto& p : palette.Colors)
            p.fill(0x123456);
    }

    QTemporaryDir dir;
    TRom rom;
    TPalette palette;
};

TEST_F(PaletteFromRom, PaletteNumberFixesTheSourceOffset)
{
    // Palette p is read from X + 32 * p and not from X, so palette 6 takes halfwords 96 to 111.
    palette.LoadFromRom(rom, X, 6, 15);
    for (int p = 0; p < 6; ++p)
        EXPECT_EQ(palette.Colors[p][0], 0x123456u) << "palette " << p << " keeps its colours";
    for (int p = 6; p < 16; ++p)
        for (int n = 0; n < 16; ++n)
            ASSERT_EQ(palette.Colors[p][n], GbaToRgb(quint16((p * 16 + n) * 97 + 1))) << p << "/" << n;
}

TEST_F(PaletteFromRom, Bit15IsIgnored)
{
    palette.LoadFromRom(rom, X, 1, 1);
    EXPECT_EQ(palette.Colors[1][1], 0xF80000u);
    EXPECT_EQ(palette.Colors[2][0], 0x123456u);
}

TEST_F(PaletteFromRom, BadPlaceRaisesAndChangesNothing)
{
    EXPECT_THROW(palette.LoadFromRom(rom, 0x100, 0, 0), EReadPosNull);
    // Sixteen palettes from this start take 512 bytes and would end one byte past the 0x2000-byte
    // ROM.
    EXPECT_THROW(palette.LoadFromRom(rom, 0x2000 - 32 * 16 + 1, 0, 15), EReadBehindEndOfFile);
    EXPECT_EQ(palette.Colors[0][0], 0x123456u);
    EXPECT_EQ(palette.Colors[15][15], 0x123456u);
    // Here first is 5 and last is 4.
    palette.LoadFromRom(rom, X, 5, 4);
    EXPECT_EQ(palette.Colors[4][0], 0x123456u) << "last < first reads nothing";
}

} // namespace
