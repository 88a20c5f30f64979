// SPDX-License-Identifier: GPL-2.0-or-later
#include "RoutineConversion.h"

#include "rom/RomType.h"
#include "TilesetHeader.h"

#include "config/Configuration.h"
#include "rom/Errors.h"
#include "rom/Rom.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

constexpr qint32 PaletteTileset = 61;
constexpr qint32 CapacityStep = 10;

} // namespace

void AppendConvertedHeader(TTilesetAnimData& state, const TAnimHeader& h)
{
    ++state.Last;
    if (state.Last >= state.Capacity)
        state.Capacity += CapacityStep;
    if (state.Headers.size() < state.Capacity)
        state.Headers.resize(state.Capacity);
    state.Headers[state.Last] = h;
}

TRoutineConversion::TRoutineConversion(TRom& rom, const TConfiguration& config)
    : rom(rom)
    , config(config)
    , walker(rom)
{
}

void TRoutineConversion::ConvertTilesetRoutines(TTilesetAnimData& state, QList<qint32>& tilesetCounts)
{
    // AnzTilesets comes from the settings file: the table it names must lie
    // in the file before a count is kept for each of its tilesets.
    if (config.AnzTilesets >= 0)
        rom.CheckReadEnd(qint64(config.FirstTilesetHeader)
            + qint64(TTilesetHeader::Size) * (qint64(config.AnzTilesets) + 1));
    state.Headers = TAnimHeaderArray(CapacityStep);
    state.Capacity = CapacityStep;
    state.Last = -1;
    shapes.clear();
    tilesetCounts = QList<qint32>(config.TilesetCount(), 0);
    counters = QList<TTilesetCounter>(tilesetCounts.size());
    for (qint32 t = 0; t < config.TilesetCount(); ++t) {
        state.Tileset.Number = t;
        state.Tileset.Header = ReadTilesetHeader(rom, config.TilesetHeaderAt(t));
        // The table's tileset 61 only: a header added outside the table may get that number too.
        const bool inTable = t < config.TilesetCount() - qint32(config.AddedTilesetHeaders.size());
        if (t == PaletteTileset && inTable && rom.RomType != TRomType::FireRedLeafGreen) {
            current = {};
            current.Tileset = t;
            current.Animation = 0;
            current.Secondary = state.Tileset.Header.Secondary != 0;
            Collect(state, PaletteAnimHeader(FindPaletteFrames(state.Tileset.Header.Field20)), current);
            tilesetCounts[t] = 1;
        } else {
            tilesetCounts[t] = ConvertTileset(state);
        }
        // The installation writes every header into the ROM: more than the
        // file can hold need not be collected.
        const qint64 headerBytes = (qint64(state.Last) + 1) * TAnimHeader::Size;
        if (headerBytes > rom.FileLength)
            throw EDataError(
                QStringLiteral("The %1 animations converted up to tileset %2 do not fit into the ROM.")
                    .arg(state.Last + 1)
                    .arg(t));
    }
}

TAnimHeader TRoutineConversion::PaletteAnimHeader(quint32 framesPtr)
{
    TAnimHeader h;
    h.FramesPtr = framesPtr;
    h.Speed = 2;
    h.SpecialStep = 0;
    h.SpeedMask = 3;
    h.Slot = 0;
    h.StartTile = 8; // palette 8
    h.Steps = 3;
    h.TileAmount = 1;
    h.Flags = AnimFlag::isPalette;
    h.AnimAmount = 1;
    return h;
}

qint32 TRoutineConversion::ConvertTileset(TTilesetAnimData& state)
{
    const qint32 a = AnimOffsetOf(state.Tileset.Header, rom.RomType);
    if (a == 0)
        return 0;
    const qint32 t = state.Tileset.Number;
    current = {};
    current.Tileset = t;
    current.Secondary = state.Tileset.Header.Secondary != 0;
    current.Counter = ReadCounter(a);
    if (t >= 0 && t < counters.size())
        counters[t] = current.Counter;
    const qint32 c = ReadInitRoutine(state, a);
    if (c <= 0)
        return c;
    // Every header of the table carries the count in its 8-bit AnimAmount.
    constexpr qint32 MaxAnimAmount = std::numeric_limits<decltype(TAnimHeader::AnimAmount)>::max();
    if (c > MaxAnimAmount)
        throw EDataError(
            QStringLiteral("Tileset %1 would get %2 animations. A tileset can have at most %3 animations.")
                .arg(state.Tileset.Number)
                .arg(c)
                .arg(MaxAnimAmount));
    for (qint32 i = state.Last - c + 1; i <= state.Last; ++i)
        state.Headers[i].AnimAmount = quint8(c);
    SortTileset(state, state.Last - c + 1, c);
    return c;
}

// Headers sharing a timer mask must stand in ascending slot order; their
// shapes move with them and learn their place in the table.
void TRoutineConversion::SortTileset(TTilesetAnimData& state, qint32 first, qint32 count)
{
    shapes.resize(state.Last + 1);
    std::vector<qint32> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), first);
    std::stable_sort(order.begin(), order.end(),
        [&](qint32 x, qint32 y) { return state.Headers[x].Slot < state.Headers[y].Slot; });
    TAnimHeaderArray headers;
    QList<TAnimTimingShape> sortedShapes;
    for (const qint32 i : order) {
        headers << state.Headers[i];
        sortedShapes << shapes[i];
    }
    for (qint32 k = 0; k < count; ++k) {
        state.Headers[first + k] = headers[k];
        shapes[first + k] = sortedShapes[k];
        shapes[first + k].Animation = k;
    }
}

void TRoutineConversion::Collect(TTilesetAnimData& state, const TAnimHeader& h, TAnimTimingShape shape)
{
    AppendConvertedHeader(state, h);
    shapes.resize(state.Last + 1);
    shapes[state.Last] = shape;
}
