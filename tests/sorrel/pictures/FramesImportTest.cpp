// SPDX-License-Identifier: GPL-2.0-or-later
// Import Frames: a whole animation from a strip, a grid, a GIF or a folder
// of numbered pictures, colours matched to the nearest palette colour, and
// pictures of another tile count.
#include "PixelArtFixtures.h"

#include "anim/AnimFrames.h"
#include "anim/AnimPictures.h"
#include "anim/HeaderEditing.h"
#include "gfx/AnimatedGif.h"
#include "gfx/AnimationSheet.h"
#include "gfx/IndexedTiles.h"
#include "gfx/LanguageText.h"
#include "gfx/PictureFormats.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Colours at least 80 apart in red or green, so that a lossy picture still finds each.
std::array<TRgb32, 16> SeparatedColors()
{
    // Red is (n & 3) × 80, green is (n >> 2) × 80 and blue is n × 8. For example, n = 6 gives red
    // 160, green 80 and blue 48. Any two indices differ in n & 3 or in n >> 2, so they differ by
    // at least 80 in red or green.
    std::array<TRgb32, 16> colors {};
    for (int n = 0; n < 16; ++n)
        colors[size_t(n)] = TRgb32((n & 3) * 80) << 16 | TRgb32((n >> 2) * 80) << 8 | TRgb32(n * 8);
    return colors;
}

class FramesImport : public ::testing::Test {
protected:
    // The fixture animation has four blank frames of four tiles, while h.Steps holds 3.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Four tiles a frame, shown 2 x 2, four steps.
        h.Speed = 4;
        h.SpeedMask = 15;
        h.TileAmount = 4;
        h.Steps = 3;
        d.Width = 2;
        d.Height = 2;
        // A 4-bit 8 × 8 tile is 32 bytes, so four tiles make 128 bytes.
        d.FrameSize = 128;
        for (int step = 0; step < 4; ++step) {
            d.Frames << std::make_shared<QByteArray>(128, '\0');
            // The frames sit 128 bytes apart from 0x08300000, so step 3 is at 0x08300180. A later
            // test checks that this pointer survives an in-place import.
            d.FramePtrs << quint32(0x08300000 + step * 128);
        }
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    QList<QByteArray> NewFrames(int steps) const
    {
        // Each new step gets its own PatternFrame call with argument step + 3.
        QList<QByteArray> frames;
        for (int step = 0; step < steps; ++step)
            frames << PatternFrame(4, step + 3);
        return frames;
    }
    // One frame drawn as its 2 x 2 cell with the palette's colours.
    QImage ColorPicture(const QByteArray& frame) const
    {
        // The frame is rendered as a one-step 2 × 2 cell. Each index is then replaced by its RGB
        // colour, which gives a picture that is not indexed.
        const TIndexedPicture cell = RenderSheetCell(frame, TSheetLayout { 1, 2, 2 }, colors);
        QImage image(cell.Width, cell.Height, QImage::Format_RGB32);
        for (int y = 0; y < cell.Height; ++y)
            for (int x = 0; x < cell.Width; ++x)
                image.setPixel(x, y, ToQRgb(colors[cell.At(x, y)]));
        return image;
    }
    // Every read uses the fixture's header, animation data and colours.
    TFramesRead Read(const QString& path) const { return ReadAnimationFrames(path, h, d, colors); }

    QTemporaryDir dir;
    std::array<TRgb32, 16> colors = SeparatedColors();
    TAnimHeader h;
    TAnimData d;
};

