#include "gfx/DoorSheet.h"
#include "gfx/BuiltInPalettes.h"
#include "gfx/GbaGraphics.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray PatternAnimation()
{
    QByteArray bytes(768, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 13 + i / 32) & 0xFF);
    return bytes;
}

class DoorSheetTest : public ::testing::Test {
protected:
    QString Path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    QTemporaryDir dir;
};

TEST_F(DoorSheetTest, SheetRoundTripsBitExactWithThePaletteInside)
{
    // "RSE Palette 4" repeats 0x7C1F in colours 3, 4 and 5.
    const auto words = PaletteWords(LoadBuiltInPalette(5));
    const QByteArray animation = PatternAnimation();
    ASSERT_EQ(WriteIndexedPng(DoorAnimationToSheet(animation, words), Path("door.png")), QString());

    const QImage seen(Path("door.png"));
    ASSERT_EQ(seen.format(), QImage::Format_Indexed8);
    EXPECT_EQ(seen.size(), QSize(48, 32));
    ASSERT_EQ(seen.colorCount(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(seen.color(i), ToQColor(GBAToRGB(words[i])).rgb()) << i;
    // Frame 1 starts at x 16; its tile 3 (block byte 256 + 96) is the right tile of its second row.
    EXPECT_EQ(seen.pixelIndex(24, 8), quint8(animation[256 + 96]) & 0x0F);
    EXPECT_EQ(seen.pixelIndex(47, 31), quint8(animation[767]) >> 4);

    const IndexedPngRead read = ReadIndexedPng(Path("door.png"));
    ASSERT_EQ(read.Kind, IndexedPngRead::Kind::Indexed);
    const DoorSheetBlock back = DoorAnimationFromSheet(read.Picture);
    ASSERT_EQ(back.Error, QString());
    EXPECT_EQ(back.Animation, animation);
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
    WriteDoorSheetFile(Path("slots.png"), animation, colors);

    const QImage seen(Path("slots.png"));
    ASSERT_EQ(seen.colorCount(), 64); // slots 0 to 3
    EXPECT_EQ(seen.color(16 * 3 + 5), ToQColor(GBAToRGB(words[16 * 3 + 5])).rgb());
    EXPECT_EQ(seen.color(16 * 2), qRgb(0, 0, 0));
    // Tile 1 of frame 0 (x 8) uses slot 3, tile 0 slot 2, tile 2 (second row) slot 0.
    EXPECT_EQ(seen.pixelIndex(8, 0), 48 + (quint8(animation[32]) & 0x0F));
    EXPECT_EQ(seen.pixelIndex(1, 0), 32 + (quint8(animation[0]) >> 4));
    EXPECT_EQ(seen.pixelIndex(0, 8), quint8(animation[64]) & 0x0F);

    const DoorSheetBlock back = ReadDoorSheetFile(Path("slots.png"));
    ASSERT_EQ(back.Error, QString());
    EXPECT_EQ(back.Animation, animation);

    // A tile that mixes two rows cannot say which colours it means.
    IndexedPicture mixed = DoorAnimationToSheet(animation, colors);
    mixed.Set(9, 1, 16 + 4);
    mixed.Set(10, 1, 48 + 4);
    const DoorSheetBlock refused = DoorAnimationFromSheet(mixed);
    EXPECT_TRUE(
        refused.Error.startsWith(QStringLiteral("The tile at pixel (8, 0) mixes colours of palette rows")))
        << refused.Error.toStdString();
    EXPECT_TRUE(refused.Animation.isEmpty());
}

TEST_F(DoorSheetTest, RefusesSheetsThatDoNotFit)
{
    const auto words = PaletteWords(LoadBuiltInPalette(1));
    IndexedPicture sheet = DoorAnimationToSheet(PatternAnimation(), words);

    IndexedPicture narrow(32, 32, sheet.Colors);
    EXPECT_EQ(DoorAnimationFromSheet(narrow).Error,
        QStringLiteral(
            "The sheet is 32 × 32 pixels, but a door's three frames of 16 × 32 pixels need a sheet "
            "of 48 × 32 pixels. Nothing was changed."));

    IndexedPicture beyond = sheet;
    beyond.Set(47, 0, 16);
    EXPECT_TRUE(DoorAnimationFromSheet(beyond).Error.startsWith(
        QStringLiteral("The image uses colour number 16 at pixel (47, 0)")));

    IndexedPicture many = sheet;
    many.Colors << qRgb(1, 2, 3);
    const DoorSheetBlock refused = DoorAnimationFromSheet(many);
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
