// SPDX-License-Identifier: GPL-2.0-or-later
// info and list on the demo ROM, read with --json and compared with what the
// core libraries read from the same ROM.
#include "CliDemoFixture.h"
#include "DemoMetatiles.h"
#include "SorrelTestSupport.h"
#include "anim/AnimModel.h"
#include "anim/TilesetLoading.h"
#include "config/Configuration.h"
#include "config/OffsetEntries.h"
#include "rom/Rom.h"

#include <memory>

namespace {

TEST_F(CliDemoTest, InfoReportsWhatLoadRomResolves)
{
    // Declared before the core loads the demo ROM, so it is in place for everything the core
    // reports while the expectations below are read from it.
    MessageRecorder quiet;
    TRom core;
    core.OpenInMemory(Demo());
    // The expected values come from the core's own configuration loaded from the same bytes, so
    // the test follows the settings files rather than fixed numbers wherever it can.
    TConfiguration config(core, QStringLiteral(SORREL_PROGRAM_DIR));
    config.LoadConfiguration();

    // --json makes Run parse the output into run.Json; IsJson is checked before any field is read,
    // because a missing field would otherwise read as null and compare as 0 or empty.
    const CliRun run = Run({ "info", rom, "--json" });
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    ASSERT_TRUE(run.IsJson);
    const QJsonObject& j = run.Json;
    EXPECT_TRUE(j["ok"].toBool());
    EXPECT_EQ(j["gameCode"].toString(), "BPR");
    EXPECT_EQ(j["title"].toString(), core.Title.trimmed());
    EXPECT_EQ(j["version"].toString(), "1.0");
    // mapBankTable and firstTilesetHeader must equal what LoadConfiguration resolved for this ROM,
    // not a constant.
    EXPECT_EQ(j["mapBankTable"].toInt(), config.MapBankTable);
    EXPECT_EQ(j["firstTilesetHeader"].toInt(), config.FirstTilesetHeader);
    const QJsonObject integers = j["versionIntegers"].toObject();
    EXPECT_EQ(integers["SuchByte"].toInt(), 255);
    EXPECT_EQ(integers["SuchBeginn"].toInt(), 0x72C000);
    EXPECT_EQ(integers["AnzTilesets"].toInt(), config.AnzTilesets);
    EXPECT_EQ(integers["Teil1Bloecke"].toInt(), 512);
    EXPECT_FALSE(j["routineInstalled"].toBool());
    EXPECT_EQ(j["routineSignature"].toString(), "0004000C0988");

    // MapBankHeader is the one entry not taken from a configuration field: its expected offset is
    // resolved through OffsetEntries().ResolvePointerSite, so the CLI must report the resolved
    // site.
    const QMap<QString, qint32> expected { { "animate_tiles", config.animate_tiles },
        { "AddAnimStack", config.AddAnimStack },
        { "AnimationsRoutine_Tileset_Part1", config.AnimationsRoutine_Tileset_Part1 },
        { "AnimationsRoutine_Tileset_Part2", config.AnimationsRoutine_Tileset_Part2 },
        { "MapHeaderRAM", config.MapHeaderRAM }, { "MOD_R0_R1", config.MOD_R0_R1 },
        { "MapBankHeader", config.OffsetEntries().ResolvePointerSite("MapBankHeader") } };
    // Collecting the array into a map makes the comparison ignore the order of offsetEntries, but
    // every name must appear and no extra name may; a repeated name would keep only its last
    // offset.
    QMap<QString, qint32> reported;
    for (const QJsonValue& e : j["offsetEntries"].toArray())
        reported[e["name"].toString()] = e["offset"].toInt();
    EXPECT_EQ(reported, expected);
    EXPECT_TRUE(j["messages"].toArray().isEmpty());

    // The text form names the same things.
    const CliRun text = Run({ "info", rom });
    ASSERT_EQ(text.Status, 0);
    EXPECT_TRUE(text.Out.contains("game code: BPR"));
    EXPECT_TRUE(text.Out.contains("SuchBeginn: $72C000"));
    EXPECT_TRUE(text.Out.contains("table-driven routine: not installed"));

    // After Install the same info command on the same file must flip routineInstalled, so the flag
    // is read from the ROM on each run and not fixed.
    Install(rom);
    EXPECT_TRUE(Run({ "info", rom, "--json" }).Json["routineInstalled"].toBool());
}

TEST_F(CliDemoTest, ListShowsEveryHeaderFieldAndFramePointerOfTheTileset)
{
    // Before Insert Routine: read-only, the animations the conversion finds in the game's code.
    const CliRun before = Run({ "list", rom, "0", "--json" });
    ASSERT_EQ(before.Status, 0) << before.Err.toStdString();
    EXPECT_TRUE(before.Json["readOnly"].toBool());
    // Before the routine is installed the tileset's animation pointer is not read as a table, so
    // animationTable is null while startupRoutine is set.
    EXPECT_TRUE(before.Json["animationTable"].isNull()) << "the pointer leads to code, not to a table";
    EXPECT_FALSE(before.Json["startupRoutine"].isNull());
    EXPECT_TRUE(Run({ "list", rom, "0" }).Out.contains("read-only"));
    // Export must succeed on the read-only tileset; the import below reuses its sheet, so this
    // step has to come first.
    ASSERT_EQ(Run({ "export", rom, "0", "1", "--sheet", Path("before.png") }).Status, 0) << "export reads too";
    // The bytes are taken after the export and before the import so the comparison on the
    // following lines proves the refused import wrote nothing.
    const QByteArray untouched = ReadWholeFile(rom);
    const CliRun edit = Run({ "import", rom, "0", "1", Path("before.png"), "--frames" });
    EXPECT_EQ(edit.Status, 1);
    EXPECT_TRUE(edit.Err.contains("install")) << "editing waits for Insert Routine: " << edit.Err.toStdString();
    EXPECT_TRUE(ReadWholeFile(rom) == untouched);

    Install(rom);
    MessageRecorder quiet;
    TRom core;
    core.OpenInMemory(ReadWholeFile(rom));
    TConfiguration config(core, QStringLiteral(SORREL_PROGRAM_DIR));
    config.LoadConfiguration();
    const auto state = std::make_unique<TTilesetAnimData>();
    // Order matters: ReadAnimHeaders reads the Tileset that LoadTileset filled, and LoadAnimData
    // gets the whole state only after Headers and Count are set.
    LoadTileset(config, 0, state->Tileset, state->Palette);
    state->Count = ReadAnimHeaders(core, state->Headers, state->Tileset);
    LoadAnimData(core, *state);
    ASSERT_EQ(state->Count, 3);

    const CliRun run = Run({ "list", rom, "0", "--json" });
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Json["count"].toInt(), 3);
    EXPECT_EQ(run.Json["animationTable"].toInt(), state->Tileset.AnimOffset);
    EXPECT_FALSE(run.Json["readOnly"].toBool());
    const QJsonArray animations = run.Json["animations"].toArray();
    ASSERT_EQ(animations.size(), 3);
    // The animations listed read-only before installing must equal those listed after, so the
    // read-only conversion predicts exactly what Insert Routine writes.
    EXPECT_EQ(before.Json["animations"], run.Json["animations"]) << "what Insert Routine then writes";
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QJsonObject a = animations[i].toObject();
        const TAnimHeader& h = state->Headers[i];
        // Each JSON field is narrowed back to the header's own width and the whole header is
        // compared with ==, so any one field that differs fails for this index.
        TAnimHeader listed;
        // toInteger reads the number as 64-bit, so a pointer too large for int still arrives
        // intact; toInt would not.
        listed.FramesPtr = quint32(a["framesPtr"].toInteger());
        listed.Speed = quint8(a["speed"].toInt());
        listed.SpecialStep = quint8(a["specialStep"].toInt());
        listed.SpeedMask = quint8(a["speedMask"].toInt());
        listed.Slot = quint8(a["slot"].toInt());
        listed.StartTile = quint16(a["startTile"].toInt());
        listed.Steps = quint16(a["steps"].toInt());
        listed.TileAmount = quint16(a["tileAmount"].toInt());
        listed.Flags = quint8(a["flags"].toInt());
        listed.AnimAmount = quint8(a["animAmount"].toInt());
        EXPECT_EQ(listed, h);
        EXPECT_EQ(a["stepCount"].toInt(), h.StepCount());
        QList<quint32> pointers;
        // The frame pointers must match the core's list in both count and order, since QList
        // equality compares element by element.
        for (const QJsonValue& p : a["framePtrs"].toArray())
            pointers << quint32(p.toInteger());
        EXPECT_EQ(pointers, state->Anims[i].FramePtrs);
    }
    // Of the three animations only the third carries a named flag, and it must be exactly
    // isModular.
    EXPECT_EQ(animations[2]["flagNames"].toArray(), QJsonArray { "isModular" });

    // Its header would lie past the end of the file.
    const CliRun missing = Run({ "list", rom, "1700000" });
    // A missing tileset is a runtime failure with status 1, not a usage error.
    EXPECT_EQ(missing.Status, 1);
}

