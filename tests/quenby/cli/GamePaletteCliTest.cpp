// SPDX-License-Identifier: GPL-2.0-or-later
// The command line names the palette and tilesets each door is drawn with,
// as the window does, and exports sheets in them.
#include "CliFixture.h"
#include "MapTablesBuilder.h"
#include "gfx/GbaGraphics.h"

#include <QImage>
#include <QJsonArray>

using namespace quenby_test;

namespace {
// Fixture that writes a FireRed ROM with map tables. `primary` and `secondary` keep the two
// tileset offsets so the tests can compare them with what the commands report; both stay 0 until
// WriteFireRed runs.
class CliGamePalette : public QuenbyCliTest {
protected:
    // FireRed 1.0: door 1 opens on block 0x285, which a map of (P, S) holds;
    // door 2's block (0x101) is in no map. Palette numbers: door 1 0..7.
    void WriteFireRed()
    {
        // Of the two doors, only the first gets its tile number changed to 0x285, the block the
        // map below holds. The second keeps the block the fixture gave it, which no map holds.
        RomBuilder rom = DoorRom("BPRE", 2);
        rom.Halfword(EntryOffset(0), 0x285);
        // The map tables are built inside the same image, starting at 0x400000, and info must
        // report their groups offset as FireRed10MapGroups.
        MapTablesBuilder tables(rom, FireRed10MapGroups, 0x400000);
        primary = tables.Tileset(1, false);
        secondary = tables.Tileset(2, true);
        // The one map holds block 0x285 and names both tilesets. Finish runs before WriteTo so the
        // tables are in the file the commands read.
        tables.Map(0, 2, 2, { 0x285, 3 }, primary, secondary);
        tables.Finish();
        rom.WriteTo(RomPath());
    }
    qint32 primary = 0, secondary = 0;
};

TEST_F(CliGamePalette, ListAndInfoSayWhichPaletteAndTilesetsDrawEachDoor)
{
    WriteFireRed();
    const QJsonObject info = Cli({ "info", RomPath(), "--json" }).Json();
    EXPECT_EQ(info["mapGroupsOffset"].toInteger(), FireRed10MapGroups);
    EXPECT_EQ(info["mapCount"].toInt(), 1);
    // With no settings written, the game's own palette is the default, so info reports "game".
    EXPECT_EQ(info["doorPalette"].toString(), "game");

    const QJsonArray doors = Cli({ "list", RomPath(), "--json" }).Json()["doors"].toArray();
    const QJsonObject first = doors[0].toObject()["drawnWith"].toObject();
    EXPECT_EQ(first["source"].toString(), "game");
    EXPECT_EQ(first["primaryTileset"].toInteger(), primary);
    EXPECT_EQ(first["secondaryTileset"].toInteger(), secondary);
    EXPECT_EQ(first["slots"].toArray(), QJsonArray({ 0, 1, 2, 3 })); // a 1 × 1 door uses four numbers
    const QJsonObject second = doors[1].toObject()["drawnWith"].toObject();
    // Door 2's block is in no map, so it falls back to built-in palette 7. Its description names
    // the block in hex without a prefix.
    EXPECT_EQ(second["source"].toString(), "built-in");
    EXPECT_EQ(second["builtInPalette"].toInt(), 7);
    EXPECT_TRUE(second["description"].toString().contains("no map holds block 101"));

    const CliRun text = Cli({ "list", RomPath() });
    // The text form prints the slot numbers, then both tileset offsets as upper-case hex without
    // "0x", for example "game 0, 1, 2, 3 (ABC, DEF)".
    EXPECT_TRUE(text.Out.contains(
        QStringLiteral("game 0, 1, 2, 3 (%1, %2)")
            .arg(QString::number(primary, 16).toUpper(), QString::number(secondary, 16).toUpper())
            .toLatin1()))
        << text.Out.toStdString();
    // The line of door 2, drawn with the built-in fallback, names that palette.
    EXPECT_TRUE(text.Out.contains("FRLG Palette 0"));

    // A built-in palette chosen in the window's settings draws every door.
    WriteCliSettings("[Settings]\nGamePalette=0\nFRLGPalette=9\n");
    // GamePalette=0 turns the game palette off, so door 1, which has a map, is also drawn with
    // FRLGPalette's 9, and info reports "built-in".
    const QJsonObject chosen = Cli({ "list", RomPath(), "--json" }).Json()["doors"].toArray()[0].toObject();
    EXPECT_EQ(chosen["drawnWith"].toObject()["builtInPalette"].toInt(), 9);
    EXPECT_EQ(Cli({ "info", RomPath(), "--json" }).Json()["doorPalette"].toString(), "built-in");
}

TEST_F(CliGamePalette, ExportDrawsTheSheetInTheGamesPaletteOrTheOneAskedFor)
{
    WriteFireRed();
    // The setting turns the game palette off, but "--palette game" asks for it, and the option
    // wins over the setting.
    WriteCliSettings("[Settings]\nGamePalette=0\n");
    const CliRun game = Cli({ "export", RomPath(), "1", Path("game.png"), "--palette", "game", "--json" });
    ASSERT_EQ(game.Status, 0) << game.Err.toStdString();
    EXPECT_EQ(game.Json()["drawnWith"].toObject()["source"].toString(), "game");
    const QImage sheet(Path("game.png"));
    // The game sheet holds 64 colours, 16 for each of the four slots, so index 16 + 5 is the sixth
    // colour of the second group of 16, checked against the builder's own colour.
    ASSERT_EQ(sheet.colorCount(), 64);
    EXPECT_EQ(sheet.color(16 + 5), ToQColor(GBAToRGB(MapTablesBuilder::TilesetColour(1, 1, 5))).rgb());

    ASSERT_EQ(Cli({ "export", RomPath(), "1", Path("asked.png"), "--palette", "13" }).Status, 0);
    // A numbered built-in palette gives a 16-colour sheet instead.
    EXPECT_EQ(QImage(Path("asked.png")).colorCount(), 16);
    // "games" is neither a palette number nor the word "game". The error names "game" as the
    // alternative, and the export fails.
    const CliRun wrong = Cli({ "export", RomPath(), "1", Path("x.png"), "--palette", "games" });
    EXPECT_NE(wrong.Status, 0);
    EXPECT_TRUE(wrong.Err.contains("or \"game\"")) << wrong.Err.toStdString();
}
} // namespace
