// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>

// GBA BIOS LZ77 (type 0x10) compression: a 4-byte header (0x10 and the 24-bit
// unpacked size), then blocks of a flag byte and eight literals or back
// references of 3..18 bytes at a distance of 2..4096 (distance 1 is avoided so
// the data can also be unpacked straight into VRAM). Padded to 4 bytes.
QByteArray Lz77Compress(const QByteArray& data);
