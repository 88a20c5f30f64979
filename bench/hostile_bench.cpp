// SPDX-License-Identifier: GPL-2.0-or-later
// Time and peak memory of the commands that run a ROM's tileset code, on a
// 32 MiB image whose 64 secondary tilesets each queue a copy to another tile
// every frame of a 65,535-frame cycle (the shape that grew without bound):
// Insert Routine with the table routine and with exact timing (recording,
// tables, notes) and the tileset view's recording of the game's timing.
// Goals: at most 2 s per command, at most 256 MiB at the peak.
#include "AnimFixtures.h"
#include "ConfigFixtures.h"
#include "anim/AnimModel.h"
#include "anim/RoutineInstall.h"
#include "anim/TilesetHeader.h"
#include "config/Configuration.h"
#include "freespace/FreeOffsetAsker.h"
#include "gameview/GameCodeSchedule.h"
#include "rom/Messages.h"
#include "rom/Rom.h"

#include <QElapsedTimer>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

namespace {
// 32 << 20 is 32 MiB. FreeSpace sits at 16 MiB, and HostileImage fills 1 MiB there with 0xFF.
constexpr qint32 ImageSize = 32 << 20;
constexpr qint32 Secondaries = 64;
// Every secondary header's routine points at Code. Graphics serves as tiles, palettes and blocks
// for all headers, and Graphics + 0x100 serves as attributes.
constexpr qint32 Code = 0x9000, FreeSpace = 0x1000000, Graphics = 0x7000;
// As tests/sorrel/install/HostileRoutineTest's ManyDestinations.
const char* const ManyDestinations = "03490448086004490448088070470000bc0f000321900008b40f0003ffff000000b5810"
                                     "5490c054a891805482022054b00f002f8"
                                     "01bc004718470000000000060080000801400008";

// Answers every free space request with FreeSpace, whatever its arguments, so no question or
// search interrupts the timed install.
class FixedPlace : public IFreeOffsetAsker {
public:
    qint32 AskFreeOffset(qint32, const QString&) override { return FreeSpace; }
};

RomBuilder HostileImage(const EntryPositions& entries, MapChainLayout& chain)
{
    RomBuilder image(ImageSize);
    image.GameCode("BPRE");
    // One primary plus 64 secondaries. Tileset 0 is the primary with no routine, and tilesets 1 to
    // 64 are the secondaries.
    chain.tilesetCount = Secondaries + 1;
    image.Fill(FreeSpace, 0x100000, char(0xFF));
    BuildConfiguredRom(image, entries, chain);
    const qint32 E = entries.animateTiles;
    // The bytes at animateTiles are 0x58 bytes of 0xC5 with six bytes overwritten at offset 16,
    // followed by six literal words at +0x58 to +0x6C.
    QByteArray own(0x58, char(0xC5));
    own.replace(16, 6, QByteArray::fromHex("0004000C0988"));
    image.Bytes(E, own);
    image.Word(E + 0x58, 0x03000FAE).Word(E + 0x5C, 0x03000FB0).Word(E + 0x60, 0x03000FB2);
    image.Word(E + 0x64, 0x03000FB4).Word(E + 0x68, 0x03000FB8).Word(E + 0x6C, 0x03000FBC);
    image.Halfword(E - 0xE4, 0x4770).Halfword(entries.addAnimStack, 0x4770).Halfword(entries.modR0R1, 0x4770);
    image.Word(entries.mapHeaderRam, 0x02000100);
    image.Word(entries.tilesetPart1, 0xF8C2F7FF).Word(entries.tilesetPart2, 0xF8D4F7FF);
    image.Bytes(Code, QByteArray::fromHex(ManyDestinations));
    AnimFixtureBuilder data(image, TRomType::FireRedLeafGreen, 0xC000);
    // n runs up to Secondaries inclusive, which gives 65 headers, matching chain.tilesetCount.
    for (qint32 n = 0; n <= Secondaries; ++n)
        data.TilesetHeader(TilesetHeaderOffset(chain.tilesetTable, TRomType::FireRedLeafGreen, n),
            { .secondary = quint8(n == 0 ? 0 : 1),
                .tiles = Graphics,
                .palettes = Graphics,
                .blocks = Graphics,
                .anim = n == 0 ? 0 : Code + 1,
                .attr = Graphics + 0x100 });
    return image;
}

long PeakMiB()
{
    // ru_maxrss is the process's peak resident size, in kilobytes on Linux, so dividing by 1024
    // gives MiB. Because it is a high-water mark that never falls, each printed peak also covers
    // every command run before it.
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}
} // namespace

int main()
{
    // Messages are discarded so the commands add no output of their own to the figures.
    SetMessageSink([](MessageKind, const QString&) {});
    EntryPositions entries;
    MapChainLayout chain;
    const RomBuilder image = HostileImage(entries, chain);
    TestProgramDir dir;
    IniSections settings = FixedEntries("BPR", entries);
    // AnzTilesets is the highest tileset index, Secondaries, because chain.tilesetCount is
    // Secondaries + 1.
    settings << IniSection { "Version:BPR", { { "AnzTilesets", QString::number(Secondaries) } } };
    dir.WriteSettings(settings);
    for (TGameTiming timing : { TGameTiming::Table, TGameTiming::Exact }) {
        // Each timing mode gets its own TRom and configuration, opened from the same built image.
        TRom rom;
        dir.OpenRom(rom, image);
        TConfiguration config(rom, dir.Dir());
        config.LoadConfiguration();
        FixedPlace place;
        auto state = std::make_unique<TTilesetAnimData>();
        QElapsedTimer timer;
        // The timer starts before the installation object is built, so its construction counts
        // toward the command's time.
        timer.start();
        TRoutineInstallation installation(rom, config, place);
        const TInsertRoutineResult result = installation.InsertRoutineCommand(*state, timing);
        std::printf("32 MiB image, %d hostile tilesets, %s install: %s in %lld ms, %lld notes; peak %ld MiB "
                    "(goals: 2000 ms, 256 MiB)\n",
            Secondaries, timing == TGameTiming::Exact ? "exact" : "table",
            result == TInsertRoutineResult::Installed ? "installed" : "not installed",
            static_cast<long long>(timer.elapsed()),
            static_cast<long long>(installation.TimingNotes().size()), PeakMiB());
    }
    TRom rom;
    dir.OpenRom(rom, image);
    TConfiguration config(rom, dir.Dir());
    config.LoadConfiguration();
    QElapsedTimer timer;
    timer.start();
    // A null schedule is reported as "left out" rather than treated as an error.
    const bool recorded = GameCodeSchedule(config, 0, 1) != nullptr;
    std::printf("32 MiB image, the tileset view's recording of tileset 1: %s in %lld ms; peak %ld MiB\n",
        recorded ? "recorded" : "left out", static_cast<long long>(timer.elapsed()), PeakMiB());
    return 0;
}
