// SPDX-License-Identifier: GPL-2.0-or-later
#include "GamePalettes.h"

#include "GameCounts.h"
#include "rom/RomView.h"
#include "TilesetPairing.h"

#include "anim/TilesetHeader.h"
#include "config/Configuration.h"
#include "rom/Rom.h"

void LoadPrimaryPalettesOfPair(const TConfiguration& config, qint32 primary, TPalette& palette)
{
    // With no primary, the palette is left untouched.
    if (primary < 0)
        return;
    TRom& rom = config.Rom();
    const TTilesetHeader header = ReadTilesetHeader(rom, config.TilesetHeaderAt(primary));
    // Only slots 0 up to PrimaryPalettes - 1 are loaded from the primary's palettes: 5 in most
    // games, 6 in FireRed/LeafGreen.
    palette.LoadFromRom(rom, header.PalettesPtr, 0, GameCountsOf(rom.RomType).PrimaryPalettes - 1);
}

QList<TMetatile> MetatilesOf(const TConfiguration& config, const TTilesetSlot& tileset)
{
    // A negative number means no tileset is loaded, so there are no metatiles.
    if (tileset.Number < 0)
        return {};
    const TRom& rom = config.Rom();
    return ReadMetatiles(TRomView(rom.View()), tileset.Header, rom.RomType);
}

QList<TPaletteSlotUse> PaletteSlotsOf(const QList<TMetatile>& metatiles, const TAnimHeader& header)
{
    // A palette animation changes colours, not tiles, so it has no slot of its own.
    if (header.Has(AnimFlag::isPalette))
        return {};
    return PaletteSlotsUsed(metatiles, header.StartTile, header.TileAmount);
}

int DefaultPaletteSlot(const QList<TPaletteSlotUse>& uses)
{
    // The uses come most used first, so the first entry is the default.
    return uses.isEmpty() ? 0 : uses.first().Slot;
}

QList<TTilesetPair> PairsOfTileset(const TConfiguration& config, qint32 n)
{
    const TRom& rom = config.Rom();
    return PairsWith(TilesetPairsOf(TRomView(rom.View()), MapTablesOf(config)), n);
}

qint32 MostUsedPrimaryOf(const TConfiguration& config, qint32 n)
{
    // The pairs come most used first, so the first one with n as its secondary is the answer.
    for (const TTilesetPair& pair : PairsOfTileset(config, n))
        if (pair.Secondary == n)
            return pair.Primary;
    return -1;
}
