// SPDX-License-Identifier: GPL-2.0-or-later
// A door in the game's own palette: the slots its palette numbers name, from
// the tilesets of the maps that hold its block; each tile its own number.
#include "gfx/DoorColors.h"
#include "MapTablesBuilder.h"
#include "doors/DoorRecord.h"
#include "doors/GameInfo.h"
#include "doors/MapTables.h"
#include "doors/RomFile.h"
#include "gfx/BuiltInPalettes.h"
#include "gfx/DoorArrangement.h"
#include "gfx/DoorDrawing.h"
#include "gfx/DoorSheet.h"

#include <gtest/gtest.h>

namespace {
// The block number three of the fixture's maps hold; block 0x3FE, which no map holds, is the
// not-found case.
constexpr quint16 DoorBlock = 0x285;
// Eight palette numbers, one per tile position: tile t uses entry t mod 8, so tiles 0, 1 and 7
// take slots 2, 7 and 9, and the slots in use read "slots 2, 7-9".
const QByteArray Numbers = QByteArray::fromHex("0207080902070809");

// FireRed 1.0: the door's block in two maps of (P, S) and one of (P, T).
struct Fixture {
    RomBuilder rom { 0x10000 };
    // Tileset header offsets returned by the builder; the tag given to Tileset is the one
    // TilesetColour takes later to rebuild the expected colours.
    qint32 primary = 0, secondary = 0, other = 0;
    Fixture(const char* code = "BPRE", qint32 groups = FireRed10MapGroups)
    {
        rom.GameCode(code);
        MapTablesBuilder tables(rom, groups, 0x500000);
        primary = tables.Tileset(1, false);
        secondary = tables.Tileset(2, true);
        other = tables.Tileset(3, true);
        // Two maps pair primary with secondary and one pairs primary with other, so (primary,
        // secondary) wins with 2 of 3 maps.
        tables.Map(0, 2, 2, { DoorBlock, 3 }, primary, other);
        tables.Map(0, 3, 3, { 1, DoorBlock }, primary, secondary);
        tables.Map(1, 2, 1, { DoorBlock }, primary, secondary);
        tables.Finish();
    }
    DoorColors Colors(const QByteArray& numbers = Numbers, quint16 block = DoorBlock) const
    {
        // The RomFile is rebuilt from the image on each call, so bytes a test changes after
        // construction are seen; the game is looked up from the four code bytes at 0xAC that
        // GameCode wrote.
        const RomFile file = RomFile::FromBytes(rom.Image());
        const GameInfo& game = *FindGame(QString::fromLatin1(rom.Image().mid(0xAC, 4)), 0);
        return GameDoorColors(file, game, MapTables::Walk(file, game), block, numbers, 8, 7);
    }
};

// The screen colour expected for colour number `colour` of palette `slot` in the tileset tagged
// `tag`.
ScreenColor Slot(int tag, int slot, int colour)
{
    return GBAToRGB(MapTablesBuilder::TilesetColour(tag, slot, colour));
}

// Tiles of colour number (tile mod 15) + 1 everywhere.
QByteArray NumberedTiles(int count)
{
    QByteArray tiles;
    for (int t = 0; t < count; ++t) {
        // Colours run 1 to 15 and never 0, so no pixel falls through to the backdrop; tile 15
        // wraps to colour 1.
        const int c = t % 15 + 1;
        // Both nibbles of all 32 bytes hold the number, so every pixel of the tile has it.
        tiles += QByteArray(32, char(c | c << 4));
    }
    return tiles;
}

// Each game splits the 16 slots at its own counts: FireRed takes 7 from the primary and 13 in all,
// Ruby 6 and 12, Emerald 6 and 13; slots past the total are expected to read 0.
TEST(DoorColors, SlotsBelowThePrimaryCountComeFromThePrimaryTheOthersFromTheSecondary)
{
    const struct {
        const char* code;
        qint32 groups;
        int primarySlots;
        int allSlots;
    } games[] = { { "BPRE", FireRed10MapGroups, 7, 13 }, { "AXVE", Ruby10MapGroups, 6, 12 },
        { "BPEE", EmeraldMapGroups, 6, 13 } };
    for (const auto& g : games) {
        SCOPED_TRACE(g.code);
        const Fixture fixture(g.code, g.groups);
        const RomFile file = RomFile::FromBytes(fixture.rom.Image());
        const TilesetPalettes palettes
            = ReadTilesetPalettes(file, *FindGame(g.code, 0), fixture.primary, fixture.secondary);
        ASSERT_TRUE(palettes.Error.isEmpty());
        for (int slot = 0; slot < 16; ++slot) {
            // For FireRed, slot 6 expects tag 1, slot 7 tag 2, and slot 13 no colour at all.
            const int tag = slot < g.primarySlots ? 1 : slot < g.allSlots ? 2 : 0;
            for (int c : { 1, 15 })
                EXPECT_EQ(
                    palettes.Words[16 * slot + c], tag ? MapTablesBuilder::TilesetColour(tag, slot, c) : 0)
                    << "slot " << slot;
        }
    }
}

// One tileset header named as both (a hack may): each part of the slots still comes from its place.
TEST(DoorColors, ATilesetNamedAsPrimaryAndSecondaryFillsBothParts)
{
    const Fixture fixture;
    const RomFile file = RomFile::FromBytes(fixture.rom.Image());
    // The same offset as both tilesets: slot 2 comes from its primary part and slot 9 from its
    // secondary part, both carrying tag 1.
    const TilesetPalettes palettes
        = ReadTilesetPalettes(file, *FindGame("BPRE", 0), fixture.primary, fixture.primary);
    EXPECT_EQ(palettes.Words[16 * 2 + 1], MapTablesBuilder::TilesetColour(1, 2, 1));
    EXPECT_EQ(palettes.Words[16 * 9 + 1], MapTablesBuilder::TilesetColour(1, 9, 1));
}

TEST(DoorColors, TheDoorTakesTheTilesetsMostMapsWithItsBlockUse)
{
    const Fixture fixture;
    const DoorColors colors = fixture.Colors();
    ASSERT_TRUE(colors.FromGame) << colors.Description.toStdString();
    EXPECT_EQ(colors.PrimaryTileset, fixture.primary);
    EXPECT_EQ(colors.SecondaryTileset, fixture.secondary);
    EXPECT_TRUE(colors.Description.contains(QString::number(fixture.secondary, 16).toUpper()));
    EXPECT_TRUE(colors.Description.contains(QStringLiteral("2 of 3 maps")))
        << colors.Description.toStdString();
    // Slot 2 is the primary's palette 2, slot 7 the secondary's palette 7; colour 0 shows the black backdrop.
    EXPECT_EQ(colors.Shown(2, 5), Slot(1, 2, 5));
    EXPECT_EQ(colors.Shown(7, 5), Slot(2, 7, 5));
    EXPECT_EQ(colors.Shown(7, 0), 0u);
    // Three or more consecutive slots join into a range (7, 8, 9 as "7-9"); a single slot is
    // written as "slot".
    EXPECT_EQ(colors.UsedSlotsText(), QStringLiteral("slots 2, 7-9"));
    EXPECT_EQ(
        fixture.Colors(QByteArray::fromHex("0202020202020202")).UsedSlotsText(), QStringLiteral("slot 2"));
    DoorColors oneBlock = colors;
    oneBlock.TilesPerFrame = 4;
    // With four tiles per frame only the first four numbers count; here they are 2, 7, 8, 9 again.
    EXPECT_EQ(oneBlock.UsedSlotsText(), QStringLiteral("slots 2, 7-9"));
    oneBlock.PaletteNumbers = QByteArray::fromHex("0001030400000000");
    // Slots 3 and 4 stay listed apart, so a run of two does not become a range.
    EXPECT_EQ(oneBlock.UsedSlotsText(), QStringLiteral("slots 0, 1, 3, 4"));
    oneBlock.PaletteNumbers = QByteArray::fromHex("0101010102020202");
    // The 02 entries sit at positions 4-7, which a four-tile frame never uses, so only slot 1
    // remains.
    EXPECT_EQ(oneBlock.UsedSlotsText(), QStringLiteral("slot 1"));
    // With four tiles per frame, tile 6 falls at position 2 of the second frame, whose number is
    // 01.
    EXPECT_EQ(oneBlock.RowOfBlockTile(6), 1) << "tile 6 is the second frame's tile 2";
}

// As the game builds the door's map entries: a frame's tile t takes palette
// number t mod 8 (1 × 1: tiles 0-3; 2 × 2: the lower blocks 4-7 again).
TEST(DoorColors, EachTileUsesItsOwnPaletteNumber)
{
    const DoorColors colors = Fixture().Colors();
    const QByteArray graphics = NumberedTiles(48);
    const struct {
        DoorArrangement arrangement;
        int tile;
        int slot;
    } cases[] = {
        { { 1, 2 }, 0, 2 },
        { { 1, 2 }, 1, 7 },
        { { 1, 2 }, 7, 9 },
        { { 1, 1 }, 3, 9 },
        { { 2, 2 }, 8, 2 },
        { { 2, 2 }, 13, 7 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tile);
        // TilePlace gives the tile's top-left pixel; the expected colour takes tileset tag 1 below
        // FireRed's primary count of 7, else tag 2, and colour number t mod 15 + 1 as
        // NumberedTiles filled it.
        const QImage frame = DrawDoorFrame(graphics, c.arrangement, 0, colors);
        const QPoint at = c.arrangement.TilePlace(c.tile);
        EXPECT_EQ(frame.pixelColor(at), ToQColor(Slot(c.slot < 7 ? 1 : 2, c.slot, c.tile % 15 + 1)));
    }
    // The preview strip: a 1 × 1 door's tiles 4-7 are its second frame's 0-3.
    QImage strip = NewScratchPicture(Qt::white);
    DoorColors oneBlock = colors;
    oneBlock.TilesPerFrame = 4;
    DrawDoorTiles(strip, graphics, oneBlock);
    // Tile 4 sits at x = 32 and counts as the second frame's tile 0: palette number 2, colour 5.
    EXPECT_EQ(strip.pixelColor(32, 0), ToQColor(Slot(1, 2, 5)));
    // Tile 5 at x = 40 counts as position 1: slot 7, colour 6.
    EXPECT_EQ(strip.pixelColor(40, 0), ToQColor(Slot(2, 7, 6)));
    // A number above 15 keeps its low four bits, as the game's map entry does.
    EXPECT_EQ(Fixture().Colors(QByteArray::fromHex("1200000000000000")).RowOfTile(0), 2);
}

// Each case breaks one input, so the FireRed game falls back to built-in palette 7 and the
// description names the reason after the palette name.
TEST(DoorColors, WithoutAMapOrReadablePalettesTheBuiltInChoiceDraws)
{
    const struct {
        const char* name;
        std::function<void(Fixture&)> change;
        quint16 block;
        const char* why;
    } cases[] = {
        { "no map holds the block", [](Fixture&) {}, 0x3FE, "no map holds block 3FE" },
        { "compressed palettes", [](Fixture& f) { f.rom.Byte(f.secondary + 1, 2); }, DoorBlock,
            "compressed" },
        { "palettes outside the file", [](Fixture& f) { f.rom.Word(f.primary + 8, 0x09F00000); }, DoorBlock,
            "outside the ROM file" },
        { "no map table", [](Fixture& f) { f.rom.Word(FireRed10MapGroups, 0); }, DoorBlock,
            "leads to no map" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fixture;
        c.change(fixture);
        const DoorColors colors = fixture.Colors(Numbers, c.block);
        EXPECT_FALSE(colors.FromGame);
        EXPECT_EQ(colors.BuiltInId, 7);
        EXPECT_TRUE(colors.Description.startsWith(QStringLiteral("FRLG Palette 0: ")));
        EXPECT_TRUE(colors.Description.contains(QString::fromLatin1(c.why)))
            << colors.Description.toStdString();
        // The fallback table is exactly the one BuiltInDoorColors builds for the same id.
        EXPECT_EQ(colors.Table.Entries, BuiltInDoorColors(7).Table.Entries);
    }
}

// A built-in palette draws every tile with its one row, as before, and its
// colour 0 shows as that palette's first colour.
TEST(DoorColors, TheBuiltInChoiceStillDrawsAsBefore)
{
    const QByteArray graphics = NumberedTiles(24);
    for (int id : { 1, 9, 13 }) {
        SCOPED_TRACE(id);
        const std::array<quint16, 16> words = PaletteWords(LoadBuiltInPalette(id));
        const DoorColors colors = BuiltInDoorColors(id);
        const QColor colourZero = ToQColor(GBAToRGB(words[0]));
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_EQ(DrawDoorFrame(graphics, { 1, 2 }, frame, colors),
                DrawDoorFrame(graphics, { 1, 2 }, frame, BuildColorTable(words), colourZero));
        EXPECT_EQ(colors.ShownRow(0)[3], GBAToRGB(words[3]));
        const IndexedPicture sheet = DoorAnimationToSheet(graphics, { 1, 2 }, colors);
        const IndexedPicture before = DoorAnimationToSheet(graphics, { 1, 2 }, words);
        EXPECT_EQ(sheet.Colors, before.Colors);
        EXPECT_EQ(sheet.Pixels, before.Pixels);
        // The sheet keeps a single 16-colour palette, as drawing with the bare words gives.
        EXPECT_EQ(sheet.Colors.size(), 16);
    }
}
} // namespace
