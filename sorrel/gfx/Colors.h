// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QRgb>
#include <QtGlobal>

// A colour as the program holds it: blue in bits 0-7, green in 8-15, red in
// 16-23, top byte zero.
using TRgb32 = quint32;

// GBA colour word (red bits 0-4, green 5-9, blue 10-14) to RGB32; each
// component is multiplied by 8, so 31 becomes 248. Bit 15 is ignored.
TRgb32 GbaToRgb(quint16 gba);

// RGB32 to a GBA colour word, keeping the top five bits of each channel.
quint16 RgbToGba(TRgb32 rgb);

// QImage's Format_RGB32 pixels have the same channel layout with 0xFF in the
// top byte; these convert without touching the channels.
inline QRgb ToQRgb(TRgb32 color)
{
    return 0xFF000000u | color;
}
inline TRgb32 FromQRgb(QRgb pixel)
{
    return pixel & 0x00FFFFFFu;
}
