// SPDX-License-Identifier: GPL-2.0-or-later
// Time of the exact conversion's own work on a 16 MiB image: every tileset's
// start-up and per-frame routines run on the emulated GBA for each counter
// value (RecordSchedules), the headers and lists made from the schedules, and
// the schedules run against them for the notes. The game sets of the tests
// (FireRed's, Ruby's and Emerald's whole animated sets). Goal: under 1 s per game.
#include "AnimFixtures.h"
#include "ConfigFixtures.h"
#include "GameSets.h"
#include "anim/ScheduleTables.h"
#include "anim/TilesetHeader.h"
#include "anim/TilesetSchedule.h"
#include "anim/TimingMeasure.h"
#include "config/Configuration.h"
#include "rom/Rom.h"

#include <QElapsedTimer>
#include <cstdio>
#include <vector>

namespace {
constexpr qint32 TableAt = 0x1000;
constexpr qint32 Driver = 0x4000; // only its literal words are read
constexpr int Runs = 5;

RomBuilder BenchRom(const GameSets::TGame& g)
{
    RomBuilder image(16 * 1024 * 1024);
    image.GameCode(g.code);
    image.Bytes(GameSets::LoadOffset(), GameSets::Code());
    image.Word(Driver + 0x58, g.primary.counter).Word(Driver + 0x5C, g.primary.max);
    image.Word(Driver + 0x60, g.secondary.counter).Word(Driver + 0x64, g.secondary.max);
    image.Word(Driver + 0x68, g.primary.callback).Word(Driver + 0x6C, g.secondary.callback);
    AnimFixtureBuilder f(image, g.romType, 0x8000);
    for (size_t n = 0; n < g.tilesets.size(); ++n)
        f.TilesetHeader(TilesetHeaderOffset(TableAt, g.romType, qint32(n)),
            { .secondary = quint8(g.tilesets[n].secondary ? 1 : 0),
                .tiles = 0x3000,
                .palettes = 0x3000,
                .blocks = 0x3000,
                .anim = g.tilesets[n].startup ? g.tilesets[n].startup + 1 : 0,
                .attr = 0x3100 });
    return image;
}

void Bench(const GameSets::TGame& g)
{
    TestProgramDir dir;
    TRom rom;
    dir.OpenRom(rom, BenchRom(g));
    TConfiguration config(rom, dir.Dir());
    config.FirstTilesetHeader = TableAt;
    config.AnzTilesets = qint32(g.tilesets.size()) - 1;
    config.animate_tiles = Driver;
    config.AddAnimStack = GameSymbol::AppendTilesetAnimToBuffer;

    double best = 1e9, total = 0;
    qint32 headers = 0, listBytes = 0, notes = 0;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QList<TTilesetSchedule> schedules = RecordSchedules(rom, config);
        const TScheduleTables tables
            = MakeScheduleTables(schedules, QList<TAnimHeaderArray>(schedules.size()));
        headers = notes = 0;
        for (qsizetype t = 0; t < tables.Tilesets.size(); ++t) {
            const TScheduledTileset& ts = tables.Tilesets[t];
            QList<QList<quint32>> frames;
            for (qint32 l : ts.ListOf)
                frames << (l >= 0 ? tables.Lists[l] : QList<quint32> {});
            notes += qint32(
                MeasuredNotes(schedules[t], ts.Headers, frames, { true, std::max<quint32>(ts.Length, 1) }, {})
                    .size());
            headers += qint32(ts.Headers.size());
        }
        listBytes = tables.ListBytes();
        const double ms = timer.nsecsElapsed() / 1e6;
        best = std::min(best, ms);
        total += ms;
    }
    std::printf(
        "%s set, 16 MiB image, %zu tilesets: best %.1f ms, mean %.1f ms over %d runs (goal < 1000 ms); "
        "%d headers (%d bytes) and %d bytes of frame lists, %d notes\n",
        g.name, g.tilesets.size(), best, total / Runs, Runs, headers, headers * 16, listBytes, notes);
}
} // namespace

int main()
{
    Bench(GameSets::FireRed());
    Bench(GameSets::Ruby());
    Bench(GameSets::Emerald());
    return 0;
}
