// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The scene both tileset view benchmarks play: FireRed's sizes, the games'
// kinds of animation, and a chosen share of metatiles showing animated tiles.
#include "gameview/TableRoutineSchedule.h"
#include "gameview/TilesetPlayback.h"

#include <memory>

inline TFrame BenchFrame(int tiles, int seed)
{
    auto f = std::make_shared<QByteArray>(tiles * 32, '\0');
    for (int i = 0; i < f->size(); ++i)
        (*f)[i] = char((i * 7 + seed * 13) & 0xFF);
    return f;
}

// An animation like the games' water or flowers: its tiles, steps and speed.
inline void AddBenchAnimation(TSideTable& side, quint16 startTile, quint16 tiles, quint16 steps, quint8 speed, quint8 slot)
{
    TAnimHeader h;
    h.Speed = speed;
    h.SpeedMask = quint8((1 << speed) - 1);
    h.Slot = slot;
    h.StartTile = startTile;
    h.TileAmount = tiles;
    h.Steps = quint16(steps - 1);
    TAnimData d;
    for (int s = 0; s < steps; ++s)
        d.Frames.append(BenchFrame(tiles, s));
    side.Headers.append(h);
    side.Anims.append(d);
    side.Count = int(side.Headers.size());
}

// FireRed's sizes: 640 + 384 metatiles. animatedShare of them show an animated tile.
inline std::unique_ptr<TTilesetPlayback> MakeBenchPlayback(double animatedShare)
{
    TSideTable primary, secondary;
    AddBenchAnimation(primary, 416, 48, 8, 4, 0); // water
    AddBenchAnimation(primary, 464, 8, 8, 4, 1); // shore
    AddBenchAnimation(primary, 508, 4, 4, 4, 2); // flowers
    AddBenchAnimation(secondary, 672, 16, 4, 3, 0);
    AddBenchAnimation(secondary, 700, 4, 8, 3, 1);
    const QList<int> animated { 416, 440, 464, 470, 508, 510, 672, 680, 700, 702 };
    auto metatiles = [&](int count, int base, int seed) {
        QList<TMetatile> list(count);
        for (int m = 0; m < count; ++m)
            for (int e = 0; e < 8; ++e) {
                const bool usesAnimated = (m * 37 + seed) % 1000 < int(animatedShare * 1000) && e == 0;
                const int tile
                    = usesAnimated ? animated[(m + seed) % animated.size()] : base + (m * 8 + e) % 300;
                list[m].Entries[size_t(e)].Raw = quint16(tile | ((m % 6) << 12));
            }
        return list;
    };
    TGameVram vram;
    for (int s = 0; s < 16; ++s)
        for (int c = 0; c < 16; ++c)
            vram.Palette.Colors[size_t(s)][size_t(c)] = TRgb32(s * 0x100000 + c * 0x0F0F);
    return std::make_unique<TTilesetPlayback>(TMetatileSheet(metatiles(640, 1, 0), metatiles(384, 641, 5)),
        vram, std::make_shared<TTableRoutineSchedule>(primary, secondary, false));
}
