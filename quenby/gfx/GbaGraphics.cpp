// SPDX-License-Identifier: GPL-2.0-or-later
#include "gfx/GbaGraphics.h"

ScreenColor GBAToRGB(quint16 gbaColor)
{
    // Each 5-bit field is scaled by 8 into 0..248, and bit 15 is dropped. For example, 0x001F
    // gives red 248, green 0, blue 0, which is the screen colour 248.
    const ScreenColor red = (gbaColor & 31) * 8;
    const ScreenColor green = ((gbaColor >> 5) & 31) * 8;
    const ScreenColor blue = ((gbaColor >> 10) & 31) * 8;
    return red + 256 * green + 65536 * blue;
}

QColor ToQColor(ScreenColor color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// With a 16-word span only row 0 gets real colours; rows 1..15 become black.
ColorTable BuildColorTable(std::span<const quint16> words)
{
    ColorTable table;
    for (int row = 0; row < 16; ++row)
        for (int i = 0; i < 16; ++i) {
            const size_t word = size_t(16 * row + i);
            table.Entries[row][i] = GBAToRGB(word < words.size() ? words[word] : 0);
        }
    return table;
}

// Clips silently, so a tile number whose place lies off the surface draws nothing.
static void SetPixel(QImage& surface, int x, int y, ScreenColor color)
{
    if (surface.rect().contains(x, y))
        surface.setPixelColor(x, y, ToQColor(color));
}

void DrawTile(QImage& surface, int tileNumber, const QByteArray& tileData, const ColorTable& table, int row)
{
    // Masking keeps Entries[row] in range for any int the caller passes.
    row &= 0x0F;
    // Each tile is 32 bytes at 4 bits a pixel, and a negative tile number only reads zeros.
    const qint64 start = qint64(tileNumber) * 32;
    const int x0 = 8 * (tileNumber % 8);
    const int y0 = 8 * (tileNumber / 8);
    for (int k = 0; k < 32; ++k) {
        const qint64 at = start + k;
        const quint8 byte = at >= 0 && at < tileData.size() ? quint8(tileData[at]) : 0;
        const int x = x0 + 2 * (k % 4);
        const int y = y0 + k / 4;
        const int left = byte & 0x0F;
        const int right = byte >> 4;
        // Colour 0 is skipped so that the pixels beneath show through.
        if (left != 0)
            SetPixel(surface, x, y, table.Entry(left, row));
        if (right != 0)
            SetPixel(surface, x + 1, y, table.Entry(right, row));
    }
}
