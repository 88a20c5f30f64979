// SPDX-License-Identifier: GPL-2.0-or-later
// The settings file as it ships, on images laid out like each revision of the
// five games: every offset entry must resolve without a message, before and
// after Insert Routine has replaced the start of the animation routine.
#include "ConfigFixtures.h"
#include "GameImages.h"
#include "RomBuilder.h"
#include "SorrelTestSupport.h"
#include "config/Configuration.h"
#include "config/OffsetEntries.h"
#include "rom/Errors.h"
#include "rom/Rom.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {
// The directory holding the shipped settings, handed to each TConfiguration.
const QString ProgramDir = QStringLiteral(SORREL_PROGRAM_DIR);

// One field per resolved entry; the defaulted == compares them field by field so EXPECT_EQ can
// compare whole results.
struct TResolved {
    qint32 animate_tiles, AddAnimStack, Part1, Part2, MapHeaderRAM, MOD_R0_R1, MapBankHeader, MapBankTable,
        FirstTilesetHeader;
    bool operator==(const TResolved&) const = default;
};

// Google Test calls this to print a failing TResolved, in hex so the values read like the offsets
// in GameImages.cpp.
void PrintTo(const TResolved& r, std::ostream* os)
{
    *os << std::hex << "{animate_tiles " << r.animate_tiles << ", AddAnimStack " << r.AddAnimStack
        << ", Part1 " << r.Part1 << ", Part2 " << r.Part2 << ", MapHeaderRAM " << r.MapHeaderRAM
        << ", MOD_R0_R1 " << r.MOD_R0_R1 << ", MapBankHeader " << r.MapBankHeader << ", MapBankTable "
        << r.MapBankTable << ", FirstTilesetHeader " << r.FirstTilesetHeader << "}";
}

// What the entries mean in the game, by its symbols.
TResolved Expected(const TGameVersion& v)
{
    // Part1 and Part2 are the bl sites at +0x22 of the init routines, MapHeaderRAM the literal at
    // +0x38 of the primary one, MapBankHeader the pointer word at +0x14.
    return { v.UpdateTilesetAnimations, v.AppendTilesetAnimToBuffer, v.InitPrimaryTilesetAnimation + 0x22,
        v.InitSecondaryTilesetAnimation + 0x22, v.InitPrimaryTilesetAnimation + 0x38, v.Umodsi3,
        v.GetMapHeaderByGroupAndId + 0x14, v.MapGroups, v.TilesetTable };
}

// MapBankHeader has no configuration member, so it is resolved through TOffsetEntries over the
// same settings after LoadConfiguration.
TResolved Resolve(TRom& rom, TConfiguration& config)
{
    config.LoadConfiguration();
    TOffsetEntries entries(rom, config.Settings());
    return { config.animate_tiles, config.AddAnimStack, config.AnimationsRoutine_Tileset_Part1,
        config.AnimationsRoutine_Tileset_Part2, config.MapHeaderRAM, config.MOD_R0_R1,
        entries.ResolvePointerSite(QStringLiteral("MapBankHeader")), config.MapBankTable,
        config.FirstTilesetHeader };
}

class ShippedSettings : public ::testing::TestWithParam<TGameVersion> { };

TEST_P(ShippedSettings, ResolveEveryEntryBeforeAndAfterTheRoutineIsInstalled)
{
    const TGameVersion& v = GetParam();
    TestProgramDir dir;
    TRom rom;
    dir.OpenRom(rom, BuildGameImage(v));
    TConfiguration config(rom, ProgramDir);
    MessageRecorder messages;

    EXPECT_EQ(Resolve(rom, config), Expected(v));
    // The six bytes after the 16-byte anchor, as BuildGameImage wrote them.
    EXPECT_EQ(rom.ReadHexString(config.animate_tiles + 16, 6), QStringLiteral("0004000C0988"));
    EXPECT_EQ(rom.ReadWord(config.MapHeaderRAM), v.MapHeaderRam);
    // AnzTilesets holds one less than the number of tilesets in the table.
    EXPECT_EQ(config.AnzTilesets, v.TilesetCount - 1);

    // What Insert Routine changes at the found places.
    rom.WriteBlock(config.animate_tiles, RoutinePart1());
    rom.WriteWord(config.AnimationsRoutine_Tileset_Part1, 0);
    rom.WriteWord(config.AnimationsRoutine_Tileset_Part2, 0);
    // A fresh configuration, so the second resolution searches the changed file instead of keeping
    // values from the first.
    TConfiguration reloaded(rom, ProgramDir);
    EXPECT_EQ(Resolve(rom, reloaded), Expected(v));
    // After RoutinePart1 is written, the same anchor is found but the bytes after it differ.
    EXPECT_EQ(rom.ReadHexString(reloaded.animate_tiles + 16, 6), QStringLiteral("000001210902"));
    EXPECT_EQ(rom.ReadWord(reloaded.MapHeaderRAM), v.MapHeaderRam);

    // The recorder exists for both loads, so any message from either one fails here.
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Errors().join(QStringLiteral(" | ")).toStdString();
}

