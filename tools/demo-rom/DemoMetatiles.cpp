// SPDX-License-Identifier: GPL-2.0-or-later
#include "DemoMetatiles.h"

#include "DemoLayout.h"

#include <QtEndian>
#include <array>

namespace {
constexpr quint16 HFlip = 0x400;
constexpr quint16 VFlip = 0x800;

quint16 Entry(int tile, int slot, quint16 flips = 0)
{
    return quint16((tile & 0x3FF) | flips | (slot << 12));
}

// Bottom layer top-left, top-right, bottom-left, bottom-right, then the top layer.
using TQuarters = std::array<quint16, 4>;
constexpr TQuarters Clear { 0, 0, 0, 0 };

void Add(QByteArray& out, const TQuarters& bottom, const TQuarters& top = Clear)
{
    for (const auto& layer : { bottom, top })
        for (quint16 e : layer) {
            char bytes[2];
            qToLittleEndian(e, bytes);
            out.append(bytes, 2);
        }
}

// A 2 x 2 block of a picture whose tiles run `stride` to a row.
TQuarters Block(int first, int stride, int slot, quint16 flips = 0)
{
    return { Entry(first, slot, flips), Entry(first + 1, slot, flips), Entry(first + stride, slot, flips),
        Entry(first + stride + 1, slot, flips) };
}

// The same block drawn mirrored: the quarters change places with the flips.
TQuarters Mirrored(const TQuarters& q, quint16 flips)
{
    TQuarters m = q;
    if (flips & HFlip)
        m = { m[1], m[0], m[3], m[2] };
    if (flips & VFlip)
        m = { m[2], m[3], m[0], m[1] };
    for (quint16& e : m)
        e |= flips;
    return m;
}
} // namespace

QByteArray DemoPrimaryMetatiles()
{
    QByteArray out;
    constexpr int Grass = 1, Path = 161; // the primary's picture is 16 tiles wide
    Add(out, Block(Grass, 16, DemoGroundSlot));
    Add(out, Block(Path, 16, DemoGroundSlot));
    for (int k = 0; k < 4; ++k) // the water picture is 8 tiles wide, 2 high
        Add(out, Block(DEMO_WATER_TILE + 2 * k, 8, DemoWaterSlot));
    for (int k = 0; k < 4; ++k) // water above the shore strip
        Add(out,
            { Entry(DEMO_WATER_TILE + 2 * k, DemoWaterSlot),
                Entry(DEMO_WATER_TILE + 2 * k + 1, DemoWaterSlot),
                Entry(DEMO_SHORE_TILE + 2 * k, k == 3 ? DemoSandSlot : DemoWaterSlot),
                Entry(DEMO_SHORE_TILE + 2 * k + 1, k == 3 ? DemoSandSlot : DemoWaterSlot) });
    const TQuarters flower = Block(DEMO_FLOWER_TILE, 2, DemoFlowerSlot);
    Add(out, flower);
    Add(out, Mirrored(flower, HFlip));
    Add(out, Block(Grass, 16, DemoGroundSlot), Mirrored(flower, VFlip));
    for (int k = 0; k < 13; ++k) // more ground
        Add(out, Block((k % 2 ? Path : Grass) + 2 * (k / 2) + 32, 16, DemoGroundSlot));
    return out;
}

QByteArray DemoSecondaryMetatiles()
{
    QByteArray out;
    constexpr int Wall = 640; // the secondary's picture is 16 tiles wide
    for (int k = 0; k < 4; ++k)
        Add(out, Block(Wall + 2 * k, 16, DemoWallSlot));
    for (int k = 0; k < 4; ++k) // the fountain's basin strip above a wall
        Add(out,
            { Entry(DEMO_FOUNTAIN_TILE + 2 * k, DemoFountainSlot),
                Entry(DEMO_FOUNTAIN_TILE + 2 * k + 1, DemoFountainSlot), Entry(Wall + 16, DemoWallSlot),
                Entry(Wall + 17, DemoWallSlot) });
    for (int bed = 0; bed < DEMO_BLOOM_BEDS; ++bed)
        Add(out, Block(DEMO_BLOOM_TILE + DEMO_BLOOM_TILES * bed, 2, DemoBloomSlot));
    Add(out, Block(DEMO_JET_TILE, 2, DemoFountainSlot));
    // The primary's grass under the secondary's water jet.
    Add(out, Block(1, 16, DemoGroundSlot), Block(DEMO_JET_TILE, 2, DemoFountainSlot));
    for (int k = 0; k < 6; ++k)
        Add(out, Block(Wall + 96 + 2 * k, 16, DemoWallSlot)); // below the animated tiles
    return out;
}
