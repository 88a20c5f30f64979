// SPDX-License-Identifier: GPL-2.0-or-later
#include "ConfigFixtures.h"
#include "RomBuilder.h"
#include "SorrelTestSupport.h"
#include "config/Configuration.h"
#include "config/IniFile.h"
#include "config/ProgramFiles.h"
#include "rom/Errors.h"
#include "rom/Rom.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using Keys = QList<QPair<QString, QString>>;

// Offset entries for every value LoadConfiguration fills, all by fixed position
// except MapBankHeader, which is found by its pattern.
IniSections AllEntries()
{
    // The position entries point at fixed places in GameImage; MapHeaderRAM is found by its bei
    // bytes, written at 0x4500. Entries with art offset keep the position itself, while
    // animate_tiles has no art, so the pointer stored there is followed.
    return {
        {"MapBankHeader", {{"spiele", "BPR"}, {"nach", "00040904034A"}}},
        {"AddAnimStack", {{"spiele", "BPR"}, {"position", "$4000"}, {"art", "offset"}}},
        {"AnimationsRoutine_Tileset_Part1", {{"spiele", "BPR"}, {"position", "$4080"}, {"art", "offset"}}},
        {"AnimationsRoutine_Tileset_Part2", {{"spiele", "BPR"}, {"position", "$4100"}, {"art", "offset"}}},
        {"animate_tiles", {{"spiele", "BPR"}, {"position", "$4300"}}},
        {"MOD_R0_R1", {{"spiele", "BPR"}, {"position", "$4400"}, {"art", "offset"}}},
        {"MapHeaderRAM", {{"spiele", "BPR"}, {"bei", "CAFE"}, {"art", "offset"}}},
    };
}

// Builds a 64 KiB BPRE image that satisfies every AllEntries entry: the MapBankHeader pattern at
// 0x3000 is six bytes long, so its nach position is 0x3006, where the pointer to the map bank
// table is stored; the pointer at 0x4300 gives animate_tiles 0x5555, and the bytes at 0x4500 match
// MapHeaderRAM's pattern.
RomBuilder GameImage(const MapChainLayout& chain = MapChainLayout())
{
    RomBuilder image(0x10000);
    image.GameCode("BPRE");
    BuildMapChain(image, chain);
    image.Bytes(0x3000, {0x00, 0x04, 0x09, 0x04, 0x03, 0x4A});
    image.Pointer(0x3006, chain.mapBankTable);
    image.Pointer(0x4300, 0x5555);
    image.Bytes(0x4500, {0xCA, 0xFE});
    return image;
}

// Each Make call replaces the previous configuration, so a test may build several in a loop;
// config owns the object and the returned reference holds only until the next Make.
class Configuration : public ::testing::Test {
protected:
    // Settings are read when the configuration is made, so write them first.
    TConfiguration& Make(const IniSections& settings, const RomBuilder& image = GameImage())
    {
        dir.WriteSettings(settings);
        dir.OpenRom(rom, image);
        config = std::make_unique<TConfiguration>(rom, dir.Dir());
        return *config;
    }

    TestProgramDir dir;
    TRom rom;
    std::unique_ptr<TConfiguration> config;
};

TEST_F(Configuration, LoadsEveryValue)
{
    // Every version value is set away from its default (255, 0x6B0000, 57, 512), so a value that
    // was not read would show.
    IniSections settings = AllEntries();
    settings << IniSection{"Version:BPR", {{"SuchByte", "0"}, {"SuchBeginn", "$800000"}, {"AnzTilesets", "67"}, {"Teil1Bloecke", "640"}}};
    TConfiguration& c = Make(settings);
    // Messages raised during LoadConfiguration are captured by the recorder; when every entry
    // resolves there must be none.
    MessageRecorder messages;
    c.LoadConfiguration();
    EXPECT_TRUE(messages.Messages.isEmpty());
    const MapChainLayout chain;
    EXPECT_EQ(c.MapBankTable, chain.mapBankTable);
    EXPECT_EQ(c.AddAnimStack, 0x4000);
    EXPECT_EQ(c.AnimationsRoutine_Tileset_Part1, 0x4080);
    EXPECT_EQ(c.AnimationsRoutine_Tileset_Part2, 0x4100);
    EXPECT_EQ(c.animate_tiles, 0x5555);
    EXPECT_EQ(c.MOD_R0_R1, 0x4400);
    EXPECT_EQ(c.MapHeaderRAM, 0x4500);
    // FirstTilesetHeader has no ini entry: it comes from following the map bank chain down to the
    // tileset table that BuildMapChain lays out.
    EXPECT_EQ(c.FirstTilesetHeader, chain.tilesetTable);
    EXPECT_EQ(c.SuchByte, 0);
    EXPECT_EQ(c.SuchBeginn, 0x800000);
    EXPECT_EQ(c.AnzTilesets, 67);
    // Teil1Bloecke has no field and is read on demand; the 640 from the settings replaces the
    // default of 512 passed here.
    EXPECT_EQ(c.ReadVersionInteger(QStringLiteral("Teil1Bloecke"), 512), 640);
}

