// SPDX-License-Identifier: GPL-2.0-or-later
#include "TilesetLoading.h"

#include "config/Configuration.h"
#include "gfx/LanguageText.h"
#include "rom/Errors.h"
#include "rom/Rom.h"

#include <QHash>
#include <QtEndian>

namespace {

struct TPaletteRange {
    int First;
    int Last;
};

// FireRed/LeafGreen primary tilesets supply one palette more than the others.
TPaletteRange PalettesSupplied(TRomType romType, bool secondary)
{
    // For example, in FireRed/LeafGreen a primary tileset supplies palettes 0-6 and a secondary
    // 7-15. In the other games a primary supplies 0-5 and a secondary 6-15.
    const int primaryLast = romType == TRomType::FireRedLeafGreen ? 6 : 5;
    return secondary ? TPaletteRange { primaryLast + 1, 15 } : TPaletteRange { 0, primaryLast };
}

void LoadTiles(TRom& rom, const TConfiguration& config, TTilesetSlot& slot)
{
    TGFX& tiles = slot.Tiles;
    // The byte count is computed in 64 bits and clamped to 0..DataSize before narrowing to qint32.
    // Negative or oversized dimensions therefore never ask for more than the data buffer holds.
    const qint64 bytes = qint64(tiles.WidthInTiles) * tiles.HeightInTiles * TGFX::TileBytes;
    rom.ReadBlock(slot.Header.TilesPtr, tiles.Data, qint32(std::clamp<qint64>(bytes, 0, TGFX::DataSize)));
    tiles.Compressed = slot.Header.Compressed == 1;
    tiles.ForceRedraw = true;
    tiles.Unpack(LanguageTextOf(config));
}

// A frame is copied to the VRAM tile area, 1024 tiles of 32 bytes.
constexpr qint32 MaxFrameTiles = 1024;

// The sizes of an animation come from the ROM: a header that cannot be what
// it says is refused before memory is taken for its frames.
void CheckLoadable(const TRom& rom, const TAnimHeader& h, qint32 index)
{
    const QString refused = QStringLiteral("Animation %1 cannot be loaded: ").arg(index);
    if (h.TileAmount > MaxFrameTiles)
        throw EDataError(refused
            + QStringLiteral("its frames have %1 tiles, more than the %2 tiles of VRAM.")
                  .arg(h.TileAmount)
                  .arg(MaxFrameTiles));
    // Example: a table of 10 steps needs 40 bytes of pointers, so a table starting 30 bytes before
    // the end of the file is refused. The sum is taken in 64 bits so it cannot wrap.
    const qint32 table = TRom::PointerToOffset(h.FramesPtr, false);
    if (qint64(table) + 4 * qint64(h.StepCount()) > rom.FileLength)
        throw EDataError(refused
            + QStringLiteral("its frame table of %1 steps at $%2 runs past the end of the file.")
                  .arg(h.StepCount())
                  .arg(HexForMessage(quint32(table))));
}

using TSharedFrames = QHash<quint32, TFrame>;

TFrame ReadFrame(TRom& rom, quint32 pointer, qint32 frameSize)
{
    auto frame = std::make_shared<QByteArray>(frameSize, '\0');
    rom.ReadBlock(TRom::PointerToOffset(pointer, false), *frame, frameSize);
    return frame;
}

QList<quint32> ReadFramePointers(TRom& rom, const TAnimHeader& h, qint32 steps)
{
    std::vector<quint8> bytes(size_t(steps) * 4);
    rom.ReadBlock(TRom::PointerToOffset(h.FramesPtr, false), bytes, steps * 4);
    QList<quint32> pointers(steps);
    for (qint32 j = 0; j < steps; ++j)
        pointers[j] = qFromLittleEndian<quint32>(&bytes[size_t(j) * 4]);
    return pointers;
}

void LoadAnim(TRom& rom, const TAnimHeader& h, TAnimData& d, TSharedFrames& shared)
{
    // Each tile is 32 bytes from the base address; for example, StartTile 0x1A0 gives 0x06000000 +
    // 0x3400 = 0x06003400.
    d.VramAddress = 0x06000000u | (quint32(h.StartTile) * 32);
    const TAnimSize shape = AnimShape(h.TileAmount);
    d.Width = shape.Width;
    d.Height = shape.Height;
    // The change flags start cleared, because the data now matches what is in the ROM.
    d.ImagesChanged = d.StepsChanged = d.SizeChanged = d.HeaderChanged = false;
    const qint32 steps = h.StepCount();
    d.FramePtrs = ReadFramePointers(rom, h, steps);
    d.FrameSize = qint32(h.TileAmount) * 32;
    d.Frames.resize(steps);
    for (qint32 j = 0; j < steps; ++j) {
        // operator[] inserts an empty frame for a pointer not seen yet, so the first step with
        // that pointer reads it and later steps reuse the same array. If an earlier step read it
        // with fewer tiles, the contents are replaced in place, so every holder sees the larger
        // frame.
        TFrame& known = shared[d.FramePtrs[j]];
        if (!known)
            known = ReadFrame(rom, d.FramePtrs[j], d.FrameSize);
        else if (known->size() < d.FrameSize)
            *known = *ReadFrame(rom, d.FramePtrs[j], d.FrameSize); // shared with fewer tiles: grow in place
        d.Frames[j] = known;
    }
}

void ReadTilesetAt(const TConfiguration& config, qint32 headerOffset, TTilesetSlot& slot, TPalette& palette)
{
    TRom& rom = config.Rom();
    slot.Header = ReadTilesetHeader(rom, headerOffset);
    slot.AttrOffset = AttrOffsetOf(slot.Header, rom.RomType);
    slot.AnimOffset = AnimOffsetOf(slot.Header, rom.RomType);
    const TPaletteRange range = PalettesSupplied(rom.RomType, slot.Header.Secondary != 0);
    palette.LoadFromRom(rom, slot.Header.PalettesPtr, range.First, range.Last);
    LoadTiles(rom, config, slot);
    // Read from the version's settings, 512 when the setting gives none.
    slot.Part1Blocks = config.ReadVersionInteger(QStringLiteral("Teil1Bloecke"), 512);
}
} // namespace

