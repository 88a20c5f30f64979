// SPDX-License-Identifier: GPL-2.0-or-later
// Time to convert the game's own animation routines of 58 tilesets into
// animation headers, as Insert Routine does before installing: every tileset
// header, start-up routine, per-frame routine and queue routine is read
// instruction by instruction from a 32 MiB ROM image. Goal: under 20 ms.
#include "AnimFixtures.h"
#include "ConfigFixtures.h"
#include "ThumbFixtures.h"
#include "anim/RoutineConversion.h"
#include "config/Configuration.h"
#include "rom/Rom.h"

#include <QElapsedTimer>
#include <cstdio>

namespace {

constexpr qint32 TableAt = 0x1000;
constexpr qint32 Tilesets = 58;
constexpr int Runs = 20;

// A mix like the games': about two thirds of the tilesets animate.
RomBuilder BenchRom()
{
    using namespace ThumbSymbol;
    const qint32 startups[] = { init_general, init_special, 0, init_sort, init_cmp_first, 0, init_phase2,
        init_palette_only, init_battle_dome, 0 };
    RomBuilder image(32 * 1024 * 1024); // the size of a full cartridge
    image.GameCode("BPRE");
    ThumbFixtures::PlaceCode(image);
    AnimFixtureBuilder f(image, TRomType::FireRedLeafGreen);
    for (qint32 n = 0; n < Tilesets; ++n) {
        const qint32 startup = startups[n % std::size(startups)];
        f.TilesetHeader(TableAt + 24 * n,
            { .tiles = 0x3000, .palettes = 0x3000, .blocks = 0x3000, .anim = startup ? startup + 1 : 0 });
    }
    return image;
}

} // namespace

int main()
{
    TestProgramDir dir;
    TRom rom;
    dir.OpenRom(rom, BenchRom());
    TConfiguration config(rom, dir.Dir());
    config.FirstTilesetHeader = TableAt;
    config.AnzTilesets = Tilesets - 1;
    TRoutineConversion conversion(rom, config);

    double best = 1e9, total = 0;
    qint32 headers = 0;
    for (int run = 0; run < Runs; ++run) {
        TTilesetAnimData state;
        QList<qint32> counts;
        QElapsedTimer timer;
        timer.start();
        conversion.ConvertTilesetRoutines(state, counts);
        const double ms = timer.nsecsElapsed() / 1e6;
        best = std::min(best, ms);
        total += ms;
        headers = state.Last + 1;
    }
    std::printf("convert %d tilesets (%d headers): best %.2f ms, mean %.2f ms over %d runs (goal < 20 ms)\n",
        Tilesets, headers, best, total / Runs, Runs);
    return 0;
}
