// SPDX-License-Identifier: GPL-2.0-or-later
// Metatiles read from a tileset, the palette slots they draw an animation's
// tiles with, and which primary the map layouts pair a secondary with.
#include "AnimFixtures.h"
#include "ConfigFixtures.h"
#include "RomBuilder.h"
#include "config/Configuration.h"
#include "gameview/GamePalettes.h"
#include "gameview/Metatiles.h"
#include "gameview/PaletteSlotUse.h"
#include "rom/RomView.h"
#include "gameview/TilesetPairing.h"
#include "rom/Rom.h"

#include <gtest/gtest.h>
#include <memory>

namespace {
quint16 E(int tile, int slot, bool h = false, bool v = false)
{
    return quint16(tile | (h ? 0x400 : 0) | (v ? 0x800 : 0) | (slot << 12));
}

QByteArray MetatileBytes(const QList<std::array<quint16, 8>>& metatiles)
{
    QByteArray bytes;
    for (const auto& m : metatiles)
        for (quint16 e : m) {
            bytes.append(char(e & 0xFF));
            bytes.append(char(e >> 8));
        }
    return bytes;
}

TEST(PaletteSlotsUsed, CountsEveryEntryThatNamesAnAnimatedTileMostUsedFirst)
{
    // Tile 100 is drawn with palette 3 and with palette 5: both count.
    QList<TMetatile> metatiles(3);
    metatiles[0].Entries = { { { E(100, 3) }, { E(101, 3) }, { E(102, 3) }, { E(103, 3) }, { E(1, 0) },
        { E(0, 0) }, { E(0, 0) }, { E(0, 0) } } };
    metatiles[1].Entries = { { { E(100, 5) }, { E(100, 5, true) }, { E(2, 0) }, { E(2, 0) }, { E(0, 0) },
        { E(0, 0) }, { E(0, 0) }, { E(104, 1) } } };
    metatiles[2].Entries = { { { E(99, 4) }, { E(104, 4) }, { E(2, 0) }, { E(2, 0) }, {}, {}, {}, {} } };

    EXPECT_EQ(PaletteSlotsUsed(metatiles, 100, 4), (QList<TPaletteSlotUse> { { 3, 4 }, { 5, 2 } }));
    // Equal counts: the lower slot first; the top layer counts like the bottom.
    EXPECT_EQ(PaletteSlotsUsed(metatiles, 104, 1), (QList<TPaletteSlotUse> { { 1, 1 }, { 4, 1 } }));
    EXPECT_TRUE(PaletteSlotsUsed(metatiles, 200, 8).isEmpty());
    EXPECT_EQ(DefaultPaletteSlot({}), 0);
    EXPECT_EQ(DefaultPaletteSlot(PaletteSlotsUsed(metatiles, 100, 4)), 3);
}

TEST(PaletteSlotsUsed, APaletteAnimationNamesNoTiles)
{
    QList<TMetatile> metatiles(1);
    metatiles[0].Entries[0].Raw = E(2, 6);
    TAnimHeader h;
    h.StartTile = 2;
    h.TileAmount = 1;
    EXPECT_EQ(PaletteSlotsOf(metatiles, h), (QList<TPaletteSlotUse> { { 6, 1 } }));
    h.Set(AnimFlag::isPalette, true);
    EXPECT_TRUE(PaletteSlotsOf(metatiles, h).isEmpty());
}

// A FireRed ROM with a tileset table at TableAt and maps that pair its tilesets.
class GameViewRom : public ::testing::Test {
protected:
    static constexpr qint32 TableAt = 0x2000;

    void SetUp() override { image.GameCode("BPRE"); }

    qint32 Header(qint32 n) const { return TableAt + 24 * n; }

    // A tileset whose attributes (4 bytes a metatile) follow its metatiles.
    void Tileset(qint32 n, bool secondary, const QByteArray& metatiles, int paletteSeed)
    {
        const qint32 blocks = fixture.Place(metatiles);
        const qint32 attributes = fixture.Place(QByteArray(metatiles.size() / 4, '\0'));
        fixture.TilesetHeader(Header(n),
            { .compressed = 0,
                .secondary = quint8(secondary ? 1 : 0),
                .tiles = fixture.Place(QByteArray(0x40, 1)),
                .palettes = fixture.PaletteBlock(paletteSeed),
                .blocks = blocks,
                .anim = 0,
                .attr = attributes });
    }

