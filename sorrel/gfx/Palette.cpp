// SPDX-License-Identifier: GPL-2.0-or-later
#include "Palette.h"

#include "rom/Rom.h"

#include <QtEndian>

void TPalette::LoadFromRom(TRom& rom, qint32 offset, int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, PaletteCount - 1);
    if (last < first)
        return;
    // The wanted palettes are read into their own places of a full-size block, so block indexes
    // line up with p for every palette.
    std::array<quint8, PaletteCount * GbaPaletteBytes> block {};
    const qint32 start = first * GbaPaletteBytes;
    const qint32 count = (last - first + 1) * GbaPaletteBytes;
    rom.ReadBlock(offset + start, std::span<quint8>(block).subspan(start), count);
    // Each colour is a little-endian 16-bit GBA word at 2 * n within its palette, so palette 2
    // colour 3 is at block[70].
    for (int p = first; p <= last; ++p)
        for (int n = 0; n < ColorCount; ++n)
            Colors[p][n] = GbaToRgb(qFromLittleEndian<quint16>(&block[p * GbaPaletteBytes + 2 * n]));
}
