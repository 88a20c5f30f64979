// SPDX-License-Identifier: GPL-2.0-or-later
#include "Metatiles.h"

#include "GameCounts.h"
#include "rom/RomView.h"

namespace {
// Bytes of attributes per metatile, used to check that an attribute array of the measured length
// fits in the ROM.
int AttributeBytes(TRomType romType)
{
    return romType == TRomType::FireRedLeafGreen ? 4 : 2;
}

// A secondary tileset's metatiles are numbered after the primary's, so its limit is what remains
// of the game's total.
int MaxMetatiles(const TTilesetHeader& header, TRomType romType)
{
    const TGameCounts counts = GameCountsOf(romType);
    return header.Secondary != 0 ? counts.AllMetatiles - counts.PrimaryMetatiles : counts.PrimaryMetatiles;
}
} // namespace

int MetatileCountOf(const TRomView& rom, const TTilesetHeader& header, TRomType romType)
{
    const qint64 blocks = header.BlocksPtr;
    // A zero, negative or past-the-end pointer yields no metatiles.
    if (blocks <= 0 || blocks >= rom.Size())
        return 0;
    const qint64 inRom = (rom.Size() - blocks) / TMetatile::Bytes;
    qint64 count = std::min<qint64>(MaxMetatiles(header, romType), inRom);
    const qint32 attributes = AttrOffsetOf(header, romType);
    // Attributes right behind the metatiles: their distance is the count.
    if (attributes > blocks) {
        // For example, metatiles at 0x1000 and attributes at 0x1800 give 0x800 / 16 = 128. That
        // distance is taken only when it is at least 1, not above the cap, and 128 attribute
        // entries fit before the ROM's end; otherwise the cap stands.
        const qint64 distance = (attributes - blocks) / TMetatile::Bytes;
        const qint64 attributeRoom = (rom.Size() - attributes) / AttributeBytes(romType);
        if (distance >= 1 && distance <= count && distance <= attributeRoom)
            count = distance;
    }
    return int(count);
}

QList<TMetatile> ReadMetatiles(const TRomView& rom, const TTilesetHeader& header, TRomType romType)
{
    const int count = MetatileCountOf(rom, header, romType);
    // Each metatile is 8 halfwords. A failed read leaves that entry 0.
    QList<TMetatile> metatiles(count);
    for (int m = 0; m < count; ++m)
        for (int e = 0; e < 8; ++e)
            metatiles[m].Entries[size_t(e)].Raw
                = rom.Halfword(qint64(header.BlocksPtr) + qint64(m) * TMetatile::Bytes + 2 * e).value_or(0);
    return metatiles;
}
