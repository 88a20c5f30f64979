// SPDX-License-Identifier: GPL-2.0-or-later
#include "ConvertedAnimations.h"

#include "RoutineConversion.h"
#include "TilesetLoading.h"

#include "config/Configuration.h"
#include "rom/GbaAddress.h"
#include "rom/Rom.h"

namespace {
constexpr qint32 PaletteAnimTileset = 61; // Ruby's, Sapphire's and Emerald's palette animation
// A header whose frames are wider than this many tiles counts as unreadable.
constexpr quint32 MaxFrameTiles = 1024;

bool InRom(const TRom& rom, quint32 pointer, qint64 size)
{
    if (!GbaAddress::IsRomPointer(pointer))
        return false;
    const qint64 at = GbaAddress::RomOffsetOf(pointer);
    // The size test and the 64-bit sum keep a negative or huge size from passing the bound against
    // the file length.
    return size >= 0 && at + size <= rom.FileLength;
}

// The frame table and every frame it names lie in the file.
bool FramesReadable(TRom& rom, const TAnimHeader& h)
{
    const qint64 steps = h.StepCount();
    // Each tile takes 32 bytes, so a frame of 4 tiles must have 128 readable bytes.
    const qint64 frameSize = qint64(h.TileAmount) * 32;
    // The pointer table is checked first, so the word reads below stay inside the file.
    if (steps <= 0 || h.TileAmount == 0 || h.TileAmount > MaxFrameTiles || !InRom(rom, h.FramesPtr, 4 * steps))
        return false;
    const qint32 table = qint32(GbaAddress::RomOffsetOf(h.FramesPtr));
    for (qint64 j = 0; j < steps; ++j)
        if (!InRom(rom, rom.ReadWordRaw(qint32(table + 4 * j)), frameSize))
            return false;
    return true;
}
} // namespace

qint32 LoadConvertedAnimations(TRom& rom, const TConfiguration& config, TTilesetAnimData& state)
{
    TTilesetAnimData collected;
    collected.Tileset.Number = state.Tileset.Number;
    collected.Tileset.Header = state.Tileset.Header;
    collected.Tileset.AnimOffset = state.Tileset.AnimOffset;
    collected.Headers.resize(10);
    collected.Capacity = 10;
    // Last -1 marks the header list as empty before the conversion appends to it.
    collected.Last = -1;
    TRoutineConversion conversion(rom, config);
    // The table's tileset 61 only, as Insert Routine converts: a header added
    // outside the table may get that number too.
    const bool inTable = state.Tileset.Number < config.TilesetCount() - qint32(config.AddedTilesetHeaders.size());
    if (state.Tileset.Number == PaletteAnimTileset && inTable && rom.RomType != TRomType::FireRedLeafGreen)
        AppendConvertedHeader(collected,
            TRoutineConversion::PaletteAnimHeader(conversion.FindPaletteFrames(state.Tileset.AnimOffset)));
    else if (state.Tileset.AnimOffset != 0)
        conversion.ConvertTileset(collected);

    TAnimHeaderArray headers;
    qint32 left = 0;
    // Kept headers stay in conversion order; the unreadable ones are only counted for the return
    // value.
    for (qint32 i = 0; i <= collected.Last; ++i) {
        if (FramesReadable(rom, collected.Headers[i]))
            headers << collected.Headers[i];
        else
            ++left;
    }
    // Every kept header gets the new count as AnimAmount, so two of five dropped gives 3 in each.
    for (TAnimHeader& h : headers)
        h.AnimAmount = quint8(headers.size());
    state.Headers = headers;
    state.Count = quint16(headers.size());
    // Selection and step go back to the first, since old indices may exceed the new count;
    // LoadAnimData then reads the frames of the kept headers.
    state.Selected = 0;
    state.Step = 0;
    LoadAnimData(rom, state);
    return left;
}