TEST_F(Configuration, FixtureForOtherTests)
{
    // Checks the shared fixtures against each other: a BPGE image from BuildConfiguredRom with
    // entries tagged for BPR and BPG must load without messages and place each value where
    // EntryPositions says.
    RomBuilder image(0x10000);
    image.GameCode("BPGE");
    BuildConfiguredRom(image);
    TConfiguration& c = Make(FixedEntries("BPR,BPG"), image);
    MessageRecorder messages;
    c.LoadConfiguration();
    EXPECT_TRUE(messages.Messages.isEmpty());
    const EntryPositions p;
    EXPECT_EQ(c.MapBankTable, MapChainLayout().mapBankTable);
    EXPECT_EQ(c.FirstTilesetHeader, MapChainLayout().tilesetTable);
    EXPECT_EQ((QList<qint32>{c.AddAnimStack, c.AnimationsRoutine_Tileset_Part1, c.AnimationsRoutine_Tileset_Part2,
                             c.animate_tiles, c.MOD_R0_R1, c.MapHeaderRAM}),
              (QList<qint32>{p.addAnimStack, p.tilesetPart1, p.tilesetPart2, p.animateTiles, p.modR0R1, p.mapHeaderRam}));
}

// Entries that do not apply to the game: Part1 of FireRed falls through to the
// next numbered section, which is Part2; MOD_R0_R1 has no section at all.
TEST_F(Configuration, EntriesOfOtherGames)
{
    IniSections settings = AllEntries();
    for (IniSection& s : settings) {
        // After retagging, neither entry has a section under its own name that applies to BPR, so
        // the search moves on to the next numbered name.
        if (s.name == QStringLiteral("AnimationsRoutine_Tileset_Part1") || s.name == QStringLiteral("MOD_R0_R1"))
            s.keys[0].second = QStringLiteral("AXV,AXP");
    }
    TConfiguration& c = Make(settings);
    MessageRecorder messages;
    c.LoadConfiguration();
    // Only MOD_R0_R1 is reported, because Part1's search finds an applicable section under the
    // Part2 name. The text names Brindle.ini even though the settings file is Sorrel.ini.
    EXPECT_EQ(messages.Errors(), (QStringList{QStringLiteral("Es wurde für diese Spielversion keinen ini Eintrag mit name "
                                                             "MOD_R0_R1 in der Brindle.ini gefunden.")}));
    // Both fields hold 0x4100 because Part1 was resolved through the Part2 section.
    EXPECT_EQ(c.AnimationsRoutine_Tileset_Part1, 0x4100);
    EXPECT_EQ(c.AnimationsRoutine_Tileset_Part2, 0x4100);
    // A missing entry leaves its field at 0 and loading goes on, so MapHeaderRAM is still set.
    EXPECT_EQ(c.MOD_R0_R1, 0);
    EXPECT_EQ(c.MapHeaderRAM, 0x4500);
}

