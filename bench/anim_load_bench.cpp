// SPDX-License-Identifier: GPL-2.0-or-later
// Time to load one tileset with LZ77 tiles and 8 animations of 16 frames:
// tileset header, palettes, unpacked tiles, header table, frame pointers and frames.
#include "AnimFixtures.h"
#include "ConfigFixtures.h"
#include "anim/TilesetLoading.h"
#include "config/Configuration.h"
#include "rom/Rom.h"

#include <QElapsedTimer>
#include <cstdio>
#include <memory>

namespace {

// Offset where the fixture writes the tileset header; main sets the same value as
// FirstTilesetHeader, so LoadTileset(config, 0, ...) reads this header.
constexpr qint32 TableAt = 0x2000;
constexpr int Animations = 8;
constexpr int Frames = 16;
constexpr int Loads = 200;

RomBuilder BenchRom()
{
    RomBuilder image(0x80000);
    image.GameCode("BPRE");
    AnimFixtureBuilder f(image, TRomType::FireRedLeafGreen);
    QList<FixtureAnim> anims;
    for (int a = 0; a < Animations; ++a) {
        // Animation a covers 4 * (a + 1) tiles, from 4 up to 32, and each frame holds tiles * 32
        // bytes, for example 32 * 32 = 1024 bytes for the last animation.
        const quint16 tiles = quint16(4 * (a + 1));
        QList<qint32> frames;
        for (int s = 0; s < Frames; ++s)
            frames << f.Frame(PatternBytes(tiles * 32, a * Frames + s));
        // steps is the last step index, Frames - 1, which matches the 16 frame pointers in the
        // table.
        anims << FixtureAnim {
            .framesTable = f.FramePointerTable(frames), .steps = Frames - 1, .tileAmount = tiles
        };
    }
    // A 4096-byte pattern repeated four times makes 16 KiB of tile data, which the header marks as
    // compressed.
    QByteArray tiles = PatternBytes(0x1000, 99).repeated(4);
    f.TilesetHeader(TableAt,
        { .compressed = 1,
            .tiles = f.Tiles(tiles, true),
            .palettes = f.PaletteBlock(),
            .blocks = 0x1000,
            .anim = f.AnimTable(anims) });
    return image;
}

} // namespace

int main()
{
    TestProgramDir dir;
    TRom rom;
    dir.OpenRom(rom, BenchRom());
    TConfiguration config(rom, dir.Dir());
    config.FirstTilesetHeader = TableAt;
    auto state = std::make_unique<TTilesetAnimData>();

    auto load = [&](bool again) {
        // A number of -1 makes the held tileset differ from tileset 0. With again true, the number
        // from the previous load stays, which is the "same tileset again" case the label names.
        if (!again)
            state->Tileset.Number = -1;
        LoadTileset(config, 0, state->Tileset, state->Palette);
        state->Count = ReadAnimHeaders(rom, state->Headers, state->Tileset);
        LoadAnimData(rom, *state);
    };
    for (bool again : { false, true }) {
        // One untimed load before each loop sets the state the timed loads start from.
        load(again);
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < Loads; ++i)
            load(again);
        // For example, 400,000,000 ns / 1e6 / 200 loads = 2 ms per load.
        const double ms = double(timer.nsecsElapsed()) / 1e6 / Loads;
        std::printf("%s: %.3f ms per load (%d animations x %d frames, LZ77 tiles; goal < 5 ms)\n",
            again ? "same tileset again (table and frames only)" : "full load", ms, Animations, Frames);
    }
    return 0;
}
