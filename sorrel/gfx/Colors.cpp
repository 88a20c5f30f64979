// SPDX-License-Identifier: GPL-2.0-or-later
#include "Colors.h"

TRgb32 GbaToRgb(quint16 gba)
{
    const TRgb32 r = gba & 0x1F;
    const TRgb32 g = (gba >> 5) & 0x1F;
    const TRgb32 b = (gba >> 10) & 0x1F;
    // Each 5-bit component is shifted left 3 bits, so the low three bits are zero. For example, 31
    // becomes 248.
    return (r * 8) << 16 | (g * 8) << 8 | (b * 8);
}

quint16 RgbToGba(TRgb32 rgb)
{
    const quint32 r = (rgb >> 16) & 0xFF;
    const quint32 g = (rgb >> 8) & 0xFF;
    const quint32 b = rgb & 0xFF;
    // The low three bits of each channel are dropped, so 248 and 255 both become 31. Red goes to
    // bits 0-4.
    return quint16((b & 0xF8) << 7 | (g & 0xF8) << 2 | (r >> 3));
}
