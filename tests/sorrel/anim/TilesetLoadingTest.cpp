// SPDX-License-Identifier: GPL-2.0-or-later
#include "AnimLoadTestSupport.h"
#include "Lz77Compressor.h"
#include "SorrelTestSupport.h"
#include "gfx/Colors.h"
#include "rom/Errors.h"

namespace {

// A colour that the fixture palettes do not use, so any palette the loader leaves alone can be
// told from one it wrote.
constexpr TRgb32 Untouched = 0x123456;

// 16 KiB of tiles that compress to less than 16 KiB, as real tilesets do:
// the loader reads 16 KiB of the stream.
QByteArray TilesOf(int seed)
{
    // A 0x1000-byte pattern repeated four times gives 0x4000 bytes; the repetition is what lets
    // LZ77 shrink it.
    return PatternBytes(0x1000, seed).repeated(4);
}

class TilesetLoading : public AnimRomTest {
protected:
    // Every colour of all 16 palettes starts as the sentinel; the palette-range test calls this
    // again for each fresh state.
    void SetUp() override
    {
        for (auto& p : state->Palette.Colors)
            p.fill(Untouched);
    }

    // Tileset n with palette block seed and tiles of seed, raw or LZ77.
    void PlaceTileset(qint32 n, int seed, bool lz77, quint8 secondary = 0, qint32 anim = 0)
    {
        // Blocks and attributes are fixed for every tileset; only the animation offset and the
        // secondary byte vary between calls.
        fixture->TilesetHeader(HeaderAt(n),
            { .compressed = quint8(lz77 ? 1 : 0),
                .secondary = secondary,
                .tiles = fixture->Tiles(TilesOf(seed), lz77),
                .palettes = fixture->PaletteBlock(seed),
                .blocks = 0x1000,
                .anim = anim,
                .attr = 0x1800 });
    }

