// SPDX-License-Identifier: GPL-2.0-or-later
#include "MetatileDrawing.h"

#include "gfx/Colors.h"

namespace {
void DrawEntry(QImage& target, QPoint at, TMetatileEntry entry, const TGameVram& vram, bool opaque)
{
    // All four colours of the entry come from the one palette its slot selects.
    const auto& colors = vram.Palette.Colors[size_t(entry.PaletteSlot())];
    const int tile = entry.Tile();
    for (int y = 0; y < 8; ++y) {
        auto* line = reinterpret_cast<QRgb*>(target.scanLine(at.y() + y)) + at.x();
        const int sourceY = entry.VFlip() ? 7 - y : y;
        for (int x = 0; x < 8; ++x) {
            // A flip mirrors the source coordinate, so the tile is read backwards along that axis.
            const quint8 c = vram.Pixel(tile, entry.HFlip() ? 7 - x : x, sourceY);
            // Colour 0 is transparent on the top layer. On the opaque bottom layer it is drawn
            // with colour 0 of palette 0 as backdrop.
            if (c != 0 || opaque)
                line[x] = ToQRgb(c != 0 ? colors[c] : vram.Palette.Colors[0][0]);
        }
    }
}
} // namespace

void DrawMetatile(QImage& target, QPoint at, const TMetatile& metatile, const TGameVram& vram)
{
    // A metatile that does not fit wholly inside the image is skipped, not clipped.
    if (at.x() < 0 || at.y() < 0 || at.x() + 16 > target.width() || at.y() + 16 > target.height())
        return;
    for (int q = 0; q < TMetatile::EntriesPerLayer; ++q) {
        // Quarters 0 to 3 sit at (0,0), (8,0), (0,8) and (8,8) from at.
        const QPoint quarter = at + QPoint((q % 2) * 8, (q / 2) * 8);
        // The bottom layer is drawn first, so the top layer's non-zero pixels cover it.
        DrawEntry(target, quarter, metatile.Bottom(q), vram, true);
        DrawEntry(target, quarter, metatile.Top(q), vram, false);
    }
}
