// SPDX-License-Identifier: GPL-2.0-or-later
#include "TilesetScene.h"

#include "GameCodeSchedule.h"
#include "GameCounts.h"
#include "GamePalettes.h"
#include "TableRoutineSchedule.h"

#include "anim/TilesetLoading.h"
#include "config/Configuration.h"
#include "rom/Rom.h"

namespace {
// A tileset of the pair as the view needs it.
struct TSceneSide {
    // The tileset of this side, or a slot whose Number is negative when the side has none.
    const TTilesetSlot* Slot = nullptr;
    TSideTable Table;
};

TSideTable TableOf(const TTilesetAnimData& data)
{
    // 256 is the table routine's counter length; callers overwrite it from the timing.
    return { data.Headers, data.Anims, data.Count, 256 };
}

void LoadSideIntoVram(TGameVram& vram, const TConfiguration& config, const TSceneSide& side, bool secondary)
{
    // A side without a tileset leaves its VRAM range and palettes as they were.
    if (!side.Slot || side.Slot->Number < 0)
        return;
    const TGameCounts counts = GameCountsOf(config.Rom().RomType);
    // Secondary tiles start right after the primary's tiles. The primary loads palettes 0 to
    // PrimaryPalettes - 1, and the secondary loads the rest up to the last.
    const int first = secondary ? counts.PrimaryTiles : 0;
    const int count = secondary ? counts.AllTiles - counts.PrimaryTiles : counts.PrimaryTiles;
    vram.LoadTiles(first, side.Slot->Tiles.Data, count);
    const int firstPalette = secondary ? counts.PrimaryPalettes : 0;
    const int lastPalette = secondary ? TPalette::PaletteCount - 1 : counts.PrimaryPalettes - 1;
    vram.Palette.LoadFromRom(config.Rom(), side.Slot->Header.PalettesPtr, firstPalette, lastPalette);
}
} // namespace

std::unique_ptr<TTilesetPlayback> BuildTilesetPlayback(
    const TConfiguration& config, const TTilesetAnimData& state, qint32 partner, const TRoutineTiming& timing)
{
    TRom& rom = config.Rom();
    // The loaded tileset may be either kind; the partner fills the other side.
    const bool loadedIsSecondary = state.Tileset.Header.Secondary != 0;
    // Two 64 KiB tile buffers: too large for the stack.
    auto other = std::make_unique<TTilesetAnimData>();
    // The partner is read only when it is given and differs from the loaded tileset; otherwise
    // other stays default-constructed.
    if (partner >= 0 && partner != state.Tileset.Number) {
        LoadTileset(config, partner, other->Tileset, other->Palette);
        // Headers and frames are read only when the installed routine will play them.
        if (timing.Installed) {
            other->Count = ReadAnimHeaders(rom, other->Headers, other->Tileset);
            LoadAnimData(rom, *other);
        }
    }
    // Without an installed routine, the loaded side gets an empty table.
    TSceneSide loaded { &state.Tileset, timing.Installed ? TableOf(state) : TSideTable {} };
    TSceneSide paired { &other->Tileset, TableOf(*other) };
    // These are references into loaded and paired, so setting lengths through them changes those
    // sides.
    TSceneSide& primary = loadedIsSecondary ? paired : loaded;
    TSceneSide& secondary = loadedIsSecondary ? loaded : paired;
    primary.Table.CounterLength = timing.PrimaryLength;
    secondary.Table.CounterLength = timing.SecondaryLength;
    // The extended routine wraps each side at the current tileset's own length.
    if (timing.Exact) {
        // In the extended routine each side's own header decides its length, and
        // timing.LoadedLength, when set, wins for the loaded tileset.
        loaded.Table.CounterLength
            = timing.LoadedLength.value_or(TilesetCounterLength(*timing.Exact, state.Tileset.Header));
        if (other->Tileset.Number >= 0)
            paired.Table.CounterLength = TilesetCounterLength(*timing.Exact, other->Tileset.Header);
    }

    TGameVram vram;
    // Primary first, then secondary; their tile and palette ranges do not overlap.
    LoadSideIntoVram(vram, config, primary, false);
    LoadSideIntoVram(vram, config, secondary, true);
    const auto metatilesOf = [&](const TSceneSide& side) {
        // A side without a tileset contributes no metatiles.
        return side.Slot->Number < 0 ? QList<TMetatile>() : MetatilesOf(config, *side.Slot);
    };
    TMetatileSheet sheet(metatilesOf(primary), metatilesOf(secondary));
    std::shared_ptr<const ITileCopySource> source;
    // Without an installed routine or game code the source stays null, and AdvanceTo then only
    // moves the frame counter.
    if (timing.Installed)
        source = std::make_shared<TTableRoutineSchedule>(primary.Table, secondary.Table, timing.Extended);
    else if (timing.GameCode)
        source = GameCodeSchedule(config, primary.Slot->Number, secondary.Slot->Number);
    return std::make_unique<TTilesetPlayback>(std::move(sheet), std::move(vram), std::move(source));
}

TRoutineTiming RoutineTimingOf(TRom& rom, const TConfiguration& config)
{
    const TInstalledRoutine routine = RecognizeRoutine(rom, config.animate_tiles);
    TRoutineTiming timing;
    // Installed covers both the table and the extended routine, while Extended covers only the
    // latter. Per-side lengths come from the extended routine only when it was found.
    timing.Installed = routine == TInstalledRoutine::Table || routine == TInstalledRoutine::Exact;
    timing.Extended = routine == TInstalledRoutine::Exact;
    timing.GameCode = routine == TInstalledRoutine::GameOwn;
    if (timing.Extended)
        timing.Exact = FindExactRoutine(rom, config);
    if (timing.Exact) {
        timing.PrimaryLength = timing.Exact->Lengths.Primary;
        timing.SecondaryLength = timing.Exact->Lengths.Secondary;
    }
    return timing;
}