TEST_F(Configuration, VersionIntegers)
{
    const struct {
        const char* what;
        IniSections version;
        int suchByte;
        qint32 suchBeginn, anzTilesets, teil1Bloecke;
    } cases[] = {
        {"no version section", {}, 255, 0x6B0000, 57, 512},
        {"another game's section", {{"Version:BPE", {{"AnzTilesets", "74"}}}}, 255, 0x6B0000, 57, 512},
        {"values", {{"Version:BPR", {{"SuchByte", "$FF"}, {"SuchBeginn", "7012353"}, {"AnzTilesets", "$43"}, {"Teil1Bloecke", "$280"}}}},
         255, 0x6B0001, 67, 640},
        {"low 8 bits of SuchByte", {{"Version:BPR", {{"SuchByte", "256"}}}}, 0, 0x6B0000, 57, 512},
        {"SuchByte 257", {{"Version:BPR", {{"SuchByte", "257"}}}}, 1, 0x6B0000, 57, 512},
        {"not a number", {{"Version:BPR", {{"SuchBeginn", "6B0000"}, {"AnzTilesets", "$"}, {"Teil1Bloecke", ""}}}}, 255, 0x6B0000, 57, 512},
        {"names are not case-sensitive", {{"version:bpr", {{"suchbeginn", "$800000"}}}}, 255, 0x800000, 57, 512},
    };
    // Worked values: SuchBeginn 7012353 in decimal is 0x6B0001, $43 is 67, $280 is 640; SuchByte
    // keeps only its low 8 bits, so 256 gives 0 and 257 gives 1. With no section, another game's
    // section or text that is no number, each value keeps its default of 255, 0x6B0000, 57 or 512.
    for (const auto& c : cases) {
        // AllEntries is always present so the map chain loads, and only the version section
        // differs between cases.
        IniSections settings = AllEntries() + c.version;
        TConfiguration& config = Make(settings);
        MessageRecorder messages;
        config.LoadConfiguration();
        EXPECT_EQ(config.SuchByte, c.suchByte) << c.what;
        EXPECT_EQ(config.SuchBeginn, c.suchBeginn) << c.what;
        EXPECT_EQ(config.AnzTilesets, c.anzTilesets) << c.what;
        EXPECT_EQ(config.ReadVersionInteger(QStringLiteral("Teil1Bloecke"), 512), c.teil1Bloecke) << c.what;
    }
}

TEST_F(Configuration, FirstTilesetHeaderWalksBack)
{
    const struct {
        const char* what;
        qint32 primary;
        qint32 extraHeadersBefore; // records in front of the table whose byte 7 is 0x08
        qint32 expectedIndex;      // relative to the real table
    } cases[] = {
        {"first tileset", 0, 0, 0},
        {"later tileset", 5, 0, 0},
        {"byte 7 is all that is looked at", 3, 1, -1},
        {"two stray records", 3, 2, -2},
    };
    // Each pass lays out a fresh chain whose layout names tileset number primary. The walk goes
    // back while the record in front has 0x08 at byte 7, so it reaches the table start even from
    // tileset 5, and each stray record in front of the table moves the result one record further
    // back.
    for (const auto& c : cases) {
        MapChainLayout chain;
        chain.primaryTileset = c.primary;
        RomBuilder image = GameImage(chain);
        for (qint32 k = 1; k <= c.extraHeadersBefore; ++k)
            image.Byte(TilesetHeaderAt(chain, -k) + 7, 0x08);
        TConfiguration& config = Make(AllEntries(), image);
        MessageRecorder messages;
        config.LoadConfiguration();
        EXPECT_EQ(config.FirstTilesetHeader, TilesetHeaderAt(chain, c.expectedIndex)) << c.what;
    }
}

TEST_F(Configuration, FirstTilesetHeaderErrors)
{
    {
        // The walk reaches the start of the file.
        MapChainLayout chain;
        // By that comment the previous record starts at 0xF0, one 0x18-byte record before 0x108;
        // the walk is expected to end in a read at position 0, which throws EReadPosNull instead
        // of yielding a header.
        chain.tilesetTable = 0x108; // the record before it has its byte 7 at 0xF7
        chain.tilesetCount = 4;
        Make(AllEntries(), GameImage(chain));
        MessageRecorder messages;
        try {
            config->LoadConfiguration();
            ADD_FAILURE() << "walk into the header";
        } catch (const EReadPosNull& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("BrindleError(1): Try to read at pos 0!"));
        }
    }
    {
        // A broken link in the chain.
        MapChainLayout chain;
        RomBuilder image = GameImage(chain);
        // Overwriting the first word of the map header breaks the pointer chain; the exception
        // names the position that held no pointer.
        image.Word(chain.mapHeader, 0x1234);
        Make(AllEntries(), image);
        MessageRecorder messages;
        try {
            config->LoadConfiguration();
            ADD_FAILURE() << "no pointer";
        } catch (const ENotAPointer& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("BrindleError(5): The value at $001200 is not a Pointer!"));
        }
    }
    {
        // A layout pointing at something that is no tileset header keeps it.
        MapChainLayout chain;
        RomBuilder image = GameImage(chain);
        // The layout's pointer at offset 16 is redirected to 0x6000, which holds no header
        // records; nothing is stepped over and 0x6000 is kept without an error.
        image.Pointer(chain.layout + 16, 0x6000);
        Make(AllEntries(), image);
        MessageRecorder messages;
        config->LoadConfiguration();
        EXPECT_EQ(config->FirstTilesetHeader, 0x6000);
    }
}