    // Palettes first to last must hold the fixture colours for the seed and every other palette
    // the sentinel. ASSERT stops at the first wrong colour, so one bad palette does not report 16
    // failures.
    void ExpectPalettes(int first, int last, int seed)
    {
        for (int p = 0; p < 16; ++p)
            for (int n = 0; n < 16; ++n) {
                const TRgb32 expected = p >= first && p <= last ? FixtureRgb(p, n, seed) : Untouched;
                ASSERT_EQ(state->Palette.Colors[p][n], expected) << "palette " << p << " colour " << n;
            }
    }
};

// FireRed loads a primary tileset into palettes 0 to 6 and a secondary into 7 to 15; Emerald and
// Ruby load 0 to 5 and 6 to 15. For Emerald, a secondary byte of 9 counts as secondary.
TEST_F(TilesetLoading, PaletteRangesPerGameAndKind)
{
    struct Case {
        const char* code;
        quint8 secondary;
        int first, last;
    };
    const Case cases[] = {
        { "BPRE", 0, 0, 6 },
        { "BPRE", 1, 7, 15 },
        { "BPEE", 0, 0, 5 },
        { "BPEE", 9, 6, 15 },
        { "AXVE", 0, 0, 5 },
        { "AXVE", 1, 6, 15 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " secondary " + std::to_string(c.secondary));
        // Each case gets a fresh image and state, so no case sees another case's bytes or colours.
        image = RomBuilder(0x40000);
        state = std::make_unique<TTilesetAnimData>();
        SetUp();
        Begin(c.code);
        PlaceTileset(3, 5, false, c.secondary);
        Open();
        LoadTileset(*config, 3, state->Tileset, state->Palette);
        ExpectPalettes(c.first, c.last, 5);
        rom.CloseFile();
    }
}

TEST_F(TilesetLoading, RawAndCompressedTilesAndTheSlot)
{
    Begin("BPRE");
    PlaceTileset(0, 1, false, 0, 0x1C00);
    PlaceTileset(1, 2, true);
    // The "Teil1Bloecke" setting for the game's version overrides the default of 512 blocks, seen
    // as 0x280 below.
    dir.WriteSettings({ { "Version:BPR", { { "Teil1Bloecke", "$280" } } } });
    Open();

    LoadTileset(*config, 0, state->Tileset, state->Palette);
    const TTilesetSlot& slot = state->Tileset;
    EXPECT_EQ(slot.Number, 0);
    EXPECT_EQ(slot.AnimOffset, 0x1C00);
    EXPECT_EQ(slot.AttrOffset, 0x1800);
    EXPECT_EQ(slot.Part1Blocks, 0x280);
    EXPECT_EQ(Bytes(slot.Tiles, 0x4000), TilesOf(1));

    // Loading a second number into the same slot replaces its contents; LZ77 tiles end up
    // unpacked, with Compressed cleared.
    LoadTileset(*config, 1, state->Tileset, state->Palette);
    EXPECT_EQ(slot.Number, 1);
    EXPECT_FALSE(slot.Tiles.Compressed);
    EXPECT_EQ(Bytes(slot.Tiles, 0x4000), TilesOf(2)) << "LZ77 tiles are unpacked";
    EXPECT_EQ(slot.AnimOffset, 0);
}

TEST_F(TilesetLoading, DefaultPart1BlocksWithoutSettings)
{
    Begin("BPRE");
    PlaceTileset(0, 1, false);
    Open();
    LoadTileset(*config, 0, state->Tileset, state->Palette);
    EXPECT_EQ(state->Tileset.Part1Blocks, 512);
}

// Emerald tileset 58 lies 8 bytes past the unshifted place, 58 * 24 + 8 = 1400. A header with no
// valid pointers sits at the unshifted 1392, so reading from there would fail.
TEST_F(TilesetLoading, EmeraldHeadersAbove57AreShifted)
{
    Begin("BPEE");
    PlaceTileset(57, 3, false);
    fixture->TilesetHeader(
        TableAt + 24 * 58, { .tiles = 0x100 }); // where tileset 58 would be unshifted: no valid pointers
    PlaceTileset(58, 4, true);
    ASSERT_EQ(HeaderAt(58), TableAt + 1400);
    Open();
    LoadTileset(*config, 57, state->Tileset, state->Palette);
    EXPECT_EQ(Bytes(state->Tileset.Tiles, 0x4000), TilesOf(3));
    LoadTileset(*config, 58, state->Tileset, state->Palette);
    EXPECT_EQ(Bytes(state->Tileset.Tiles, 0x4000), TilesOf(4));
}

// The word at byte 4 of a header is the tiles pointer; zeroing it makes any fresh read throw
// ENotAPointer, so a load that does not throw shows the ROM was not read again.
TEST_F(TilesetLoading, SameNumberIsNotReadAgainButANegativeOneIs)
{
    Begin("BPRE");
    PlaceTileset(5, 1, false);
    Open();
    LoadTileset(*config, 5, state->Tileset, state->Palette);
    const TTilesetHeader header = state->Tileset.Header;

    // Break the header: a second read would fail.
    rom.WriteWord(HeaderAt(5) + 4, 0);
    EXPECT_NO_THROW(LoadTileset(*config, 5, state->Tileset, state->Palette));
    EXPECT_EQ(state->Tileset.Header, header);

    // A number of -1 matches no tileset, which forces the next load to read the ROM.
    state->Tileset.Number = -1;
    EXPECT_THROW(LoadTileset(*config, 5, state->Tileset, state->Palette), ENotAPointer);
    EXPECT_EQ(state->Tileset.Number, 5) << "the slot already holds the new number";
}

// The stream claims 0xFFFFFF unpacked bytes but holds only eight literals. Loading the
// configuration finds the tileset table through the MapBankHeader setting at $3000. The messages
// are cleared afterwards so that only the tile load's message is checked: text 101 from the
// language file, with the tiles left all zero.
TEST_F(TilesetLoading, BrokenTileStreamShowsTheLanguageFilesText)
{
    Begin("BPRE");
    BuildMapChain(image); // its tileset table lies at TableAt
    image.Pointer(0x3000, MapChainLayout().mapBankTable);
    const qint32 stream = fixture->Place(Lz77Stream(0xFFFFFF).Literals("abcdefgh").Bytes());
    fixture->TilesetHeader(HeaderAt(1),
        { .compressed = 1, .tiles = stream, .palettes = fixture->PaletteBlock(), .blocks = 0x1000 });
    dir.WriteSettings({ { "MapBankHeader", { { "spiele", "BPR" }, { "position", "$3000" } } } });
    dir.WriteLanguageFile({ { "Allgemein", { { "101", "Broken size" } } } });
    Open();
    MessageRecorder messages;
    config->LoadConfiguration();
    ASSERT_EQ(config->FirstTilesetHeader, TableAt);
    messages.Messages.clear();
    LoadTileset(*config, 1, state->Tileset, state->Palette);
    EXPECT_EQ(messages.Errors(), QStringList({ "Broken size" }));
    EXPECT_EQ(Bytes(state->Tileset.Tiles, 0x4000), QByteArray(0x4000, '\0'));
}

// Only tileset 0 has a header, so tileset 7 is read from bytes that are not pointers.
TEST_F(TilesetLoading, BadTilesetNumberRaisesNotAPointer)
{
    Begin("BPRE");
    PlaceTileset(0, 1, false);
    Open();
    EXPECT_THROW(LoadTileset(*config, 7, state->Tileset, state->Palette), ENotAPointer);
}

} // namespace
