// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The demo ROM as a map editor leaves it: the town's secondary tileset header
// (tileset 1) copied into free space and the town's layout pointed at the
// copy. Tests that use it link demo_rom.
#include "DemoLayout.h"

#include <QByteArray>
#include <QtEndian>

namespace DemoAddedHeader {
constexpr qint32 Copy = 0xE00000; // in the demo's free space
constexpr qint32 Original = (DEMO_TILESET_TABLE & 0x01FFFFFF) + 24;

inline qint32 OffsetAt(const QByteArray& rom, qint64 at)
{
    return qint32(qFromLittleEndian<quint32>(rom.constData() + at) & 0x01FFFFFF);
}

// The demo's bytes with the copy; empty when the demo no longer has free
// space there.
inline QByteArray Make(QByteArray rom)
{
    if (rom.mid(Copy, 24) != QByteArray(24, char(0xFF)))
        return {};
    const qint32 group0 = OffsetAt(rom, DEMO_MAP_GROUPS & 0x01FFFFFF);
    const qint32 town = OffsetAt(rom, group0);
    const qint32 layout = OffsetAt(rom, town);
    if (OffsetAt(rom, layout + 0x14) != Original)
        return {};
    rom.replace(Copy, 24, rom.mid(Original, 24));
    qToLittleEndian(quint32(0x08000000 + Copy), rom.data() + layout + 0x14);
    return rom;
}
} // namespace DemoAddedHeader
