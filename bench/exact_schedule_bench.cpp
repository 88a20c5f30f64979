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

struct TBenchGame {
    const char* name;
    const char* code;
    qint32 romType;
    quint32 ram[6]; // counter, max of each side, then the callbacks
    std::vector<std::pair<qint32, bool>> tilesets; // start-up, secondary
};

RomBuilder BenchRom(const TBenchGame& g)
{
    RomBuilder image(16 * 1024 * 1024);
    image.GameCode(g.code);
    image.Bytes(GameSets::LoadOffset(), GameSets::Code());
    for (int i = 0; i < 6; ++i)
        image.Word(Driver + 0x58 + 4 * i, g.ram[i]);
    AnimFixtureBuilder f(image, g.romType, 0x8000);
    for (size_t n = 0; n < g.tilesets.size(); ++n)
        f.TilesetHeader(TilesetHeaderOffset(TableAt, g.romType, qint32(n)),
            { .secondary = quint8(g.tilesets[n].second ? 1 : 0),
                .tiles = 0x3000,
                .palettes = 0x3000,
                .blocks = 0x3000,
                .anim = g.tilesets[n].first ? g.tilesets[n].first + 1 : 0,
                .attr = 0x3100 });
    return image;
}

void Bench(const TBenchGame& g)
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
    using namespace GameSymbol;
    Bench({ "FireRed", "BPRE", 2, { 0x03000FAE, 0x03000FB0, 0x03000FB2, 0x03000FB4, 0x03000FB8, 0x03000FBC },
        { { fr_init_general, false }, { fr_init_celadon, true }, { fr_init_vermilion_gym, true },
            { fr_init_celadon_gym, true }, { fr_init_silph, true }, { fr_init_mt_ember, true },
            { 0, true } } });
    Bench({ "Ruby", "AXVE", 0, { 0x030006C2, 0x030006C4, 0x030006C6, 0x030006C8, 0x030006CC, 0x030006D0 },
        { { rs_init_general, false }, { rs_init_building, false }, { rs_init_rustboro, true },
            { rs_init_mauville, true }, { rs_init_lavaridge, true }, { rs_init_ever_grande, true },
            { rs_init_pacifidlog, true }, { rs_init_cave, true }, { rs_init_bike_shop, true },
            { rs_init_underwater, true }, { rs_init_sootopolis_gym, true }, { rs_init_mauville_gym, true },
            { rs_init_elite_four, true }, { rs_init_petalburg, true }, { 0, true } } });
    // Emerald at its own tileset numbers: 75 headers, two pointer words after 57.
    TBenchGame emerald { "Emerald", "BPEE", 1,
        { 0x03000F36, 0x03000F38, 0x03000F3A, 0x03000F3C, 0x03000F40, 0x03000F44 },
        std::vector<std::pair<qint32, bool>>(75, { 0, true }) };
    const std::pair<qint32, qint32> startups[] = { { 0, em_init_general }, { 1, em_init_petalburg },
        { 2, em_init_rustboro }, { 3, em_init_dewford }, { 4, em_init_slateport }, { 5, em_init_mauville },
        { 6, em_init_lavaridge }, { 7, em_init_fallarbor }, { 11, em_init_ever_grande },
        { 12, em_init_pacifidlog }, { 13, em_init_sootopolis }, { 14, em_init_bfo_west },
        { 15, em_init_bfo_east }, { 16, em_init_building }, { 19, em_init_cave }, { 30, em_init_bike_shop },
        { 44, em_init_underwater }, { 46, em_init_sootopolis_gym }, { 51, em_init_mauville_gym },
        { 58, em_init_elite_four }, { 61, em_init_battle_dome }, { 65, em_init_battle_pyramid } };
    for (const auto& [n, init] : startups)
        emerald.tilesets[size_t(n)].first = init;
    emerald.tilesets[0].second = emerald.tilesets[16].second = false;
    Bench(emerald);
    return 0;
}
