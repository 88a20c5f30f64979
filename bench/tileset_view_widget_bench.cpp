// The tileset view window as the user has it: shown, playing for a few
// seconds of wall time with its own timer and paint events (offscreen
// platform), and the process's CPU time over that time as the share of one
// core. Run with QT_QPA_PLATFORM=offscreen (or under xvfb-run).
#include "gameview/TableRoutineSchedule.h"
#include "gameview/TilesetPlayback.h"
#include "ui/TilesetViewForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <ctime>

namespace {
TFrame Frame(int tiles, int seed)
{
    auto f = std::make_shared<QByteArray>(tiles * 32, '\0');
    for (int i = 0; i < f->size(); ++i)
        (*f)[i] = char((i * 7 + seed * 13) & 0xFF);
    return f;
}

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

// FireRed's sizes; a fifth of the metatiles show animated tiles (more than the games' tilesets).
std::unique_ptr<TTilesetPlayback> MakePlayback()
{
    TSideTable primary, secondary;
    Add(primary, 416, 48, 8, 4, 0);
    Add(primary, 464, 8, 8, 4, 1);
    Add(primary, 508, 4, 4, 4, 2);
    Add(secondary, 672, 16, 4, 3, 0);
    Add(secondary, 700, 4, 8, 3, 1);
    const QList<int> animated { 416, 440, 464, 470, 508, 510, 672, 680, 700, 702 };
    auto metatiles = [&](int count, int base, int seed) {
        QList<TMetatile> list(count);
        for (int m = 0; m < count; ++m)
            for (int e = 0; e < 8; ++e) {
                const bool usesAnimated = (m * 37 + seed) % 5 == 0 && e == 0;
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
    return std::make_unique<TTilesetPlayback>(TMetatileSheet(metatiles(640, 1, 0), metatiles(384, 641, 5)),
        vram, std::make_shared<TTableRoutineSchedule>(primary, secondary, false));
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    constexpr int Seconds = 10;
    TTilesetViewForm view;
    view.SetPlayback(MakePlayback(), QStringLiteral("benchmark"));
    view.resize(view.width(), 900);
    view.show();
    QApplication::processEvents();
    const double cpuStart = double(std::clock()) / CLOCKS_PER_SEC;
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(Seconds * 1000, &app, &QApplication::quit);
    app.exec();
    const double cpu = double(std::clock()) / CLOCKS_PER_SEC - cpuStart;
    const double elapsed = wall.elapsed() / 1000.0;
    std::printf(
        "Tileset view window playing %.1f s (zoom 2, 640 + 384 metatiles, %lld game frames): %.2f %% of a "
        "core\n",
        elapsed, static_cast<long long>(view.Playback()->Frame()), 100.0 * cpu / elapsed);
    return 0;
}
