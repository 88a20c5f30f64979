// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "AnimFixtures.h"
#include "ConfigFixtures.h"
#include "anim/TilesetLoading.h"
#include "config/Configuration.h"
#include "rom/Rom.h"

#include <gtest/gtest.h>
#include <memory>

// A ROM with a tileset header table at TableAt and free space for tileset
// data behind it, opened with a configuration from an empty program folder.
class AnimRomTest : public ::testing::Test {
protected:
    static constexpr qint32 TableAt = 0x2000;

    // code: "BPRE", "BPEE" or "AXVE".
    void Begin(const QByteArray& code)
    {
        gameCode = code;
        image.GameCode(code);
        fixture = std::make_unique<AnimFixtureBuilder>(image, RomTypeOf(code));
    }

    static TRomType RomTypeOf(const QByteArray& code)
    {
        return code == "BPEE"       ? TRomType::Emerald
            : code.startsWith("BP") ? TRomType::FireRedLeafGreen
                                    : TRomType::RubySapphire;
    }

    qint32 HeaderAt(qint32 n) const { return TilesetHeaderOffset(TableAt, RomTypeOf(gameCode), n); }

    void Open()
    {
        dir.OpenRom(rom, image);
        config = std::make_unique<TConfiguration>(rom, dir.Dir());
        config->FirstTilesetHeader = TableAt;
    }

    void LoadAll(qint32 n)
    {
        LoadTileset(*config, n, state->Tileset, state->Palette);
        state->Count = ReadAnimHeaders(rom, state->Headers, state->Tileset);
        LoadAnimData(rom, *state);
    }

    // One frame of tileAmount tiles with recognisable bytes.
    qint32 NewFrame(int tileAmount, int seed) { return fixture->Frame(PatternBytes(tileAmount * 32, seed)); }

    RomBuilder image { 0x40000 };
    QByteArray gameCode;
    std::unique_ptr<AnimFixtureBuilder> fixture;
    TestProgramDir dir;
    TRom rom;
    std::unique_ptr<TConfiguration> config;
    std::unique_ptr<TTilesetAnimData> state = std::make_unique<TTilesetAnimData>();
};

inline QByteArray Bytes(const TGFX& gfx, qint32 count)
{
    return QByteArray(reinterpret_cast<const char*>(gfx.Data.data()), count);
}
