// SPDX-License-Identifier: GPL-2.0-or-later
#include "MapScene.h"

#include "anim/InstalledRoutine.h"
#include "anim/TilesetLoading.h"
#include "config/Configuration.h"
#include "gameview/GameCodeSchedule.h"
#include "gameview/GameCounts.h"
#include "rom/RomView.h"
#include "gameview/TableRoutineSchedule.h"
#include "gameview/TilesetScene.h"
#include "rom/Rom.h"

namespace {
// A tileset of the map with its animations as the ROM holds them.
struct TMapSide {
    std::unique_ptr<TTilesetAnimData> Data = std::make_unique<TTilesetAnimData>();
    TSideTable Table;
};

// Always loads the tileset and its palette. Animation headers and data are read only when an
// installed routine plays them; the Table is built from d's fields either way.
void LoadSide(const TConfiguration& config, qint32 header, const TRoutineTiming& timing, TMapSide& side)
{
    TRom& rom = config.Rom();
    TTilesetAnimData& d = *side.Data;
    LoadTilesetAt(config, header, d.Tileset, d.Palette);
    if (timing.Installed) {
        d.Count = ReadAnimHeaders(rom, d.Headers, d.Tileset);
        LoadAnimData(rom, d);
    }
    side.Table = { d.Headers, d.Anims, d.Count, 256 };
}

// The primary takes tiles [0, PrimaryTiles) and palettes 0 through PrimaryPalettes - 1. The
// secondary fills from there up to AllTiles and AllPaletteSlots - 1. BuildMapScene loads the
// primary first.
void LoadIntoVram(TGameVram& vram, const TConfiguration& config, const TTilesetSlot& slot, bool secondary)
{
    const TGameCounts counts = GameCountsOf(config.Rom().RomType);
    const int first = secondary ? counts.PrimaryTiles : 0;
    const int count = secondary ? counts.AllTiles - counts.PrimaryTiles : counts.PrimaryTiles;
    vram.LoadTiles(first, slot.Tiles.Data, count);
    const int firstPalette = secondary ? counts.PrimaryPalettes : 0;
    const int lastPalette = secondary ? counts.AllPaletteSlots - 1 : counts.PrimaryPalettes - 1;
    vram.Palette.LoadFromRom(config.Rom(), slot.Header.PalettesPtr, firstPalette, lastPalette);
}

// The game reads a metatile by its number from the tileset's table, whatever
// the table's length: bytes outside the file read as 0.
QList<TMetatile> GameMetatiles(
    const TRomView& rom, const TTilesetHeader& primary, const TTilesetHeader& secondary, TRomType romType)
{
    // Each metatile's 8 halfword entries are read at BlocksPtr + index * TMetatile::Bytes.
    // Secondary ids are counted from PrimaryMetatiles, so id PrimaryMetatiles + 3 reads secondary
    // index 3. value_or(0) makes halfwords that cannot be read count as zero entries.
    const TGameCounts counts = GameCountsOf(romType);
    QList<TMetatile> metatiles(counts.AllMetatiles);
    for (int id = 0; id < counts.AllMetatiles; ++id) {
        const bool inPrimary = id < counts.PrimaryMetatiles;
        const qint64 at = qint64(inPrimary ? primary.BlocksPtr : secondary.BlocksPtr)
            + qint64(inPrimary ? id : id - counts.PrimaryMetatiles) * TMetatile::Bytes;
        for (int e = 0; e < 8; ++e)
            metatiles[id].Entries[size_t(e)].Raw = rom.Halfword(at + 2 * e).value_or(0);
    }
    return metatiles;
}

// Scans frames 1 through the cycle, capped at MaxMapCycle; a cycle of 0 scans MaxMapCycle frames.
// Equal copies are kept once, in the order they first appear. The contains() check is linear, so
// the scan costs grow with the square of the number of distinct writers.
QList<TTileWriter> WritersOf(const ITileCopySource* source, qint64 cycle)
{
    QList<TTileWriter> writers;
    if (!source)
        return writers;
    const qint64 frames = cycle > 0 ? std::min(cycle, MaxMapCycle) : MaxMapCycle;
    for (qint64 f = 1; f <= frames; ++f)
        for (const TTileCopy& c : source->CopiesAt(f)) {
            const TTileWriter w { c.Side, c.Animation, c.Destination, c.Amount, c.Palette };
            if (!writers.contains(w))
                writers.append(w);
        }
    return writers;
}

// The first matching case wins: Extended, then Installed, then GameCode. playing is false when the
// game's code was chosen but no schedule came back.
QString TimingText(const TRoutineTiming& timing, bool playing)
{
    if (timing.Extended)
        return QStringLiteral("the extended routine (exact game timing)");
    if (timing.Installed)
        return QStringLiteral("the table routine");
    if (timing.GameCode)
        return playing ? QStringLiteral("the game's own code")
                       : QStringLiteral("the game's own code (it could not be run)");
    return QStringLiteral("no known routine: nothing plays");
}
} // namespace

