// SPDX-License-Identifier: GPL-2.0-or-later
// The tileset view's playback: the CPU time one game frame costs (running the
// routine's copies, redrawing the metatiles they change and scaling those
// rectangles onto the screen image, as the view's paint event does), given as
// the share of one core at 60 frames a second.
#include "BenchTiming.h"

#include "TilesetViewScene.h"

#include <QPainter>
#include <cstdio>
#include <ctime>

namespace {
constexpr int Frames = 3600; // one minute of the game
constexpr int Zoom = 2;

// CPU seconds of this process.
double CpuSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

void Measure(const char* name, double animatedShare)
{
    double bestPerFrame = 1e9;
    int rectsPerFrame = 0;
    BestSeconds(3, [&] {
        const auto scene = MakeBenchPlayback(animatedShare);
        TTilesetPlayback& playback = *scene;
        QImage screen(playback.Sheet().Size() * Zoom, QImage::Format_RGB32);
        qint64 rects = 0;
        const double start = CpuSeconds();
        for (qint64 f = 1; f <= Frames; ++f) {
            const QList<QRect> changed = playback.AdvanceTo(f);
            rects += changed.size();
            QPainter painter(&screen);
            for (const QRect& r : changed)
                painter.drawImage(QRect(r.topLeft() * Zoom, r.size() * Zoom), playback.Sheet().Image(), r);
        }
        bestPerFrame = std::min(bestPerFrame, (CpuSeconds() - start) / Frames);
        rectsPerFrame = int(rects / Frames);
    });
    std::printf(
        "%-44s %8.1f us/frame  %5.2f %% of a core at 60 fps  (%d metatiles redrawn a frame on average)\n",
        name, bestPerFrame * 1e6, bestPerFrame * 60 * 100, rectsPerFrame);
}
} // namespace

int main()
{
    std::printf("Tileset view playback, %d game frames, zoom %d, 640 + 384 metatiles:\n", Frames, Zoom);
    Measure("10 % of the metatiles show animated tiles", 0.10);
    Measure("every metatile shows an animated tile", 1.0);
    return 0;
}