    // Map bank table at 0x1000 with the banks' map lists; each map header
    // leads to a layout with the two tileset pointers.
    void Maps(const QList<QList<QPair<qint32, qint32>>>& banks)
    {
        qint32 table = 0x1000;
        for (const auto& bank : banks) {
            QList<qint32> headers;
            for (const auto& [primary, secondary] : bank) {
                QByteArray layout(0x18, '\0');
                const qint32 layoutAt = fixture.Place(layout);
                image.Pointer(layoutAt + 0x10, Header(primary)).Pointer(layoutAt + 0x14, Header(secondary));
                const qint32 mapAt = fixture.Place(QByteArray(0x1C, '\0'));
                image.Pointer(mapAt, layoutAt);
                headers << mapAt;
            }
            const qint32 list = fixture.Place(QByteArray(4 * headers.size(), '\0'));
            for (int i = 0; i < headers.size(); ++i)
                image.Pointer(list + 4 * i, headers[i]);
            image.Pointer(table, list);
            table += 4;
        }
    }

    void Open()
    {
        dir.OpenRom(rom, image);
        config = std::make_unique<TConfiguration>(rom, dir.Dir());
        config->FirstTilesetHeader = TableAt;
        config->MapBankTable = 0x1000;
        config->AnzTilesets = 7;
    }

    TTilesetSlot Slot(qint32 n)
    {
        TTilesetSlot slot;
        slot.Number = n;
        slot.Header = ReadTilesetHeader(rom, Header(n));
        return slot;
    }