TEST_F(Configuration, SettingsWithoutEntriesStopAtTheMapBank)
{
    // The first pass has a settings file with only a version section and the second has no
    // settings file at all; both must fail the same way.
    for (const bool fileExists : {true, false}) {
        if (fileExists)
            dir.WriteSettings({{"Version:BPR", {{"AnzTilesets", "67"}}}});
        dir.OpenRom(rom, GameImage());
        TConfiguration config(rom, dir.Dir());
        MessageRecorder messages;
        try {
            config.LoadConfiguration();
            ADD_FAILURE() << "no error";
        } catch (const EReadPosNull& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("BrindleError(1): Try to read at pos 0!"));
        }
        // In both passes the missing MapBankHeader is reported before the read at position 0
        // throws, so the chain never starts.
        EXPECT_EQ(messages.Errors(), (QStringList{QStringLiteral("Es wurde für diese Spielversion keinen ini Eintrag mit name "
                                                                 "MapBankHeader in der Brindle.ini gefunden.")}));
        // Removing the Ini folder makes the second pass run with no settings file.
        QDir(dir.Dir() + "Ini").removeRecursively();
    }
}

TEST_F(Configuration, MessagesComeInTheOrderOfTheEntries)
{
    IniSections settings = AllEntries();
    // Every entry except MapBankHeader is given a pattern the image does not hold, so each one
    // fails while the map chain still resolves.
    for (IniSection& s : settings) {
        if (s.name != QStringLiteral("MapBankHeader"))
            s.keys = {{"spiele", "BPR"}, {"bei", "DEADBEEF"}};
    }
    TConfiguration& c = Make(settings);
    MessageRecorder messages;
    c.LoadConfiguration();
    QStringList expected;
    for (const char* n : {"AddAnimStack", "AnimationsRoutine_Tileset_Part1", "AnimationsRoutine_Tileset_Part2", "animate_tiles",
                          "MOD_R0_R1", "MapHeaderRAM"})
        expected << QStringLiteral("Die Position %1 konnte nicht gefunden werden!").arg(QString::fromLatin1(n));
    // One not-found message per failed entry, in the fixed order in which LoadConfiguration
    // resolves them.
    EXPECT_EQ(messages.Errors(), expected);
    EXPECT_EQ(c.AddAnimStack, 0);
    EXPECT_EQ(c.MapHeaderRAM, 0);
    // FirstTilesetHeader depends only on MapBankHeader and the chain, so the failed entries do not
    // change it.
    EXPECT_EQ(c.FirstTilesetHeader, MapChainLayout().tilesetTable);
}

// Tests and fuzz targets give the settings and language texts in memory.
TEST_F(Configuration, SettingsAndLanguageTextsFromMemory)
{
    IniSections settings = AllEntries();
    settings << IniSection{"Version:BPR", {{"SuchByte", "0"}, {"AnzTilesets", "67"}}};
    dir.OpenRom(rom, GameImage());
    // TSettingsTexts carries the settings and language contents as UTF-8 bytes, so the
    // configuration loads although no settings file was written to dir.
    TConfiguration c(rom,
        TSettingsTexts{IniText(settings).toUtf8(), IniText({{"Allgemein", {{"47", "Could not save."}}}}).toUtf8()});
    MessageRecorder messages;
    c.LoadConfiguration();
    EXPECT_TRUE(messages.Messages.isEmpty());
    EXPECT_EQ(c.MapBankTable, MapChainLayout().mapBankTable);
    EXPECT_EQ(c.animate_tiles, 0x5555);
    EXPECT_EQ(c.MapHeaderRAM, 0x4500);
    EXPECT_EQ(c.SuchByte, 0);
    EXPECT_EQ(c.AnzTilesets, 67);
    EXPECT_EQ(c.LanguageText("47", QString()), QStringLiteral("Could not save."));

    dir.WriteLanguageFile({{"Allgemein", {{"47", "from the file"}}}});
    // Empty language bytes mean no language texts: the fallback is returned even though a language
    // file now exists on disk.
    TConfiguration withoutLanguage(rom, TSettingsTexts{IniText(settings).toUtf8(), {}});
    withoutLanguage.LoadConfiguration();
    EXPECT_EQ(withoutLanguage.LanguageText("47", QStringLiteral("built in")), QStringLiteral("built in"))
        << "no file is read";
}

