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
