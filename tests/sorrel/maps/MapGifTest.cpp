// SPDX-License-Identifier: GPL-2.0-or-later
// The animated GIF of a playing map, read back with giflib: every picture,
// laid over the ones before, is the map as it is at that moment of the
// game, and the delays add up to the frames' time.
#include "MapFixture.h"

#include "rom/RomView.h"
#include "gameview/TableRoutineSchedule.h"
#include "gfx/Colors.h"
#include "maps/GameMaps.h"
#include "maps/MapGif.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <gif_lib.h>
#include <gtest/gtest.h>

namespace {
using namespace MapFixture;

// Map 0.0 with one animation of the primary: tiles 0 and 1 take one of
// four solid frames every 8 frames.
std::unique_ptr<TMapPlayback> AnimatedMap(const QByteArray& image, const TMapList& list)
{
    // Only the primary side gets an animation; the secondary stays empty, so every change the
    // playback shows comes from tiles 0 and 1.
    TSideTable primary, secondary;
    TAnimHeader h;
    h.Speed = 3;
    // A SpeedMask of 7 is the low three bits of the frame count, which gives the change every 8
    // frames; Steps 3 is the four steps stored as a mask, as the panel tests store four steps.
    h.SpeedMask = 7;
    h.StartTile = 0;
    h.TileAmount = 2;
    h.Steps = 3;
    TAnimData d;
    for (int s = 0; s < 4; ++s)
        d.Frames.append(std::make_shared<QByteArray>(64, char(0x11 * (3 + s))));
    primary.Headers.append(h);
    primary.Anims.append(d);
    primary.Count = 1;
    const TRomView rom(image);
    // Metatiles 0-3 come from the primary's blocks and 640-643 from the secondary's; each has 8
    // halfword entries (16 bytes), and a halfword that cannot be read becomes 0.
    QList<TMetatile> metatiles(1024);
    for (int m = 0; m < 4; ++m)
        for (int e = 0; e < 8; ++e) {
            metatiles[m].Entries[size_t(e)].Raw = rom.Halfword(PrimaryBlocks + 16 * m + 2 * e).value_or(0);
            metatiles[640 + m].Entries[size_t(e)].Raw
                = rom.Halfword(SecondaryBlocks + 16 * m + 2 * e).value_or(0);
        }
    TGameVram vram;
    const QByteArray tiles = LoadedTiles(image);
    vram.LoadTiles(
        0, std::span(reinterpret_cast<const quint8*>(tiles.constData()), size_t(tiles.size())), 1024);
    // Slots 0-6 read the primary's palettes and slots 7-12 the secondary's, both at slot * 32,
    // each colour a GBA halfword turned into RGB.
    for (int slot = 0; slot < 13; ++slot)
        for (int c = 0; c < 16; ++c)
            vram.Palette.Colors[size_t(slot)][size_t(c)]
                = GbaToRgb(rom.Halfword((slot < 7 ? PrimaryPalettes : SecondaryPalettes) + slot * 32 + c * 2)
                               .value_or(0));
    return std::make_unique<TMapPlayback>(TMapGrid(rom, list, list.Maps.first(), { 1, true }), metatiles,
        std::move(vram), std::make_shared<TTableRoutineSchedule>(primary, secondary, false));
}

// Game frames to GIF delay units (hundredths of a second), rounded to the nearest, so a run of
// frames can be compared with a sum of delays.
qint64 Hundredths(qint64 frame)
{
    return std::llround(double(frame) * 100.0 / GameFramesPerSecond);
}

TEST(MapGif, EveryPictureIsTheMapAtItsMomentAndTheDelaysAddUp)
{
    MapRom fixture;
    const TMapList list = ReadGameMaps(*fixture.config);
    const QByteArray& image = fixture.image.Image();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("map.gif"));
    // The GIF starts at game frame 5, covers 64 frames at scale 2, and the empty rectangle asks
    // for the whole map.
    constexpr qint64 First = 5, Frames = 64;
    const auto playback = AnimatedMap(image, list);
    ASSERT_EQ(WriteMapGif(file, *playback, { First, Frames, 2, QRect() }), QString());