TEST_F(Configuration, SettingsAreReadOnce)
{
    TConfiguration& c = Make(AllEntries());
    // Replacing the file with an empty one after construction changes nothing, because the
    // constructor has already read the settings.
    dir.WriteSettings({}); // later changes to the file are not seen
    MessageRecorder messages;
    c.LoadConfiguration();
    EXPECT_EQ(c.animate_tiles, 0x5555);
}

TEST_F(Configuration, LanguageTexts)
{
    const QString fallback = QStringLiteral("Fehler beim Speichern der Datei.");
    TConfiguration& c = Make(AllEntries());
    MessageRecorder messages;
    // No language file is opened before LoadConfiguration, and with none on disk the fallback is
    // returned after it too.
    EXPECT_EQ(c.LanguageText("47", fallback), fallback) << "before any ROM";

    c.LoadConfiguration();
    EXPECT_EQ(c.LanguageText("47", fallback), fallback) << "no language file";

    // The last argument names the lowercase ini folder. Key 103 is in another section, and since
    // only Allgemein is searched its fallback comes back below.
    dir.WriteLanguageFile({{"Allgemein", {{"47", "Could not save."}, {"101", "Größe $FFFFFF"}}}, {"Other", {{"103", "x"}}}}, "ini");
    // A file written after the last load is seen only once LoadConfiguration runs again.
    EXPECT_EQ(c.LanguageText("47", fallback), fallback) << "opened at Load Rom only";
    c.LoadConfiguration();
    EXPECT_EQ(c.LanguageText("47", fallback), QStringLiteral("Could not save."));
    EXPECT_EQ(c.LanguageText("101", QString()), QStringLiteral("Größe $FFFFFF"));
    EXPECT_EQ(c.LanguageText("103", QStringLiteral("Error in Palette file.")), QStringLiteral("Error in Palette file."));
}

// "Ini" for the settings and "ini" for the language file are one folder,
// whatever case it has on disk.
TEST_F(Configuration, IniFolderInAnyCase)
{
    for (const char* folder : {"Ini", "ini", "INI"}) {
        // Each pass starts from an empty program folder, so only one spelling of the folder
        // exists.
        QDir(dir.Dir()).removeRecursively();
        QDir().mkpath(dir.Dir());
        IniSections settings = AllEntries();
        settings << IniSection{"Version:BPR", {{"AnzTilesets", "67"}}};
        dir.WriteSettings(settings, QString::fromLatin1(folder));
        dir.WriteLanguageFile({{"Allgemein", {{"47", "saved?"}}}}, QString::fromLatin1(folder));
        dir.OpenRom(rom, GameImage());
        TConfiguration c(rom, dir.Dir());
        MessageRecorder messages;
        c.LoadConfiguration();
        EXPECT_EQ(c.AnzTilesets, 67) << folder;
        EXPECT_EQ(c.LanguageText("47", QString()), QStringLiteral("saved?")) << folder;
    }
}

TEST(ShippedFiles, HoldTheVersionSectionsAndMessages)
{
    // Reads the data folder shipped with the sources. The ROM is never loaded; only its GameCode
    // is set for each pass.
    const QString data = QStringLiteral(TEST_SOURCE_DIR "/../sorrel/data/");
    TRom rom;
    TConfiguration config(rom, data);
    for (const char* code : {"BPR", "BPG", "BPE", "AXP", "AXV"}) {
        rom.GameCode = QString::fromLatin1(code);
        // The default of -1 makes a missing key fail these checks, so each listed game code must
        // have its own version section.
        EXPECT_GT(config.ReadVersionInteger("AnzTilesets", -1), 0) << code;
        EXPECT_GT(config.ReadVersionInteger("SuchBeginn", -1), 0) << code;
        EXPECT_EQ(config.ReadVersionInteger("SuchByte", -1), 255) << code;
        EXPECT_EQ(config.ReadVersionInteger("Teil1Bloecke", -1), 512) << code;
    }
    // The English language file must hold a non-empty Allgemein text for each of these keys.
    const TIniFile english(LanguageFilePath(data, QStringLiteral("English")));
    for (const char* key : {"47", "101", "102", "103"})
        EXPECT_FALSE(english.ReadString("Allgemein", key, QString()).isEmpty()) << key;
}

} // namespace