// Palette writers are skipped because their First and Amount count palette slots, not tiles. A
// tile matches when it lies in the half-open range [First, First + Amount).
QList<TTileWriter> TMapScene::WritersOfTile(int tile) const
{
    QList<TTileWriter> found;
    for (const TTileWriter& w : Writers)
        if (!w.Palette && tile >= w.First && tile < w.First + w.Amount)
            found.append(w);
    return found;
}

// Runs in order: timing, both sides, counter lengths, VRAM (primary before secondary), the copy
// source, then the scene. Cycle, Writers and Timing read source before std::move hands it to the
// playback, which leaves the local pointer empty.
std::unique_ptr<TMapScene> BuildMapScene(
    const TConfiguration& config, const TMapList& list, const TMapEntry& map, TMapFrameOptions options)
{
    TRom& rom = config.Rom();
    const TRomView view(rom.View());
    const TRoutineTiming timing = RoutineTimingOf(rom, config);
    TMapSide primary, secondary;
    LoadSide(config, map.PrimaryTileset, timing, primary);
    LoadSide(config, map.SecondaryTileset, timing, secondary);
    primary.Table.CounterLength = timing.PrimaryLength;
    secondary.Table.CounterLength = timing.SecondaryLength;
    // When exact timing is known, it replaces the routine's counter lengths with one length for
    // each tileset header.
    if (timing.Exact) {
        primary.Table.CounterLength = TilesetCounterLength(*timing.Exact, primary.Data->Tileset.Header);
        secondary.Table.CounterLength = TilesetCounterLength(*timing.Exact, secondary.Data->Tileset.Header);
    }
    TGameVram vram;
    LoadIntoVram(vram, config, primary.Data->Tileset, false);
    LoadIntoVram(vram, config, secondary.Data->Tileset, true);

    // The source stays null when there is neither an installed routine nor game code. The scene
    // then gets Cycle 0 and no writers, and its playback never changes.
    std::shared_ptr<const ITileCopySource> source;
    if (timing.Installed)
        source = std::make_shared<TTableRoutineSchedule>(primary.Table, secondary.Table, timing.Extended);
    else if (timing.GameCode)
        source = GameCodeSchedule(config, map.PrimaryNumber, map.SecondaryNumber);

    auto scene = std::make_unique<TMapScene>();
    scene->PrimaryNumber = map.PrimaryNumber;
    scene->SecondaryNumber = map.SecondaryNumber;
    scene->Cycle = source ? source->CycleLength() : 0;
    scene->Writers = WritersOf(source.get(), scene->Cycle);
    scene->Timing = TimingText(timing, source != nullptr);
    scene->Playback = std::make_unique<TMapPlayback>(TMapGrid(view, list, map, options),
        GameMetatiles(view, primary.Data->Tileset.Header, secondary.Data->Tileset.Header, rom.RomType),
        std::move(vram), std::move(source));
    return scene;
}
