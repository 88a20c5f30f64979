// SPDX-License-Identifier: GPL-2.0-or-later
#include "GameVram.h"

#include "gfx/Colors.h"

#include <QtEndian>

void TGameVram::LoadTiles(int first, std::span<const quint8> source, int count)
{
    // The range is clipped to the 1024 tiles. For example, first 1020 and count 10 become count 4.
    first = std::clamp(first, 0, TileCount);
    count = std::clamp(count, 0, TileCount - first);
    // A short source fills only the tiles it covers, and the rest keep their bytes.
    const size_t bytes = std::min(source.size(), size_t(count) * TileBytes);
    std::copy_n(source.begin(), bytes, tiles.begin() + qsizetype(first) * TileBytes);
}

QByteArray TGameVram::Tiles(int first, int count) const
{
    first = std::clamp(first, 0, TileCount);
    count = std::clamp(count, 0, TileCount - first);
    return QByteArray(reinterpret_cast<const char*>(tiles.data()) + qsizetype(first) * TileBytes,
        qsizetype(count) * TileBytes);
}

std::pair<int, int> TGameVram::Apply(const TTileCopy& copy, bool& paletteChanged)
{
    // A copy with no source or no amount changes nothing.
    if (!copy.Source || copy.Amount <= 0)
        return { 0, 0 };
    const QByteArray& bytes = *copy.Source;
    if (copy.Palette) {
        // For a palette copy, Destination and Amount count whole palettes of 16 colours (32 bytes
        // each), clipped at the last palette.
        const int last = std::min(copy.Destination + copy.Amount, int(TPalette::PaletteCount));
        for (int p = copy.Destination; p < last; ++p)
            for (int c = 0; c < TPalette::ColorCount; ++c) {
                const qsizetype at = qsizetype(p - copy.Destination) * 32 + c * 2;
                // Colours the source bytes do not reach keep their old value.
                if (at + 2 <= bytes.size())
                    Palette.Colors[size_t(p)][size_t(c)]
                        = GbaToRgb(qFromLittleEndian<quint16>(bytes.constData() + at));
            }
        // The flag is only raised, never cleared, so it can collect over several copies.
        paletteChanged = paletteChanged || last > copy.Destination;
        return { 0, 0 };
    }
    const int first = std::clamp(copy.Destination, 0, TileCount);
    // The end is limited by the 1024 tiles, by the copy's amount and by the whole tiles the bytes
    // hold. For example, Destination 1000, Amount 40 and 64 bytes give [1000, 1002).
    const int end
        = std::min({ TileCount, copy.Destination + copy.Amount, first + int(bytes.size() / TileBytes) });
    if (end <= first)
        return { 0, 0 };
    std::copy_n(bytes.constData(), qsizetype(end - first) * TileBytes,
        reinterpret_cast<char*>(tiles.data()) + qsizetype(first) * TileBytes);
    // Only tile copies report a range. Palette copies always return the empty one.
    return { first, end };
}