TEST_P(ShippedSettings, TheCallbackCallsAreTheGamesCalls)
{
    const TGameVersion& v = GetParam();
    TestProgramDir dir;
    TRom rom;
    dir.OpenRom(rom, BuildGameImage(v));
    TConfiguration config(rom, ProgramDir);
    MessageRecorder messages;
    config.LoadConfiguration();

    // A THUMB bl: two halfwords 0xF000 | high part, 0xF800 | low part of (target - (site + 4)) / 2.
    for (qint32 site : { config.AnimationsRoutine_Tileset_Part1, config.AnimationsRoutine_Tileset_Part2 }) {
        // The word is little-endian: its low half is the first halfword of the bl, its high half
        // the second.
        const quint32 high = rom.ReadWord(site) & 0xFFFF;
        const quint32 low = rom.ReadWord(site) >> 16;
        ASSERT_EQ(high & 0xF800, 0xF000u);
        ASSERT_EQ(low & 0xF800, 0xF800u);
        // The upper 11 bits, sign-extended and scaled by 4096, joined with the lower 11 bits times
        // 2; high 0x7FF and low 0x7FE give -4096 | 0xFFC = -4.
        const qint32 offset = (qint32((high & 0x7FF) << 21) >> 9) | qint32((low & 0x7FF) << 1);
        EXPECT_EQ(site + 4 + offset, v.CallViaR0) << std::hex << site;
    }
}

// Names run into test names, which cannot hold spaces: "Ruby rev0" becomes "Rubyrev0".
INSTANTIATE_TEST_SUITE_P(
    AllRevisions, ShippedSettings, ::testing::ValuesIn(GameVersions), [](const auto& info) {
        QString name = QString::fromLatin1(info.param.Name);
        return name.remove(u' ').toStdString();
    });

// Random bytes, but the cartridge header of a supported game.
RomBuilder NoiseImage(const QByteArray& code)
{
    // A fixed seed, so every run tests the same bytes; only the cartridge header marks the image
    // as a game.
    QRandomGenerator noise(42);
    RomBuilder image(0x200000);
    for (qint32 i = 0; i < image.Size(); i += 4)
        image.Word(i, noise.generate());
    image.GameCode(code);
    return image;
}

// The shipped settings choose the English language file, so the messages are English.
TEST(ShippedSettingsOnOtherCode, StopAtTheMissingMapBankTableAndChangeNothing)
{
    TestProgramDir dir;
    TRom rom;
    const RomBuilder image = NoiseImage("BPRE");
    const QString path = dir.OpenRom(rom, image);
    TConfiguration config(rom, ProgramDir);
    MessageRecorder messages;

    // Without a map bank table LoadConfiguration does not go on: it throws EReadPosNull after
    // naming the missing entry.
    try {
        config.LoadConfiguration();
        FAIL() << "LoadConfiguration went on without a map bank table";
    } catch (const EReadPosNull& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("BrindleError(1): Try to read at pos 0!"));
    }
    EXPECT_EQ(messages.Errors(),
        QStringList { QStringLiteral("The position MapBankHeader could not be found!") });
    EXPECT_TRUE(messages.Infos().isEmpty());
    // Closes the file before reading it back, then expects it to equal the image byte for byte, so
    // the failed load wrote nothing.
    rom.CloseFile();
    EXPECT_EQ(ReadWholeFile(path), image.Image());
}

TEST(ShippedSettingsOnOtherCode, NameEveryMissingRoutineAndLeaveItAtZero)
{
    // Only the map bank lookup and the map chain are there.
    TestProgramDir dir;
    TRom rom;
    RomBuilder image = NoiseImage("AXVE");
    // The GetMapHeaderCode bytes at Ruby rev0's GetMapHeaderByGroupAndId, with the map bank table
    // pointer at +0x14.
    image.Bytes(0x53310, QByteArray::fromHex("00040904034A800B80180068890B091808687047"));
    image.Pointer(0x53324, 0x100000);
    MapChainLayout chain;
    chain.mapBankTable = 0x100000;
    chain.bank0Maps = 0x100100;
    chain.mapHeader = 0x100200;
    chain.layout = 0x100300;
    chain.tilesetTable = 0x110000;
    chain.tileData = 0x120000;
    image.Fill(chain.tilesetTable - 24, 24, '\0');
    BuildMapChain(image, chain);
    const QString path = dir.OpenRom(rom, image);
    TConfiguration config(rom, ProgramDir);
    MessageRecorder messages;

    config.LoadConfiguration();

    QStringList expected;
    // One error per entry not found, in this order.
    for (const char* entry : { "AddAnimStack", "AnimationsRoutine_Tileset_Part1",
             "AnimationsRoutine_Tileset_Part2", "animate_tiles", "MOD_R0_R1", "MapHeaderRAM" })
        expected << QStringLiteral("The position %1 could not be found!").arg(QLatin1String(entry));
    EXPECT_EQ(messages.Errors(), expected);
    EXPECT_EQ(config.MapBankTable, 0x100000);
    EXPECT_EQ(config.FirstTilesetHeader, 0x110000);
    // Each entry that could not be found is left at 0.
    for (qint32 value :
        { config.AddAnimStack, config.AnimationsRoutine_Tileset_Part1, config.AnimationsRoutine_Tileset_Part2,
            config.animate_tiles, config.MOD_R0_R1, config.MapHeaderRAM })
        EXPECT_EQ(value, 0);
    rom.CloseFile();
    EXPECT_EQ(ReadWholeFile(path), image.Image());
}
} // namespace
