// SPDX-License-Identifier: GPL-2.0-or-later
// The tileset table and the headers map editors add outside it, found from
// the maps as Load Rom finds them.
#include "ConfigFixtures.h"
#include "RomBuilder.h"
#include "SorrelTestSupport.h"
#include "config/Configuration.h"
#include "rom/Errors.h"
#include "rom/Rom.h"

#include <gtest/gtest.h>

namespace {
constexpr qint32 MapHeaders = 0x1400, Layouts = 0x1600;
constexpr qint32 CopyA = 0x9000, CopyB = 0xA000;

// A header with its tiles, palettes and blocks pointers.
void Header(RomBuilder& image, qint32 at)
{
    image.Pointer(at + 4, 0x8000).Pointer(at + 8, 0x8000).Pointer(at + 12, 0x8000);
}

class TilesetTable : public ::testing::Test {
protected:
    TilesetTable()
    {
        image.GameCode("BPRE");
        BuildConfiguredRom(image, entries, chain);
        for (qint32 n = 0; n < chain.tilesetCount; ++n)
            Header(image, TilesetHeaderAt(chain, n));
        Header(image, CopyA);
        Header(image, CopyB);
    }
    // Map m + 1 of bank 0 with a layout of these two headers (raw words).
    void AddMap(int m, quint32 primary, quint32 secondary)
    {
        const qint32 header = MapHeaders + 0x20 * m, layout = Layouts + 0x20 * m;
        image.Pointer(chain.bank0Maps + 4 * (m + 1), header).Pointer(header, layout);
        image.Word(layout + 0x10, primary).Word(layout + 0x14, secondary);
    }
    static quint32 At(qint32 offset) { return 0x08000000u + quint32(offset); }
    TConfiguration& Load(const QString& suchBeginn = QStringLiteral("$8000"))
    {
        IniSections settings = FixedEntries("BPR", entries);
        QList<QPair<QString, QString>> keys { { "AnzTilesets", QString::number(chain.tilesetCount - 1) },
            { "SuchBeginn", suchBeginn } };
        for (const auto& [key, value] : extra)
            for (auto& k : keys)
                if (k.first == key)
                    k.second = value;
        settings << IniSection { "Version:BPR", keys };
        dir.WriteSettings(settings);
        dir.OpenRom(rom, image);
        config = std::make_unique<TConfiguration>(rom, dir.Dir());
        config->LoadConfiguration();
        return *config;
    }

    QList<QPair<QString, QString>> extra; // settings keys in place of the usual ones
    EntryPositions entries;
    MapChainLayout chain;
    RomBuilder image { 0x10000 };
    TestProgramDir dir;
    TRom rom;
    MessageRecorder messages;
    std::unique_ptr<TConfiguration> config;
};

TEST_F(TilesetTable, ARepointedMap0KeepsTheTableOfTheOtherMaps)
{
    const qint32 table = chain.tilesetTable;
    const struct {
        const char* what;
        quint32 map0Primary;
        QList<qint32> added;
    } cases[] = {
        { "a header of its own", At(CopyA), { CopyA } },
        { "the file's last bytes", At(0xFFFC), {} },
        { "the table (unchanged)", At(table), {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        image.Word(chain.layout + 0x10, c.map0Primary);
        AddMap(0, At(table), At(table + 24));
        AddMap(1, At(table), At(table + 48));
        TConfiguration& config = Load();
        EXPECT_EQ(config.FirstTilesetHeader, table);
        EXPECT_EQ(config.AddedTilesetHeaders, c.added);
        EXPECT_EQ(config.TilesetCount(), chain.tilesetCount + c.added.size());
    }
}

// Two layouts sharing a new header, one whose header lies outside the file,
// added headers used in the opposite order of their offsets: numbered once
// each after the table, by ascending offset.
TEST_F(TilesetTable, AddedHeadersAreNumberedAfterTheTableByOffset)
{
    const qint32 table = chain.tilesetTable;
    AddMap(0, At(table), At(CopyB));
    AddMap(1, At(CopyA), At(CopyB));
    AddMap(2, At(table), 0x08FF0000); // outside the 64 KiB file
    AddMap(3, At(table), At(0x7000)); // no header there
    TConfiguration& config = Load();
    EXPECT_EQ(config.FirstTilesetHeader, table);
    ASSERT_EQ(config.AddedTilesetHeaders, (QList<qint32> { CopyA, CopyB }));
    const qint32 n = chain.tilesetCount;
    EXPECT_EQ(config.TilesetCount(), n + 2);
    EXPECT_EQ(config.TilesetHeaderAt(n - 1), table + 24 * (n - 1));
    EXPECT_EQ(config.TilesetHeaderAt(n), CopyA);
    EXPECT_EQ(config.TilesetHeaderAt(n + 1), CopyB);
    EXPECT_EQ(config.TilesetHeaderAt(n + 2), table + 24 * (n + 2))
        << "past them: where the table would hold it";
    EXPECT_EQ(config.TilesetNumberAt(CopyB), n + 1);
    EXPECT_EQ(config.TilesetNumberAt(table + 24), 1);
    EXPECT_EQ(config.TilesetNumberAt(0x7000), -1);
}

// Settings values out of range stop Load Rom with the value named.
TEST_F(TilesetTable, SettingsOutOfRangeAreRefused)
{
    const struct {
        const char* key;
        const char* value;
        const char* named;
    } cases[] = {
        { "SuchBeginn", "-16", "SuchBeginn = -16" }, { "AnzTilesets", "-1", "AnzTilesets = -1" },
        { "AnzTilesets", "2147483647", "runs past the end of the ROM file" },
        { "AnzTilesets", "2389", "runs past the end of the ROM file" }, // $2000 + 24 * 2390 > $10000
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        extra = { { c.key, c.value } };
        try {
            Load();
            ADD_FAILURE() << "accepted";
        } catch (const EDataError& e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.named))) << e.Message().toStdString();
        }
    }
    extra = { { "AnzTilesets", "2388" } }; // the last header ends at $FFF8
    EXPECT_EQ(Load(QStringLiteral("0")).SuchBeginn, 0);
    EXPECT_EQ(config->AnzTilesets, 2388);
}
} // namespace
