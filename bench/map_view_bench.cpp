// SPDX-License-Identifier: GPL-2.0-or-later
// The Map View on maps sized like the largest of the games: opening and
// drawing the map (the list read, both tilesets loaded, the animation source
// built, every cell drawn), playing it at zoom 2 (the CPU time a game frame
// costs: the copies, the redrawn cells and scaling the changed rectangles as
// the canvas's paint event does, as a share of one core at 60 frames a
// second), and `sorrel-cli map` writing its PNG as a whole process. The maps
// are the demo ROM's town tiled to the size, with the demo's animated water,
// flowers and fountain, before and after Insert Routine.
#include "BenchTiming.h"

#include "DemoLayout.h"
#include "DemoRom.h"

#include "anim/RoutineInstall.h"
#include "config/Configuration.h"
#include "freespace/FreeOffsetAsker.h"
#include "maps/GameMaps.h"
#include "maps/MapScene.h"
#include "rom/Messages.h"
#include "rom/Rom.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdio>
#include <ctime>

namespace {
constexpr int Frames = 3600; // one minute of the game
constexpr int Zoom = 2;
constexpr quint32 BigMapData = 0x00F00000; // far from the demo's data and its free space search

struct TBigMap {
    const char* Name;
    int Width, Height;
};
// A map sized like RSE's longest route (40 x 140, from memory of the games, not
// measured here), a wide one, and one of a hack's size.
constexpr TBigMap BigMaps[] = { { "40 x 140 (Route 119's size)", 40, 140 }, { "64 x 80", 64, 80 },
    { "128 x 128 (a hack's map)", 128, 128 } };

double CpuSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

quint32 Word(const QByteArray& rom, quint32 offset)
{
    return qFromLittleEndian<quint32>(rom.constData() + offset);
}

// The demo ROM with map 0.0 made width x height: its town repeated.
QByteArray WithBigTown(QByteArray rom, int width, int height)
{
    const quint32 header = Word(rom, Word(rom, DEMO_MAP_GROUPS & 0x01FFFFFF) & 0x01FFFFFF) & 0x01FFFFFF;
    const quint32 layout = Word(rom, header) & 0x01FFFFFF;
    const int townWidth = int(Word(rom, layout)), townHeight = int(Word(rom, layout + 4));
    const quint32 town = Word(rom, layout + 12) & 0x01FFFFFF;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const quint32 from = town + 2 * quint32((y % townHeight) * townWidth + x % townWidth);
            rom[BigMapData + 2 * (y * width + x)] = rom[from];
            rom[BigMapData + 2 * (y * width + x) + 1] = rom[from + 1];
        }
    qToLittleEndian(quint32(width), rom.data() + layout);
    qToLittleEndian(quint32(height), rom.data() + layout + 4);
    qToLittleEndian(0x08000000u + BigMapData, rom.data() + layout + 12);
    return rom;
}

class TFirstFreePlace : public IFreeOffsetAsker {
public:
    explicit TFirstFreePlace(qint32 at)
        : at(at)
    {
    }
    qint32 AskFreeOffset(qint32, const QString&) override { return at; }

private:
    qint32 at;
};

struct TOpened {
    TRom Rom;
    std::unique_ptr<TConfiguration> Config;
};

std::unique_ptr<TOpened> Open(const QString& path)
{
    auto o = std::make_unique<TOpened>();
    o->Rom.FileName = path;
    o->Rom.OpenFile();
    o->Config
        = std::make_unique<TConfiguration>(o->Rom, QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    o->Config->LoadConfiguration();
    return o;
}

void Install(const QString& path)
{
    const auto o = Open(path);
    TFirstFreePlace asker(o->Config->SuchBeginn);
    auto state = std::make_unique<TTilesetAnimData>();
    TRoutineInstallation(o->Rom, *o->Config, asker).InsertRoutineCommand(*state, TGameTiming::Table);
}

void MeasureOpening(const QString& path)
{
    const auto o = Open(path);
    std::unique_ptr<TMapScene> scene;
    const double seconds = BestSeconds(5, [&] {
        const TMapList list = ReadGameMaps(*o->Config);
        scene = BuildMapScene(*o->Config, list, list.Maps.first(), { 7, true });
    });
    std::printf("  open and draw (border 7, connections) %8.1f ms  (%d x %d cells, %s)\n", seconds * 1e3,
        scene->Playback->Grid().Columns(), scene->Playback->Grid().Rows(), qPrintable(scene->Timing));
}

void MeasurePlayback(const QString& path)
{
    const auto o = Open(path);
    const TMapList list = ReadGameMaps(*o->Config);
    double bestPerFrame = 1e9;
    qint64 redrawn = 0;
    BestSeconds(3, [&] {
        const auto scene = BuildMapScene(*o->Config, list, list.Maps.first(), { 7, true });
        TMapPlayback& playback = *scene->Playback;
        QImage screen(playback.Picture().size() * Zoom, QImage::Format_RGB32);
        qint64 pixels = 0;
        const double start = CpuSeconds();
        for (qint64 f = 1; f <= Frames; ++f) {
            const QList<QRect> changed = playback.AdvanceTo(f);
            QPainter painter(&screen);
            for (const QRect& r : changed) {
                painter.drawImage(QRect(r.topLeft() * Zoom, r.size() * Zoom), playback.Picture(), r);
                pixels += qint64(r.width()) * r.height();
            }
        }
        bestPerFrame = std::min(bestPerFrame, (CpuSeconds() - start) / Frames);
        redrawn = pixels / Frames / 256;
    });
    std::printf(
        "  playback at zoom %d                    %8.1f us/frame  %5.2f %% of a core at 60 fps  (%lld "
        "cells redrawn a frame on average)\n",
        Zoom, bestPerFrame * 1e6, bestPerFrame * 60 * 100, static_cast<long long>(redrawn));
}

void MeasureCli(const QString& path, const QString& out)
{
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/sorrel-cli");
    int status = -1;
    const double seconds = BestSeconds(3, [&] {
        QProcess p;
        p.start(cli,
            { QStringLiteral("map"), path, QStringLiteral("0.0"), out, QStringLiteral("--connections") });
        p.waitForFinished(60000);
        status = p.exitCode();
    });
    std::printf("  sorrel-cli map ... OUT.png (process)   %8.1f ms  (exit status %d, %lld bytes)\n",
        seconds * 1e3, status, static_cast<long long>(QFile(out).size()));
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    SetMessageSink([](MessageKind, const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
    QTemporaryDir dir;
    const QByteArray demo = MakeDemoRom();
    for (const TBigMap& big : BigMaps) {
        const QString path = dir.filePath(QStringLiteral("big.gba"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(WithBigTown(demo, big.Width, big.Height));
        file.close();
        for (const bool installed : { false, true }) {
            if (installed)
                Install(path);
            std::printf(
                "Map of %s, %s:\n", big.Name, installed ? "after Insert Routine" : "before Insert Routine");
            MeasureOpening(path);
            MeasurePlayback(path);
            MeasureCli(path, dir.filePath(QStringLiteral("big.png")));
        }
    }
    return 0;
}