TEST_F(FramesImport, StripsSideBySideOrStackedAndGridsGiveTheirSteps)
{
    const QList<QByteArray> frames = NewFrames(10);
    const auto place = [&](int steps, int columns, const QString& name) {
        // Rows are rounded up. For example, 10 steps in 8 columns take 2 rows, and the second row
        // leaves 6 cells blank.
        const int rows = (steps + columns - 1) / columns;
        TIndexedPicture picture(columns * 16, rows * 16, PaletteEntries(colors));
        for (int step = 0; step < steps; ++step)
            PutTiles(picture, step % columns * 16, step / columns * 16, frames[step], 2, 2);
        ASSERT_TRUE(WriteIndexedPng(picture, Path(name)).isEmpty());
    };
    place(6, 6, QStringLiteral("row.png"));
    place(5, 1, QStringLiteral("column.png"));
    place(10, 8, QStringLiteral("grid.png")); // Sorrel's sheet: 8 columns, the last row ends in blank cells
    const struct {
        const char* file;
        int steps;
        const char* shape;
    } cases[] = { { "row.png", 6, "a row" }, { "column.png", 5, "a column" }, { "grid.png", 10, "a grid" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const TFramesRead read = Read(Path(QLatin1String(c.file)));
        ASSERT_TRUE(read.Error.isEmpty()) << read.Error.toStdString();
        // The blank trailing cells of the grid are not counted as steps.
        ASSERT_EQ(read.Frames.size(), c.steps);
        for (int step = 0; step < c.steps; ++step)
            EXPECT_EQ(read.Frames[step], frames[step]) << "step " << step;
        EXPECT_TRUE(read.Source.contains(QLatin1String(c.shape))) << read.Source.toStdString();
        EXPECT_EQ(read.ApproximatedPixels, 0);
    }

    // A strip of the frame's tiles in one row (4 x 1 tiles a cell), as other tools lay a 4-tile frame.
    TIndexedPicture flat(3 * 32, 8, PaletteEntries(colors));
    for (int step = 0; step < 3; ++step)
        PutTiles(flat, step * 32, 0, frames[step], 4, 1);
    ASSERT_TRUE(WriteIndexedPng(flat, Path(QStringLiteral("flat.png"))).isEmpty());
    const TFramesRead read = Read(Path(QStringLiteral("flat.png")));
    ASSERT_EQ(read.Frames.size(), 3);
    EXPECT_EQ(read.Frames[2], frames[2]);
}

TEST_F(FramesImport, AGifGivesOneStepAPicture)
{
    const QList<QByteArray> frames = NewFrames(5);
    QList<TIndexedPicture> pictures;
    for (const QByteArray& f : frames)
        pictures << RenderSheetCell(f, TSheetLayout { 1, 2, 2 }, colors);
    ASSERT_TRUE(WriteAnimatedGif(Path(QStringLiteral("water.gif")), pictures, 27, 1).isEmpty());
    const TFramesRead read = Read(Path(QStringLiteral("water.gif")));
    ASSERT_TRUE(read.Error.isEmpty()) << read.Error.toStdString();
    EXPECT_EQ(read.Frames, frames);

    // Applying five frames to a four-step animation changes the step count.
    ApplyAnimationFrames(h, d, read.Frames);
    EXPECT_EQ(h.StepCount(), 5);
    EXPECT_TRUE(h.Has(AnimFlag::isModular)) << "5 steps run modular";
    EXPECT_TRUE(d.StepsChanged) << "a new step count moves the frames on saving";
    EXPECT_EQ(*d.Frames[4], frames[4]);
}

TEST_F(FramesImport, ANumberedFolderIsReadInOrderAndOffPaletteColoursTakeTheNearest)
{
    // As the decompilation projects keep anim/<name>/: colour PNGs 0.png to 3.png.
    const QList<QByteArray> frames = NewFrames(4);
    // The folder follows anim/<name>/ and holds one colour PNG per step, named by its number.
    QDir(dir.path()).mkpath(QStringLiteral("anim/flower"));
    const QString folder = Path(QStringLiteral("anim/flower"));
    for (int step = 0; step < 4; ++step) {
        QImage image = ColorPicture(frames[step]);
        if (step == 2)
            image.setPixel(3, 5, image.pixel(3, 5) + 0x030303); // not a palette colour
        ASSERT_TRUE(image.save(QDir(folder).filePath(QStringLiteral("%1.png").arg(step))));
    }
    // A file that is not numbered lies in the folder, and the read below still succeeds.
    QFile(QDir(folder).filePath(QStringLiteral("notes.txt"))).open(QIODevice::WriteOnly);
    const TFramesRead read = Read(folder);
    ASSERT_TRUE(read.Error.isEmpty()) << read.Error.toStdString();
    EXPECT_EQ(read.Frames, frames);
    // Only the single nudged pixel needed approximation.
    EXPECT_EQ(read.ApproximatedPixels, 1);
    EXPECT_TRUE(FramesImportSummary(read).contains(QLatin1String("1 pixel took the nearest palette colour")));
    EXPECT_EQ(FrameSourceOf(QDir(folder).filePath(QStringLiteral("2.png"))), QDir(folder).absolutePath())
        << "choosing a numbered picture in the window means its folder";

    // A gap in the numbers is refused, naming the missing step.
    QFile::rename(QDir(folder).filePath(QStringLiteral("1.png")), QDir(folder).filePath(QStringLiteral("7.png")));
    const TFramesRead gap = Read(folder);
    EXPECT_TRUE(gap.Frames.isEmpty());
    EXPECT_TRUE(gap.Error.contains(QLatin1String("no picture for step 1"))) << gap.Error.toStdString();
}

TEST_F(FramesImport, APictureOfAnotherTileCountKeepsTheReadingOrderAndSaysWhatWasUsed)
{
    const QList<QByteArray> frames = NewFrames(2);
    QDir(dir.path()).mkpath(QStringLiteral("odd"));
    const QString folder = Path(QStringLiteral("odd"));
    // Step 0 has the frame's size; step 1 is three tiles in a row.
    ASSERT_TRUE(WriteIndexedPng(RenderSheetCell(frames[0], TSheetLayout { 1, 2, 2 }, colors),
        QDir(folder).filePath(QStringLiteral("0.png")))
                    .isEmpty());
    // Three tiles in a row, against the frame's four.
    TIndexedPicture row(24, 8, PaletteEntries(colors));
    PutTiles(row, 0, 0, frames[1], 3, 1);
    ASSERT_TRUE(WriteIndexedPng(row, QDir(folder).filePath(QStringLiteral("1.png"))).isEmpty());
    // Step 1 is filled with 0x77 so the bytes the import leaves alone can be seen.
    d.Frames[1]->fill('\x77');

    const TFramesRead read = Read(folder);
    ASSERT_EQ(read.Frames.size(), 2);
    EXPECT_EQ(read.Frames[0], frames[0]);
    // 96 bytes are the three tiles taken from the picture, at 32 bytes a tile.
    EXPECT_EQ(read.Frames[1].left(96), frames[1].left(96)) << "its tiles in its reading order";
    EXPECT_EQ(read.Frames[1].mid(96), QByteArray(32, '\x77')) << "the last tile keeps the step's pixels";
    ASSERT_EQ(read.Notes.size(), 1);
    EXPECT_TRUE(read.Notes[0].contains(QLatin1String("step 1 (24 x 8 pixels)")));
    EXPECT_TRUE(read.Notes[0].contains(QLatin1String("make tiles 0 to 2 of the frame's 4")));
}

TEST_F(FramesImport, TheStepCountStaysWithinWhatTheRoutineAllows)
{
    h.Speed = 7; // the option panel allows 0xFFFF >> 7 = 511; the timer reaches 256
    // 300 steps are more than the 256 the error names.
    TIndexedPicture many(300 * 16, 16, PaletteEntries(colors));
    for (int step = 0; step < 300; ++step)
        PutTiles(many, step * 16, 0, PatternFrame(4, step), 2, 2);
    ASSERT_TRUE(WriteIndexedPng(many, Path(QStringLiteral("many.png"))).isEmpty());
    const TFramesRead read = Read(Path(QStringLiteral("many.png")));
    EXPECT_TRUE(read.Frames.isEmpty());
    EXPECT_TRUE(read.Error.contains(QLatin1String("at most 256"))) << read.Error.toStdString();
    h.Speed = 15;
    // 0xFFFF >> 15 is 1, so speed 15 allows a single step.
    EXPECT_EQ(MaxImportedSteps(h), 1);
}

TEST_F(FramesImport, TheSameStepCountWritesInPlaceUnlessSharedStepsWouldDiffer)
{
    const QList<QByteArray> frames = NewFrames(4);
    // The count stays at four.
    ApplyAnimationFrames(h, d, frames);
    EXPECT_FALSE(d.StepsChanged) << "four steps again: the frames stay where they are";
    EXPECT_TRUE(d.ImagesChanged);
    // In-place writing keeps the original pointer, 0x08300000 + 3 × 128.
    EXPECT_EQ(d.FramePtrs[3], 0x08300180u);
    EXPECT_EQ(*d.Frames[3], frames[3]);

    // Both steps now point at one shared buffer. The imported frames 0 and 2 differ, so they
    // cannot stay shared.
    d.Frames[2] = d.Frames[0]; // steps 0 and 2 show one frame in the ROM
    d.ImagesChanged = false;
    ApplyAnimationFrames(h, d, frames);
    EXPECT_TRUE(d.StepsChanged) << "different pixels for one shared frame: every step gets its own";
    EXPECT_NE(d.Frames[2].get(), d.Frames[0].get());
    EXPECT_EQ(*d.Frames[2], frames[2]);
    EXPECT_EQ(*d.Frames[0], frames[0]);
}

// Load Image of a JPEG: every pixel drifts a little, and each takes the
// nearest palette colour, so the frame comes back as it was.
TEST_F(FramesImport, AJpegRoundTripKeepsTheFrame)
{
    QByteArray frame(128, '\0');
    // Each tile is one byte value repeated: tile × 0x55 puts index 0, 5, 10 or 15 into both
    // nibbles.
    for (int tile = 0; tile < 4; ++tile)
        for (int i = 0; i < 32; ++i)
            frame[tile * 32 + i] = char(tile * 5 * 0x11); // one colour a tile: 0, 5, 10, 15
    TTilesetAnimData state;
    state.Count = 1;
    state.Headers = { h };
    state.Anims = { d };
    *state.Anims[0].Frames[0] = frame;
    for (int n = 0; n < 16; ++n)
        state.Palette.Colors[0][n] = colors[size_t(n)];
    // The step is copied into the state's frame graphics before its picture is saved.
    CopyStepToFrameGfx(state, 0, 0);
    const QString name = Path(QStringLiteral("step.jpg"));
    ASSERT_TRUE(SaveFramePicture(state, 0, 0, name, BuiltInText));

    // The frame is blanked and copied again, so the equality below can come only from the loaded
    // JPEG.
    state.Anims[0].Frames[0]->fill('\0');
    CopyStepToFrameGfx(state, 0, 0);
    ASSERT_TRUE(LoadFramePicture(state, 0, 0, name, false, BuiltInText));
    EXPECT_EQ(*state.Anims[0].Frames[0], frame);
    EXPECT_GT(state.FrameGfx.ApproximatedPixels, 0) << "the JPEG changed colours, and the count says so";
    EXPECT_TRUE(LoadedPictureNotes(state.FrameGfx.ApproximatedPixels, 4, 4).contains(QLatin1String("nearest")));
    // This is the note for a picture of 6 tiles where the frame takes 4.
    EXPECT_TRUE(LoadedPictureNotes(0, 6, 4).contains(QLatin1String("its first 4 of 6 tiles")));
}

} // namespace