    RomBuilder image { 0x20000 };
    AnimFixtureBuilder fixture { image, TRomType::FireRedLeafGreen, 0x8000 };
    TestProgramDir dir;
    TRom rom;
    std::unique_ptr<TConfiguration> config;
};

TEST_F(GameViewRom, MetatilesOfPrimaryAndSecondaryGiveTheSlotsTheirEntriesUse)
{
    // Primary: water tiles 416-419 with palette 4 twice, with 2 once. Secondary:
    // its fountain tile 700 with palette 9, over the primary's grass (tile 1, palette 0).
    Tileset(0, false,
        MetatileBytes({ { E(416, 4), E(417, 4), E(418, 4), E(419, 4), 0, 0, 0, 0 },
            { E(1, 0), E(1, 0), E(416, 2), E(417, 4), 0, 0, 0, 0 } }),
        1);
    Tileset(1, true,
        MetatileBytes({ { E(1, 0), E(1, 0), E(1, 0), E(1, 0), E(700, 9), E(700, 9, true), 0, 0 } }), 2);
    Open();

    const QList<TMetatile> primary = MetatilesOf(*config, Slot(0));
    ASSERT_EQ(primary.size(), 2) << "the attributes right behind tell the count";
    EXPECT_EQ(PaletteSlotsUsed(primary, 416, 4), (QList<TPaletteSlotUse> { { 4, 5 }, { 2, 1 } }));
    const QList<TMetatile> secondary = MetatilesOf(*config, Slot(1));
    ASSERT_EQ(secondary.size(), 1);
    EXPECT_EQ(PaletteSlotsUsed(secondary, 700, 1), (QList<TPaletteSlotUse> { { 9, 2 } }));
    EXPECT_TRUE(PaletteSlotsUsed(secondary, 416, 4).isEmpty()) << "only the secondary's own metatiles count";
}

TEST_F(GameViewRom, TheMetatileCountStaysInsideTheGameAndTheRom)
{
    Tileset(0, false, MetatileBytes({ { 1, 2, 3, 4, 5, 6, 7, 8 } }), 0);
    const TRomView view(image.Image());
    TTilesetHeader h;
    h.BlocksPtr = 0x100;
    h.Field20 = 0; // no attributes: the game's number for a primary
    EXPECT_EQ(MetatileCountOf(view, h, TRomType::FireRedLeafGreen), 640);
    h.Secondary = 1;
    EXPECT_EQ(MetatileCountOf(view, h, TRomType::FireRedLeafGreen), 384);
    EXPECT_EQ(MetatileCountOf(view, h, TRomType::RubySapphire), 512);
    h.BlocksPtr = image.Size() - 40; // two whole metatiles before the end
    EXPECT_EQ(MetatileCountOf(view, h, TRomType::FireRedLeafGreen), 2);
    EXPECT_EQ(ReadMetatiles(view, h, TRomType::FireRedLeafGreen).size(), 2);
    h.BlocksPtr = image.Size() + 16;
    EXPECT_EQ(MetatileCountOf(view, h, TRomType::FireRedLeafGreen), 0);
    // Attributes far behind (more than the game allows) are no count.
    h.BlocksPtr = 0x100;
    h.Secondary = 0;
    h.Field20 = 0x100 + 16 * 2000;
    EXPECT_EQ(MetatileCountOf(view, h, TRomType::FireRedLeafGreen), 640);
}

TEST_F(GameViewRom, PairingsCountMapsAndTheMostUsedPrimaryLendsItsPalettes)
{
    const QByteArray none = MetatileBytes({ { 0, 0, 0, 0, 0, 0, 0, 0 } });
    Tileset(0, false, none, 10);
    Tileset(1, true, none, 11);
    Tileset(2, false, none, 12);
    Tileset(3, true, none, 13);
    Maps({ { { 2, 1 }, { 0, 1 }, { 0, 3 } }, { { 0, 1 }, { 2, 1 }, { 2, 1 } } });
    Open();

    const TMapTables tables { 0x1000, TableAt, TRomType::FireRedLeafGreen, 8 };
    EXPECT_EQ(TilesetPairsOf(TRomView(rom.View()), tables),
        (QList<TTilesetPair> { { 2, 1, 3 }, { 0, 1, 2 }, { 0, 3, 1 } }));
    EXPECT_EQ(PairsOfTileset(*config, 0), (QList<TTilesetPair> { { 0, 1, 2 }, { 0, 3, 1 } }));
    EXPECT_EQ(MostUsedPrimaryOf(*config, 1), 2);
    EXPECT_EQ(MostUsedPrimaryOf(*config, 3), 0);
    EXPECT_EQ(MostUsedPrimaryOf(*config, 0), -1);

    // FireRed loads the primary's palettes 0-6; 7 and up stay the secondary's.
    TPalette palette;
    palette.Colors[7][1] = 0x123456;
    LoadPrimaryPalettesOfPair(*config, 2, palette);
    EXPECT_EQ(palette.Colors[0][1], FixtureRgb(0, 1, 12));
    EXPECT_EQ(palette.Colors[6][15], FixtureRgb(6, 15, 12));
    EXPECT_EQ(palette.Colors[7][1], 0x123456u);
}

TEST_F(GameViewRom, AMapTableThatLeadsNowhereEndsTheWalk)
{
    const QByteArray none = MetatileBytes({ { 0, 0, 0, 0, 0, 0, 0, 0 } });
    Tileset(0, false, none, 0);
    Tileset(1, true, none, 0);
    Maps({ { { 0, 1 } } });
    // A second bank whose list points past the end, and a layout pointing at no tileset header.
    image.Word(0x1004, 0x08000000u + 0x7FFFFF0);
    Open();
    const TMapTables tables { 0x1000, TableAt, TRomType::FireRedLeafGreen, 8 };
    EXPECT_EQ(TilesetPairsOf(TRomView(rom.View()), tables), (QList<TTilesetPair> { { 0, 1, 1 } }));
    const TMapTables wrongTable { 0x1000, TableAt + 4, TRomType::FireRedLeafGreen, 8 };
    EXPECT_TRUE(TilesetPairsOf(TRomView(rom.View()), wrongTable).isEmpty());
}
} // namespace