void LoadTileset(const TConfiguration& config, qint32 n, TTilesetSlot& slot, TPalette& palette)
{
    // The n >= 0 test means a slot loaded through LoadTilesetAt (Number -1) is never taken as
    // already loaded.
    if (n >= 0 && n == slot.Number)
        return;
    // The number is set before the read, so a read that throws leaves the slot naming the new
    // tileset.
    slot.Number = n;
    ReadTilesetAt(config, config.TilesetHeaderAt(n), slot, palette);
}

void LoadTilesetAt(const TConfiguration& config, qint32 headerOffset, TTilesetSlot& slot, TPalette& palette)
{
    slot.Number = -1;
    ReadTilesetAt(config, headerOffset, slot, palette);
}

quint8 ReadAnimHeaders(TRom& rom, TAnimHeaderArray& headers, const TTilesetSlot& slot)
{
    const qint32 off = slot.AnimOffset;
    if (off == 0)
        return 0;
    std::array<quint8, TAnimHeader::Size> first {};
    rom.ReadBlock(off, first, TAnimHeader::Size);
    const quint8 amount = DecodeAnimHeader(first).AnimAmount;
    // Both 0 and 1 land here: the single decoded header replaces headers, and the returned count
    // is 0 or 1.
    if (amount <= 1) {
        headers = { DecodeAnimHeader(first) };
        return amount;
    }
    // The whole table is read again from its start, including the first header already decoded.
    std::vector<quint8> table(size_t(amount) * TAnimHeader::Size);
    rom.ReadBlock(off, table, qint32(table.size()));
    // The one element past amount is left as constructed, which gives the extra zero header.
    TAnimHeaderArray all(amount + 1);
    for (int i = 0; i < amount; ++i)
        all[i] = DecodeAnimHeader(std::span<const quint8, TAnimHeader::Size>(
            &table[size_t(i) * TAnimHeader::Size], TAnimHeader::Size));
    headers = all;
    return headers[0].AnimAmount;
}

void LoadAnimData(TRom& rom, TTilesetAnimData& state)
{
    // Every header is checked before Anims is replaced, so a refused header leaves state as it
    // was.
    for (int i = 0; i < state.Count; ++i)
        CheckLoadable(rom, state.Headers.at(i), i);
    state.Anims = QList<TAnimData>(state.Count);
    state.CountChanged = false;
    // The sharing map is local to this call, so frames are shared only among this state's
    // animations.
    TSharedFrames shared;
    for (int i = 0; i < state.Count; ++i)
        LoadAnim(rom, state.Headers.at(i), state.Anims[i], shared);
}