// Per animation, the palette slots the tileset's metatiles draw its tiles
// with, and export's palette when none is asked for.
TEST_F(CliDemoTest, ListShowsThePaletteSlotsAndExportDrawsWithTheFirst)
{
    Install(rom);
    const CliRun run = Run({ "list", rom, "0", "--json" });
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    const QJsonArray animations = run.Json["animations"].toArray();
    ASSERT_EQ(animations.size(), 3);
    // Each palette-slot entry pairs a slot with how many metatile tiles use it; the arrays are
    // compared whole, so order and counts must match.
    const auto slotsOf = [&](int i) { return animations[i]["paletteSlots"].toArray(); };
    const auto use = [](int slot, int uses) { return QJsonObject { { "slot", slot }, { "uses", uses } }; };
    EXPECT_EQ(slotsOf(0), (QJsonArray { use(DemoFlowerSlot, 12) }))
        << "three flower metatiles, flipped or not";
    EXPECT_EQ(slotsOf(1), (QJsonArray { use(DemoWaterSlot, 24) })) << "four water and four shore metatiles";
    // Anim 2 draws with two slots, water first with 6 uses then sand with 2; the text check below
    // shows the same pair as "2 (6 uses), 4 (2 uses)".
    EXPECT_EQ(slotsOf(2), (QJsonArray { use(DemoWaterSlot, 6), use(DemoSandSlot, 2) }));
    const CliRun text = Run({ "list", rom, "0" });
    EXPECT_TRUE(text.Out.contains("palette slots: 2 (6 uses), 4 (2 uses)")) << text.Out.toStdString();

    // With no --palette, export takes the first slot of the animation's list: for anim 2 that is
    // the water slot, not sand.
    const CliRun byDefault = Run({ "export", rom, "0", "2", Path("shore.png"), "--json" });
    ASSERT_EQ(byDefault.Status, 0) << byDefault.Err.toStdString();
    EXPECT_EQ(byDefault.Json["palette"].toInt(), DemoWaterSlot);
    // An explicit --palette wins over the first listed slot.
    const CliRun chosen = Run({ "export", rom, "0", "2", Path("shore4.png"), "--palette", "4", "--json" });
    EXPECT_EQ(chosen.Json["palette"].toInt(), 4);
    // Tileset 1's anim 0 defaults to the fountain slot, so the default is chosen per tileset and
    // animation.
    const CliRun secondary = Run({ "export", rom, "1", "0", Path("fountain.png"), "--json" });
    EXPECT_EQ(secondary.Json["palette"].toInt(), DemoFountainSlot);
}

} // namespace
