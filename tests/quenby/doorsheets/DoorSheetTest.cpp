// SPDX-License-Identifier: GPL-2.0-or-later
#include "gfx/DoorSheet.h"
#include "gfx/BuiltInPalettes.h"
#include "gfx/GbaGraphics.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray PatternAnimation(int size = 768)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 13 + i / 32) & 0xFF);
    return bytes;
}

class DoorSheetTest : public ::testing::Test {
protected:
    QString Path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    QTemporaryDir dir;
};

// Each shape's sheet: three frames of the door's size side by side, every byte back as it was.
TEST_F(DoorSheetTest, SheetRoundTripsBitExactInEachShapeWithThePaletteInside)
{
    // "RSE Palette 4" repeats 0x7C1F in colours 3, 4 and 5.
    const auto words = PaletteWords(LoadBuiltInPalette(5));
    for (const DoorArrangement shape :
        { DoorArrangement { 1, 1 }, DoorArrangement { 1, 2 }, DoorArrangement { 2, 2 } }) {
        const std::string name = shape.Description().toStdString();
        const QByteArray animation = PatternAnimation(shape.AnimationBytes());
        ASSERT_EQ(
            WriteIndexedPng(DoorAnimationToSheet(animation, shape, words), Path("door.png")), QString());

        const QImage seen(Path("door.png"));
        ASSERT_EQ(seen.format(), QImage::Format_Indexed8);
        EXPECT_EQ(seen.size(), QSize(3 * shape.Width(), shape.Height())) << name;
        ASSERT_EQ(seen.colorCount(), 16);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(seen.color(i), ToQColor(GBAToRGB(words[i])).rgb()) << i;
        // Frame 1 starts one door width in; its tile 3 is the right tile of its first block's second row.
        EXPECT_EQ(seen.pixelIndex(shape.Width() + 8, 8), quint8(animation[shape.FrameBytes() + 96]) & 0x0F)
            << name;
        EXPECT_EQ(seen.pixelIndex(seen.width() - 1, seen.height() - 1), quint8(animation.back()) >> 4)
            << name;

        const DoorSheetBlock back = ReadDoorSheetFile(Path("door.png"), shape);
        ASSERT_EQ(back.Error, QString());
        EXPECT_EQ(back.Note, QString());
        EXPECT_EQ(back.Animation, animation) << name;
    }
}

// A sheet Quenby wrote when every door had 768 bytes (48 × 32) still imports:
// a 1 × 1 door takes the first 384 of them, a 2 × 2 door its first 768.
TEST_F(DoorSheetTest, TheOlderSheetGivesAsMuchAsTheDoorsBlockHolds)
{
    const auto words = PaletteWords(LoadBuiltInPalette(1));
    const IndexedPicture older = DoorAnimationToSheet(PatternAnimation(), LegacySheetArrangement, words);

    const DoorSheetBlock small = DoorAnimationFromSheet(older, { 1, 1 });
    EXPECT_EQ(small.Error, QString());
    EXPECT_EQ(small.Animation, PatternAnimation().left(384));
    EXPECT_EQ(small.Note,
        QStringLiteral("The 48 × 32 sheet holds 768 bytes, the size Quenby once gave every door; this door's "
                       "block (1 × 1 block) holds 384, so only its first 384 bytes are written."));

    const DoorSheetBlock large = DoorAnimationFromSheet(older, { 2, 2 });
    EXPECT_EQ(large.Animation, PatternAnimation());
    EXPECT_TRUE(
        large.Note.endsWith(QStringLiteral("so the file's bytes go into its first 768 and the rest of "
                                           "the block stays as it is.")))
        << large.Note.toStdString();
}

