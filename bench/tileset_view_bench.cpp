// The tileset view's playback: the CPU time one game frame costs (running the
// routine's copies, redrawing the metatiles they change and scaling those
// rectangles onto the screen image, as the view's paint event does), given as
// the share of one core at 60 frames a second.
#include "BenchTiming.h"

#include "gameview/TableRoutineSchedule.h"
#include "gameview/TilesetPlayback.h"

#include <QPainter>
#include <cstdio>
#include <ctime>

namespace {
constexpr int Frames = 3600; // one minute of the game
constexpr int Zoom = 2;

TFrame Frame(int tiles, int seed)
{
    auto f = std::make_shared<QByteArray>(tiles * 32, '\0');
    for (int i = 0; i < f->size(); ++i)
        (*f)[i] = char((i * 7 + seed * 13) & 0xFF);
    return f;
}

// An animation like the games' water or flowers: its tiles, steps and speed.
void Add(TSideTable& side, quint16 startTile, quint16 tiles, quint16 steps, quint8 speed, quint8 slot)
{
    TAnimHeader h;
    h.Speed = speed;
    h.SpeedMask = quint8((1 << speed) - 1);
    h.Slot = slot;
    h.StartTile = startTile;
    h.TileAmount = tiles;
    h.Steps = quint16(steps - 1);
    TAnimData d;
    for (int s = 0; s < steps; ++s)
        d.Frames.append(Frame(tiles, s));
    side.Headers.append(h);
    side.Anims.append(d);
    side.Count = int(side.Headers.size());
}

// FireRed's sizes: 640 + 384 metatiles. animatedShare of them show an animated tile.
TTilesetPlayback MakePlayback(double animatedShare)
{
    TSideTable primary, secondary;
    Add(primary, 416, 48, 8, 4, 0); // water
    Add(primary, 464, 8, 8, 4, 1); // shore
    Add(primary, 508, 4, 4, 4, 2); // flowers
    Add(secondary, 672, 16, 4, 3, 0);
    Add(secondary, 700, 4, 8, 3, 1);
    const QList<int> animated { 416, 440, 464, 470, 508, 510, 672, 680, 700, 702 };
    auto metatiles = [&](int count, int base, int seed) {
        QList<TMetatile> list(count);
        for (int m = 0; m < count; ++m)
            for (int e = 0; e < 8; ++e) {
                const bool usesAnimated = (m * 37 + seed) % 1000 < int(animatedShare * 1000) && e == 0;
                const int tile
                    = usesAnimated ? animated[(m + seed) % animated.size()] : base + (m * 8 + e) % 300;
                list[m].Entries[size_t(e)].Raw = quint16(tile | ((m % 6) << 12));
            }
        return list;
    };
    TGameVram vram;
    for (int s = 0; s < 16; ++s)
        for (int c = 0; c < 16; ++c)
            vram.Palette.Colors[size_t(s)][size_t(c)] = TRgb32(s * 0x100000 + c * 0x0F0F);
    return TTilesetPlayback(TMetatileSheet(metatiles(640, 1, 0), metatiles(384, 641, 5)), vram,
        std::make_shared<TTableRoutineSchedule>(primary, secondary, false));
}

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
        TTilesetPlayback playback = MakePlayback(animatedShare);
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
