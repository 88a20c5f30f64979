// SPDX-License-Identifier: GPL-2.0-or-later
#include "PixelArtFixtures.h"

#include "gfx/AnimatedGif.h"
#include "gfx/AnimationSheet.h"
#include "gfx/IndexedTiles.h"

#include <QImageReader>
#include <QTemporaryDir>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <memory>

namespace {

class IndexedExchange : public ::testing::Test {
protected:
    QString Path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    // Each frame gets its own buffer, so no two steps share one unless a test assigns the same
    // pointer to both.
    static QList<std::shared_ptr<QByteArray>> Shared(const QList<QByteArray>& frames)
    {
        QList<std::shared_ptr<QByteArray>> shared;
        for (const QByteArray& f : frames)
            shared << std::make_shared<QByteArray>(f);
        return shared;
    }
    TIndexedPicture ReadBack(const QString& name) const
    {
        // A read that is not indexed is only reported. The picture is still returned, so the test
        // continues.
        const TIndexedPngRead read = ReadIndexedPng(name);
        EXPECT_EQ(read.Kind, TIndexedPngRead::TKind::Indexed) << read.Error.toStdString();
        return read.Picture;
    }

    QTemporaryDir dir;
};

TEST_F(IndexedExchange, FrameWithDuplicateColoursRoundTripsBitExact)
{
    TGFX gfx;
    // A 3 × 2 tile frame: 6 tiles, 192 bytes, copied to the start of gfx.Data.
    gfx.WidthInTiles = 3;
    gfx.HeightInTiles = 2;
    const QByteArray frame = PatternFrame(6, 1);
    std::copy(frame.begin(), frame.end(), reinterpret_cast<char*>(gfx.Data.data()));
    const auto colors = PaletteWithDuplicate();

    ASSERT_EQ(WriteIndexedPng(FrameToIndexed(gfx, colors), Path("frame.png")), QString());

    // What other tools see: a 4-bit palette PNG with the shown colours, duplicates kept.
    QImageReader reader(Path("frame.png"));
    const QImage seen = reader.read();
    ASSERT_EQ(seen.format(), QImage::Format_Indexed8);
    EXPECT_EQ(seen.size(), QSize(24, 16));
    ASSERT_EQ(seen.colorCount(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(seen.color(i), 0xFF000000u | colors[i]) << i;
    // In 4-bit tiles the left pixel of a pair is the low nibble. Pixel (1, 0) is therefore the
    // high nibble of byte 0.
    EXPECT_EQ(seen.pixelIndex(1, 0), quint8(frame[0]) >> 4);
    QFile file(Path("frame.png"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The PNG signature is 8 bytes, then the IHDR length, type, width and height at 4 bytes each.
    // That puts the bit depth at byte 24.
    EXPECT_EQ(quint8(file.readAll().at(24)), 4) << "bit depth in the header";

    TGFX back;
    // Filling with 0xAB shows which bytes the load wrote.
    back.Data.fill(0xAB);
    LoadFromIndexed(back, ReadBack(Path("frame.png")));
    EXPECT_EQ(back.WidthInTiles, 3);
    EXPECT_EQ(back.HeightInTiles, 2);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(back.Data.data()), frame.size()), frame);
    EXPECT_EQ(back.Data[frame.size()], 0xAB) << "bytes after the picture's tiles stay";
}

TEST_F(IndexedExchange, PicturesThatNeedMoreThanSixteenColoursAreRefusedByName)
{
    const struct {
        const char* name;
        int entries, x, y, colorNr;
        const char* message;
    } cases[] = {
        { "many.png", 17, 0, 0, 1, "The image has 17 colours in its palette" },
        { "beyond.png", 16, 5, 2, 20, "The image uses colour number 20 at pixel (5, 2)" },
        { "max.png", 16, 5, 2, 15, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each file gets the given palette size, with one pixel at (x, y) set to colorNr.
        WriteQtIndexedPng(Path(c.name), 8, 8, c.entries, c.x, c.y, c.colorNr);
        const TIndexedPicture picture = ReadBack(Path(c.name));
        // Indices over 15 are kept as read. Refusing them is left to CheckSixteenColors.
        EXPECT_EQ(picture.At(c.x, c.y), c.colorNr) << "read as stored";
        const QString fault = CheckSixteenColors(picture);
        // An empty string means the picture is fine. Otherwise the message starts with the quoted
        // text.
        if (c.message)
            EXPECT_TRUE(fault.startsWith(QLatin1String(c.message))) << fault.toStdString();
        else
            EXPECT_EQ(fault, QString());
    }
}

TEST_F(IndexedExchange, OtherPngsAreNotIndexedAndBrokenFilesFail)
{
    QImage rgb(8, 8, QImage::Format_RGB32);
    rgb.fill(Qt::red);
    rgb.save(Path("rgb.png"));
    // Both a true-colour PNG and a BMP are reported as not indexed rather than failed.
    EXPECT_EQ(ReadIndexedPng(Path("rgb.png")).Kind, TIndexedPngRead::TKind::NotIndexed);
    rgb.save(Path("rgb.bmp"));
    EXPECT_EQ(ReadIndexedPng(Path("rgb.bmp")).Kind, TIndexedPngRead::TKind::NotIndexed);

    WriteQtIndexedPng(Path("cut.png"), 64, 64, 16, 0, 0, 3);
    QFile cut(Path("cut.png"));
    ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
    // The PNG is cut to half its size, so decoding fails partway.
    cut.resize(cut.size() / 2);
    cut.close();
    for (const char* name : { "cut.png", "missing.png" }) {
        const TIndexedPngRead read = ReadIndexedPng(Path(name));
        EXPECT_EQ(read.Kind, TIndexedPngRead::TKind::Failed) << name;
        EXPECT_TRUE(read.Error.startsWith(QStringLiteral("Cannot read the image")))
            << read.Error.toStdString();
    }
}

TEST_F(IndexedExchange, SheetPlacesStepsSideBySideThenInRows)
{
    const struct {
        int steps, w, h, columns, rows;
    } cases[]
        = { { 1, 2, 2, 1, 1 }, { 4, 2, 3, 4, 1 }, { 8, 1, 1, 8, 1 }, { 9, 1, 1, 8, 2 }, { 17, 4, 1, 8, 3 } };
    for (const auto& c : cases) {
        const TSheetLayout layout { c.steps, c.w, c.h };
        EXPECT_EQ(layout.PixelSize(), QSize(c.columns * c.w * 8, c.rows * c.h * 8)) << c.steps;
        EXPECT_EQ(
            layout.CellOrigin(c.steps - 1), QPoint((c.steps - 1) % 8 * c.w * 8, (c.steps - 1) / 8 * c.h * 8))
            << c.steps;
        EXPECT_TRUE(layout.FitsInOnePicture());
    }
    // 32767 steps of 255 × 255 tiles are too large for one picture.
    EXPECT_FALSE((TSheetLayout { 32767, 255, 255 }.FitsInOnePicture()));
}

TEST_F(IndexedExchange, SheetRoundTripsBitExactAndShowsEachStepInItsCell)
{
    // 10 steps of 3 tiles shown 2 x 2: the fourth tile of each cell is not
    // part of the frame, and the grid has two rows.
    QList<QByteArray> frames;
    for (int s = 0; s < 10; ++s)
        frames << PatternFrame(3, s);
    const TSheetLayout layout { 10, 2, 2 };
    const auto colors = PaletteWithDuplicate();
    ASSERT_EQ(WriteIndexedPng(RenderAnimationSheet(frames, layout, colors), Path("sheet.png")), QString());

    const TIndexedPicture sheet = ReadBack(Path("sheet.png"));
    // 10 steps take 8 columns and 2 rows of 16-pixel cells, which gives 128 × 32.
    ASSERT_EQ(QSize(sheet.Width, sheet.Height), QSize(128, 32));
    // Step 9 sits in row 1, column 1, at (16, 16); its tile 2 starts 8 pixels lower.
    EXPECT_EQ(sheet.At(16, 24), quint8(frames[9][64]) & 0x0F);
    EXPECT_EQ(sheet.At(24, 24), 0) << "the arrangement's spare tile shows colour 0";

    const TSheetFrames back = FramesFromSheet(sheet, layout, Shared(frames));
    ASSERT_EQ(back.Error, QString());
    EXPECT_EQ(back.Frames, frames);
}

TEST_F(IndexedExchange, SheetImportRefusesWrongSizesColoursAndDifferingSharedSteps)
{
    const QList<QByteArray> frames { PatternFrame(4, 0), PatternFrame(4, 1), PatternFrame(4, 2) };
    const auto colors = PaletteWithDuplicate();
    const TIndexedPicture good = RenderAnimationSheet(frames, TSheetLayout { 3, 2, 2 }, colors);

    // The sheet was drawn for 2 x 2 tiles; the animation now shows 4 x 1.
    TSheetFrames result = FramesFromSheet(good, TSheetLayout { 3, 4, 1 }, Shared(frames));
    EXPECT_EQ(result.Error,
        QStringLiteral(
            "The sheet is 48 × 16 pixels, but 3 steps of 4 × 1 tiles need a sheet of 96 × 8 pixels. "
            "Nothing was changed."));
    EXPECT_TRUE(result.Frames.isEmpty());

    TIndexedPicture beyond = good;
    // Index 16 is past the 16 colours, so the sheet is refused by pixel.
    beyond.Set(3, 4, 16);
    EXPECT_TRUE(FramesFromSheet(beyond, TSheetLayout { 3, 2, 2 }, Shared(frames))
                    .Error.startsWith(QStringLiteral("The image uses colour number 16 at pixel (3, 4)")));

    // Steps 0 and 2 hold one frame in the ROM: alike they are taken, different refused.
    auto shared = Shared(frames);
    shared[2] = shared[0];
    TIndexedPicture alike = RenderAnimationSheet({ frames[0], frames[1], frames[0] }, { 3, 2, 2 }, colors);
    // Pixel (0, 0) of step 0 is flipped, and the same value is written at (32, 0), the same pixel
    // of step 2, whose cell starts at x = 32. The shared frame stays consistent.
    alike.Set(0, 0, quint8(alike.At(0, 0) ^ 1));
    alike.Set(32, 0, alike.At(0, 0));
    result = FramesFromSheet(alike, TSheetLayout { 3, 2, 2 }, shared);
    EXPECT_EQ(result.Error, QString());
    EXPECT_EQ(result.Frames[0], result.Frames[2]);
    // Only step 2 changes this time, so the two steps sharing a frame now differ.
    alike.Set(33, 0, quint8(alike.At(33, 0) ^ 1));
    result = FramesFromSheet(alike, TSheetLayout { 3, 2, 2 }, shared);
    EXPECT_TRUE(result.Error.startsWith(QStringLiteral("Steps 0 and 2 show one and the same image")))
        << result.Error.toStdString();
}

TEST_F(IndexedExchange, GifDelayFollowsTheGameTimer)
{
    // 2^speed refreshes at 59.73 a second, in hundredths.
    const std::pair<int, int> cases[]
        = { { 0, 2 }, { 1, 3 }, { 2, 7 }, { 4, 27 }, { 8, 429 }, { 200, 54860 } };
    for (const auto& [speed, delay] : cases)
        EXPECT_EQ(GifDelayFromSpeed(speed), delay) << speed;
}

TEST_F(IndexedExchange, GifHasEveryStepLoopsAndKeepsSpeedAndZoom)
{
    const auto colors = PaletteWithDuplicate();
    const TSheetLayout layout { 3, 2, 1 };
    QList<TIndexedPicture> pictures;
    for (int s = 0; s < 3; ++s)
        pictures << RenderSheetCell(PatternFrame(2, s), layout, colors);
    // With zoom 3, each 16 × 8 cell becomes 48 × 24.
    ASSERT_EQ(WriteAnimatedGif(Path("anim.gif"), pictures, GifDelayFromSpeed(4), 3), QString());

    QImageReader reader(Path("anim.gif"));
    EXPECT_EQ(reader.imageCount(), 3);
    EXPECT_EQ(reader.loopCount(), -1) << "loops forever";
    for (int s = 0; s < 3; ++s) {
        const QImage frame = reader.read().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(frame.size(), QSize(48, 24)) << s;
        // A sparse grid of pixels is sampled. Dividing by 3 finds the cell pixel whose colour each
        // should show.
        for (int y = 0; y < 24; y += 5)
            for (int x = 0; x < 48; x += 7)
                ASSERT_EQ(frame.pixel(x, y), 0xFF000000u | colors[pictures[s].At(x / 3, y / 3)])
                    << s << " " << x << "," << y;
    }

    int error = 0;
    // giflib reads the delay stored in each image's graphics control block.
    GifFileType* gif = DGifOpenFileName(Path("anim.gif").toLocal8Bit().constData(), &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->ImageCount, 3);
    for (int i = 0; i < gif->ImageCount; ++i) {
        GraphicsControlBlock control {};
        ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK);
        EXPECT_EQ(control.DelayTime, 27) << "hundredths for speed 4";
    }
    // The GIF handle is closed after the check, except when an assertion above returns early.
    DGifCloseFile(gif, &error);
}

} // namespace