// A door whose tiles use several palette slots: 16 colours a slot up to the
// highest, each pixel 16 × slot + colour, every colour as the window shows it
// (colour 0 the backdrop); the file comes back to the same bytes.
TEST_F(DoorSheetTest, ASheetOfSeveralSlotsKeepsEachTileInItsRowAndRoundTrips)
{
    DoorColors colors;
    std::array<quint16, 256> words {};
    for (int i = 0; i < 256; ++i)
        words[i] = quint16(i * 97 + 1);
    colors.Table = BuildColorTable(words);
    colors.PaletteNumbers = QByteArray::fromHex("0203000000000000");
    colors.FromGame = true;
    colors.Backdrop = 0;
    const QByteArray animation = PatternAnimation();
    WriteDoorSheetFile(Path("slots.png"), animation, LegacySheetArrangement, colors);

    const QImage seen(Path("slots.png"));
    ASSERT_EQ(seen.colorCount(), 64); // slots 0 to 3
    EXPECT_EQ(seen.color(16 * 3 + 5), ToQColor(GBAToRGB(words[16 * 3 + 5])).rgb());
    EXPECT_EQ(seen.color(16 * 2), qRgb(0, 0, 0));
    // Tile 1 of frame 0 (x 8) uses slot 3, tile 0 slot 2, tile 2 (second row) slot 0.
    EXPECT_EQ(seen.pixelIndex(8, 0), 48 + (quint8(animation[32]) & 0x0F));
    EXPECT_EQ(seen.pixelIndex(1, 0), 32 + (quint8(animation[0]) >> 4));
    EXPECT_EQ(seen.pixelIndex(0, 8), quint8(animation[64]) & 0x0F);

    const DoorSheetBlock back = ReadDoorSheetFile(Path("slots.png"), LegacySheetArrangement);
    ASSERT_EQ(back.Error, QString());
    EXPECT_EQ(back.Animation, animation);

    // A tile that mixes two rows cannot say which colours it means.
    IndexedPicture mixed = DoorAnimationToSheet(animation, LegacySheetArrangement, colors);
    mixed.Set(9, 1, 16 + 4);
    mixed.Set(10, 1, 48 + 4);
    const DoorSheetBlock refused = DoorAnimationFromSheet(mixed, LegacySheetArrangement);
    EXPECT_TRUE(
        refused.Error.startsWith(QStringLiteral("The tile at pixel (8, 0) mixes colours of palette rows")))
        << refused.Error.toStdString();
    EXPECT_TRUE(refused.Animation.isEmpty());
}

TEST_F(DoorSheetTest, RefusesSheetsThatDoNotFit)
{
    const auto words = PaletteWords(LoadBuiltInPalette(1));
    IndexedPicture sheet = DoorAnimationToSheet(PatternAnimation(), LegacySheetArrangement, words);

    IndexedPicture narrow(32, 32, sheet.Colors);
    EXPECT_EQ(DoorAnimationFromSheet(narrow, { 1, 2 }).Error,
        QStringLiteral("The sheet is 32 × 32 pixels, but this door's three frames of 16 × 32 pixels (1 × 2 "
                       "blocks) need a sheet of 48 × 32 pixels. Nothing was changed."));
    EXPECT_EQ(DoorAnimationFromSheet(narrow, { 2, 2 }).Error,
        QStringLiteral("The sheet is 32 × 32 pixels, but this door's three frames of 32 × 32 pixels (2 × 2 "
                       "blocks) need a sheet of 96 × 32 pixels. Nothing was changed."));

    IndexedPicture beyond = sheet;
    beyond.Set(47, 0, 16);
    EXPECT_TRUE(DoorAnimationFromSheet(beyond, { 1, 2 })
                    .Error.startsWith(QStringLiteral("The image uses colour number 16 at pixel (47, 0)")));

    IndexedPicture many = sheet;
    many.Colors << qRgb(1, 2, 3);
    const DoorSheetBlock refused = DoorAnimationFromSheet(many, { 1, 1 });
    EXPECT_TRUE(refused.Error.startsWith(QStringLiteral("The image has 17 colours")))
        << refused.Error.toStdString();
    EXPECT_TRUE(refused.Animation.isEmpty());
}

TEST_F(DoorSheetTest, OtherPngsAreNotIndexed)
{
    QImage rgb(48, 32, QImage::Format_RGB32);
    rgb.fill(Qt::blue);
    rgb.save(Path("rgb.png"));
    EXPECT_EQ(ReadIndexedPng(Path("rgb.png")).Kind, IndexedPngRead::Kind::NotIndexed);
    EXPECT_EQ(ReadIndexedPng(Path("none.png")).Kind, IndexedPngRead::Kind::Failed);
}

} // namespace