    int error = 0;
    GifFileType* gif = DGifOpenFileName(file.toLocal8Bit().constData(), &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    // A second playback, fresh from frame 0, so advancing it leaves the one that was written
    // alone.
    const auto reference = AnimatedMap(image, list);
    const QSize size = reference->Picture().size();
    ASSERT_EQ(gif->SWidth, size.width() * 2);
    ASSERT_EQ(gif->SHeight, size.height() * 2);
    EXPECT_GT(gif->ImageCount, 4) << "a picture for each step the tiles take";
    // The canvas keeps what earlier pictures drew: a pixel in a picture's transparent colour
    // leaves it as it was.
    QImage canvas(gif->SWidth, gif->SHeight, QImage::Format_RGB32);
    qint64 time = 0;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& frame = gif->SavedImages[i];
        const GifImageDesc& d = frame.ImageDesc;
        ASSERT_NE(d.ColorMap, nullptr) << "each picture has its own colours";
        GraphicsControlBlock control;
        ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK);
        EXPECT_EQ(control.TransparentColor == NO_TRANSPARENT_COLOR, i == 0) << "the first is whole";
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int n = frame.RasterBits[y * d.Width + x];
                const GifColorType c = d.ColorMap->Colors[n];
                if (n != control.TransparentColor)
                    canvas.setPixel(d.Left + x, d.Top + y, qRgb(c.Red, c.Green, c.Blue));
            }
        // The game frame whose moment this picture starts at (a frame lasts more than 1/100 s).
        qint64 f = 0;
        // Finds the smallest frame whose rounded time reaches the delays so far; the assertion
        // then demands that each picture starts exactly on a frame.
        while (Hundredths(f) < time)
            ++f;
        ASSERT_EQ(Hundredths(f), time) << "picture " << i;
        reference->AdvanceTo(First + f);
        EXPECT_EQ(canvas, reference->Picture().scaled(size * 2))
            << "picture " << i << " at frame " << First + f;
        EXPECT_GE(control.DelayTime, 2);
        time += control.DelayTime;
    }
    // With every delay at least 2 hundredths and their sum equal to 64 frames' time, no frame is
    // lost or counted twice.
    EXPECT_EQ(time, Hundredths(Frames));
    DGifCloseFile(gif, &error);
}

TEST(MapGif, ARectangleOfTheMapAndTheRefusals)
{
    MapRom fixture;
    const TMapList list = ReadGameMaps(*fixture.config);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("part.gif"));
    const auto playback = AnimatedMap(fixture.image.Image(), list);
    // A 48 x 32 rectangle from (16,16) at scale 1: the screen takes exactly that size and every
    // picture must lie within it.
    ASSERT_EQ(WriteMapGif(file, *playback, { 0, 32, 1, QRect(16, 16, 48, 32) }), QString());
    int error = 0;
    GifFileType* gif = DGifOpenFileName(file.toLocal8Bit().constData(), &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->SWidth, 48);
    EXPECT_EQ(gif->SHeight, 32);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const GifImageDesc& d = gif->SavedImages[i].ImageDesc;
        EXPECT_TRUE(QRect(0, 0, 48, 32).contains(QRect(d.Left, d.Top, d.Width, d.Height))) << i;
    }
    DGifCloseFile(gif, &error);

    // A rectangle wholly outside the map is refused with a message rather than an empty file.
    EXPECT_FALSE(WriteMapGif(file, *playback, { 0, 4, 1, QRect(-100, -100, 10, 10) }).isEmpty());
    playback->AdvanceTo(40);
    // After the playback reached frame 40, a start at frame 10 is refused.
    EXPECT_FALSE(WriteMapGif(file, *playback, { 10, 4, 1, QRect() }).isEmpty()) << "before the frame shown";
    // The same request from frame 40 is refused only for the path that cannot be created.
    EXPECT_FALSE(
        WriteMapGif(dir.filePath(QStringLiteral("no/such/folder.gif")), *playback, { 40, 4, 1, QRect() })
            .isEmpty());
}
} // namespace
