// SPDX-License-Identifier: GPL-2.0-or-later
// The tileset view window as the user has it: shown, playing for a few
// seconds of wall time with its own timer and paint events (offscreen
// platform), and the process's CPU time over that time as the share of one
// core. Run with QT_QPA_PLATFORM=offscreen (or under xvfb-run).
#include "TilesetViewScene.h"
#include "ui/TilesetViewForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <ctime>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    constexpr int Seconds = 10;
    TTilesetViewForm view;
    view.SetPlayback(MakeBenchPlayback(0.2), QStringLiteral("benchmark"));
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
