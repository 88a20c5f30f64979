// SPDX-License-Identifier: GPL-2.0-or-later
// info, list and export: what they print and write, and what they refuse.
#include "CliFixture.h"
#include "doors/DoorRecord.h"
#include "gfx/BuiltInPalettes.h"
#include "gfx/DoorSheet.h"

#include <QJsonArray>

using namespace quenby_test;

namespace {
// Fixture for the reading commands; the tests below use it with no extra state.
class CliReading : public QuenbyCliTest { };

TEST_F(CliReading, InfoNamesTheGameTheTableAndTheDoorCount)
{
    // A 10-door Emerald image. TableOffset and RomSize are the fixture's table place and image
    // size, which info reports back.
    DoorRom("BPEE", 10).WriteTo(RomPath());
    const QJsonObject info = Cli({ "info", RomPath(), "--json" }).Json();
    EXPECT_EQ(info["gameCode"].toString(), "BPEE");
    EXPECT_EQ(info["game"].toString(), QStringLiteral("Pokémon Emerald"));
    EXPECT_EQ(info["doorTableOffset"].toInteger(), TableOffset);
    EXPECT_EQ(info["doorCount"].toInt(), 10);
    EXPECT_EQ(info["size"].toInteger(), RomSize);

    const CliRun text = Cli({ "info", RomPath() });
    EXPECT_EQ(text.Status, 0);
    // The text form pads each label to one width. Changing the labels or their spacing breaks
    // scripts that match these lines.
    EXPECT_TRUE(text.Out.contains("Door table:  0x90000")) << text.Out.toStdString();
    EXPECT_TRUE(text.Out.contains("Doors:       10"));
}

TEST_F(CliReading, InfoNamesTheRevisionLanguageSitesAndTheEndEntry)
{
    RomBuilder rom = DoorRom("BPRE", 4);
    rom.Fill(EntryOffset(4), 12, char(0xFF)); // no end entry, as an older Quenby left the table
    rom.WriteTo(RomPath());
    const QJsonObject info = Cli({ "info", RomPath(), "--json" }).Json();
    EXPECT_EQ(info["revision"].toInt(), 0);
    EXPECT_EQ(info["language"].toString(), "English");
    EXPECT_EQ(info["version"].toString(), QStringLiteral("Pokémon Fire Red (BPRE), revision 0, English"));
    // These are revision 0's five FireRed sites. In ResizeTest, German Emerald's table is found by
    // searching and info reports pointerSitesFound true; here it is false.
    EXPECT_EQ(info["pointerSites"].toArray(), QJsonArray({ 0x5B298, 0x5B2CC, 0x5B300, 0x5B340, 0x5B37C }));
    EXPECT_FALSE(info["pointerSitesFound"].toBool());
    EXPECT_TRUE(info["writable"].toBool());
    EXPECT_TRUE(info["readOnlyReason"].isNull());
    // The twelve 0xFF bytes after door 4 are not an end entry, so info says "missing" but still
    // describes the table.
    EXPECT_FALSE(info["endEntry"].toBool());
    const CliRun text = Cli({ "info", RomPath() });
    EXPECT_TRUE(text.Out.contains("Revision:    0\nLanguage:    English\n")) << text.Out.toStdString();
    EXPECT_TRUE(text.Out.contains("End entry:   missing")) << text.Out.toStdString();

    // The header says revision 1, whose sites hold code here: read-only, and why.
    rom.Byte(0xBC, 1);
    rom.WriteTo(RomPath());
    const QJsonObject revision1 = Cli({ "info", RomPath(), "--json" }).Json();
    EXPECT_EQ(revision1["revision"].toInt(), 1);
    EXPECT_FALSE(revision1["writable"].toBool());
    EXPECT_TRUE(revision1["readOnlyReason"].toString().startsWith(
        QStringLiteral("Pokémon Fire Red (BPRE), revision 1, English: ")))
        << revision1["readOnlyReason"].toString().toStdString();
    EXPECT_EQ(revision1["doorCount"].toInt(), 0);
}

TEST_F(CliReading, ListGivesEveryFieldOfEveryDoor)
{
    RomBuilder rom = DoorRom("AXVE", 3);
    // Door 3 has no animation and no palette numbers, as a blank entry.
    rom.Bytes(EntryOffset(2) + 4, QByteArray::fromHex("0000000800000008"));
    rom.WriteTo(RomPath());
    const CliRun run = Cli({ "list", RomPath(), "--json" });
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    const QJsonArray doors = run.Json()["doors"].toArray();
    ASSERT_EQ(doors.size(), 3);
    const QJsonObject second = doors[1].toObject();
    EXPECT_EQ(second["number"].toInt(), 2);
    EXPECT_EQ(second["name"].toString(), "Door #02");
    EXPECT_EQ(second["entryOffset"].toInteger(), EntryOffset(1));
    // Door 2's tile number 0x101 and type 1 are what DoorRom writes for it.
    EXPECT_EQ(second["tileNumber"].toInt(), 0x101);
    EXPECT_EQ(second["doorType"].toInt(), 1);
    // graphicsPointer is the raw GBA address, 0x08000000 plus the file offset given as
    // graphicsOffset. For door 2 on Ruby that is 0x08091300.
    EXPECT_EQ(second["graphicsPointer"].toInteger(), 0x08000000 + DoorGraphics(1));
    EXPECT_EQ(second["graphicsOffset"].toInteger(), DoorGraphics(1));
    EXPECT_EQ(second["paletteDataOffset"].toInteger(), DoorPaletteNumbers(1));
    EXPECT_EQ(second["paletteNumbers"].toArray(), QJsonArray({ 1, 2, 3, 4, 5, 6, 7, 8 }));
    const QJsonObject blank = doors[2].toObject();
    // A blank entry gives null fields, not zeros, so a reader can tell "none" from offset 0.
    EXPECT_TRUE(blank["graphicsOffset"].isNull());
    EXPECT_TRUE(blank["paletteNumbers"].isNull());

    const CliRun text = Cli({ "list", RomPath() });
    // Each text row gives the number, entry offset, tile, type, graphics offset, palette data
    // offset and palette numbers, all in hex without a prefix. 9000C is the table at 0x90000 plus
    // one 12-byte entry.
    EXPECT_TRUE(text.Out.contains("#02    9000C    101   1     91300     90808     1 2 3 4 5 6 7 8"))
        << text.Out.toStdString();
}

TEST_F(CliReading, ExportWritesTheRawBlockOrTheSheetInTheChosenPalette)
{
    DoorRom("BPRE", 3).WriteTo(RomPath());
    const QByteArray rom = Rom();
    // A longer file is replaced whole, not written into.
    WriteWholeFile(Path("door.bin"), QByteArray(1000, 'x'));
    const CliRun raw = Cli({ "export", RomPath(), "3", Path("door.bin"), "--json" });
    ASSERT_EQ(raw.Status, 0) << raw.Err.toStdString();
    // Door 3 is 1 × 1, so exactly 384 bytes remain. Any byte left over from the 1000-byte file
    // would fail the comparison.
    EXPECT_EQ(ReadWholeFile(Path("door.bin")), rom.mid(DoorGraphics(2), 384)); // 1 × 1: size byte 0
    EXPECT_EQ(raw.Json()["bytes"].toInt(), 384);
    EXPECT_EQ(raw.Json()["shape"].toString(), "1x1");
    EXPECT_EQ(raw.Json()["format"].toString(), "bin");
    EXPECT_EQ(raw.Json()["graphicsOffset"].toInteger(), DoorGraphics(2));
    // Until one is chosen, FireRed's doors are drawn with "FRLG Palette 0", as in the window.
    const CliRun first = Cli({ "export", RomPath(), "2", Path("first.png"), "--json" });
    // With no settings, palette 7 is reported; the comment above names it "FRLG Palette 0".
    EXPECT_EQ(first.Json()["palette"].toInt(), 7);

    WriteCliSettings("[Settings]\nPalette=9\n");
    ASSERT_EQ(Cli({ "export", RomPath(), "2", Path("setting.png") }).Status, 0);
    // The setting gives palette 9, and --palette 13 wins over it. The upper-case ".PNG" extension
    // still selects a sheet.
    ASSERT_EQ(Cli({ "export", RomPath(), "2", Path("asked.PNG"), "--palette", "13" }).Status, 0);
    for (const auto& [file, palette] : { std::pair { "setting.png", 9 }, std::pair { "asked.PNG", 13 } }) {
        // Each sheet is read back: its pixels must decode to the ROM's block, and its colours must
        // match a sheet built from the same bytes with the expected built-in palette.
        const DoorSheetBlock sheet = ReadDoorSheetFile(Path(file), { 1, 1 });
        EXPECT_EQ(sheet.Animation, rom.mid(DoorGraphics(1), 384)) << file;
        const IndexedPngRead png = ReadIndexedPng(Path(file));
        const IndexedPicture expected
            = DoorAnimationToSheet(sheet.Animation, { 1, 1 }, PaletteWords(LoadBuiltInPalette(palette)));
        EXPECT_EQ(png.Picture.Colors, expected.Colors) << file;
    }
    // After every export the ROM is compared whole.
    EXPECT_EQ(Rom(), rom) << "export only reads the ROM";
}

TEST_F(CliReading, RefusalsAreExitStatus1WithTheReason)
{
    RomBuilder rom = DoorRom("BPRE", 3);
    rom.Bytes(EntryOffset(1) + 4, QByteArray::fromHex("00000008"));
    rom.WriteTo(RomPath());
    // other.gba carries the game code AGBE, which is refused as unsupported.
    WriteRom(DoorRomBuilder("AGBE"), dir, "other.gba");
    struct Case {
        QStringList arguments;
        const char* message;
    };
    const QList<Case> cases {
        { { "info", Path("other.gba") }, "Error - Your ROM is unsupported" },
        { { "list", Path("missing.gba") }, "does not exist" },
        { { "export", RomPath(), "4", Path("out.bin") }, "has no door #04: it holds 3 doors" },
        { { "export", RomPath(), "2", Path("out.bin") }, "Door #02 has no animation" },
    };
    for (const Case& c : cases) {
        // With --json appended, the reason appears both on standard error and in the JSON "error"
        // field.
        const CliRun run = Cli(c.arguments + QStringList { "--json" });
        EXPECT_EQ(run.Status, 1) << c.message;
        EXPECT_TRUE(run.Err.contains(c.message)) << run.Err.toStdString();
        EXPECT_TRUE(run.Json()["error"].toString().contains(QString::fromUtf8(c.message)));
    }
    // Neither refused export created out.bin.
    EXPECT_FALSE(QFileInfo::exists(Path("out.bin")));

    // A settings folder that does not exist is a refusal with status 1, not a usage error with 2.
    const CliRun settings = RunCliProcess({ "info", RomPath(), "--settings", Path("no-such-folder") });
    EXPECT_EQ(settings.Status, 1);
    EXPECT_TRUE(settings.Err.contains("The settings folder")) << settings.Err.toStdString();
}

TEST_F(CliReading, ExportNeverWritesOverTheRom)
{
    DoorRom("BPRE", 3).WriteTo(Path("rom.bin"));
    const QByteArray before = ReadWholeFile(Path("rom.bin"));
    // The output path is the ROM's own path, so the export is refused and the file keeps its
    // bytes.
    const CliRun run = Cli({ "export", Path("rom.bin"), "1", Path("rom.bin") });
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(run.Err.contains("is the ROM file itself")) << run.Err.toStdString();
    EXPECT_EQ(ReadWholeFile(Path("rom.bin")), before);
}
} // namespace
