// SPDX-License-Identifier: GPL-2.0-or-later
#include "MapTablesBuilder.h"

MapTablesBuilder::MapTablesBuilder(RomBuilder& rom, qint32 groupsOffset, qint32 dataOffset)
    : rom(rom)
    , groups(groupsOffset)
    , next(dataOffset)
{
}

// Hands out the next free block and zero-fills only size bytes. The cursor advances rounded up to
// a multiple of 4 so every block stays word-aligned: size 10 advances 12, size 0x1C advances 28,
// and size 0 advances nothing.
qint32 MapTablesBuilder::Place(qint32 size)
{
    const qint32 at = next;
    next += (size + 3) & ~3;
    rom.Fill(at, size, '\0');
    return at;
}

qint32 MapTablesBuilder::Tileset(int tag, bool secondary)
{
    // The tileset needs a 0x18-byte header and 16 palettes of 16 two-byte colours, 512 bytes in
    // all.
    const qint32 header = Place(0x18);
    const qint32 palettes = Place(16 * 32);
    for (int p = 0; p < 16; ++p)
        for (int c = 0; c < 16; ++c)
            rom.Halfword(palettes + 32 * p + 2 * c, TilesetColour(tag, p, c));
    // The isSecondary flag goes at +1 and the palette pointer at +8, matching the header layout of
    // the class.
    rom.Byte(header + 1, secondary ? 1 : 0).Pointer(header + 8, palettes);
    return header;
}

qint32 MapTablesBuilder::Map(
    int group, int width, int height, const QList<quint16>& metatiles, qint32 primary, qint32 secondary)
{
    const qint32 blocks = Place(2 * width * height);
    for (int i = 0; i < width * height; ++i)
        rom.Halfword(blocks + 2 * i, quint16(metatiles[i % metatiles.size()] | 0x3000)); // elevation 3
    const qint32 border = Place(8);
    const qint32 layout = Place(0x1C);
    rom.Word(layout, quint32(width)).Word(layout + 4, quint32(height)).Pointer(layout + 8, border);
    rom.Pointer(layout + 0x0C, blocks).Pointer(layout + 0x10, primary).Pointer(layout + 0x14, secondary);
    const qint32 header = Place(0x1C);
    rom.Pointer(header, layout);
    // Missing groups are filled in as empty lists, so the first map of group 2 also creates empty
    // groups 0 and 1.
    while (headers.size() <= group)
        headers.append(QList<qint32>());
    headers[group].append(header);
    return header;
}

void MapTablesBuilder::Finish()
{
    Lists.clear();
    for (const QList<qint32>& list : headers) {
        // Every list is placed after all maps. An empty group gets a zero-length list at the
        // current cursor, which it shares with the list that follows.
        const qint32 at = Place(4 * qint32(list.size()));
        for (int i = 0; i < list.size(); ++i)
            rom.Pointer(at + 4 * i, list[i]);
        Lists.append(at);
    }
    for (int g = 0; g < Lists.size(); ++g)
        rom.Pointer(groups + 4 * g, Lists[g]);
    // What follows the groups table in the games: no pointer to a list of maps.
    rom.Word(groups + 4 * qint32(Lists.size()), 0);
}
