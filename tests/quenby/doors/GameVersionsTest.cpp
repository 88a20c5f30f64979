// SPDX-License-Identifier: GPL-2.0-or-later
// Every listed version and revision: where its door table and pointer sites
// are, what a resize writes, and what is refused when the ROM's own bytes do
// not confirm the sites.
#include "QuenbyTestSupport.h"
#include "doors/DoorTable.h"
#include "doors/DoorTableFinder.h"
#include "doors/DoorTableRelocation.h"
#include "doors/DoorTableSites.h"
#include "doors/GameInfo.h"
#include "doors/RomFile.h"

#include <QtEndian>
#include <gtest/gtest.h>
#include <optional>

namespace {
// THUMB halfwords "cmp r0, #0; beq": what a revision holds where another keeps a site.
constexpr quint32 ThumbCode = 0xD0012800;
constexpr quint16 FirstTile = 0x1A0;

// An image shaped as the unchanged game: its doors at the listed table with
// the end entry after them, the table's pointer at every listed site with
// code around them, and free space (0xFF) from the version's free-space start.
RomBuilder VersionRom(const GameInfo& row, const QByteArray& code = {})
{
    const qint32 table = qint32(row.ListedDoorTable);
    DoorRomBuilder rom(
        code.isEmpty() ? row.GameCode.toLatin1() : code, table, qint32(row.FreeSpaceStart + 0x1000), row.Revision);
    for (qint32 at = row.PointerSites.front() - 0x40; at < row.PointerSites.back() + 0x40; at += 4)
        rom.Word(at, ThumbCode);
    for (qint32 site : row.PointerSites)
        rom.Pointer(site, table);
    for (int i = 0; i < row.ListedDoorCount; ++i)
        rom.Door(i, DoorRomBuilder::MakeDoor(quint16(FirstTile + i), quint16(i % 2), 0x100000 + 0x300 * i, 0xF0000 + 8 * i));
    rom.EndAfter(row.ListedDoorCount);
    rom.Fill(qint32(row.FreeSpaceStart), 0x1000, char(0xFF));
    return rom;
}

// The game's door lookup: the metatiles of the entries it walks past until an
// entry's graphics pointer is 0, and where that entry lies; nullopt when the
// walk leaves the file first.
struct LookupWalk {
    QList<quint16> Tiles;
    qint64 End = -1;
};
std::optional<LookupWalk> GameLookup(const QByteArray& image, qint64 table)
{
    LookupWalk walk;
    for (qint64 at = table; at >= 0 && at + 12 <= image.size(); at += 12) {
        if (qFromLittleEndian<quint32>(image.constData() + at + 4) == 0) {
            walk.End = at;
            return walk;
        }
        walk.Tiles << qFromLittleEndian<quint16>(image.constData() + at);
    }
    return std::nullopt;
}

QList<quint16> Tiles(int count)
{
    QList<quint16> tiles;
    for (int i = 0; i < count; ++i)
        tiles << quint16(FirstTile + i);
    return tiles;
}

// Every byte that differs lies in one of the ranges (offset, length).
void ExpectChangesOnlyIn(const QByteArray& before, const QByteArray& after, const QList<QPair<qint64, qint64>>& ranges)
{
    ASSERT_EQ(before.size(), after.size());
    for (qint64 i = 0; i < before.size(); ++i) {
        if (before[i] == after[i])
            continue;
        bool allowed = false;
        for (const auto& [offset, length] : ranges)
            allowed = allowed || (i >= offset && i < offset + length);
        ASSERT_TRUE(allowed) << "a byte changed at 0x" << std::hex << i;
    }
}

class EveryVersion : public testing::TestWithParam<int> {
protected:
    const GameInfo& Row() const { return SupportedGames()[GetParam()]; }
};

TEST_P(EveryVersion, OpensListsResizesIntoFreeSpaceAndMovesBackOntoTheOldPlace)
{
    const GameInfo& row = Row();
    const RomBuilder built = VersionRom(row);
    RomFile rom = RomFile::FromBytes(built.Image());

    const std::optional<DoorTableLocation> location = LocateDoorTable(rom);
    ASSERT_TRUE(location);
    ASSERT_TRUE(location->Confirmed) << location->Problem.toStdString();
    const GameInfo& game = location->Game;
    EXPECT_EQ(game.VersionText(), row.VersionText());
    EXPECT_EQ(game.PointerSites, row.PointerSites);
    EXPECT_FALSE(game.SitesFound);
    const qint64 table = row.ListedDoorTable;
    const int doors = row.ListedDoorCount;
    EXPECT_EQ(location->DoorTable, table);
    EXPECT_EQ(location->DoorCount, doors);
    EXPECT_TRUE(location->HasEndEntry);
    EXPECT_EQ(ReadDoor(rom, table, doors - 1).TileNumber, FirstTile + doors - 1);

    // resize --auto to one door more: the game's free space, the sites, the old table, nothing else.
    DoorTableMove grow { table, doors, 0, doors + 1 };
    grow.NewOffset = FindFreePlaceForMove(rom, game, grow, game.FreeSpaceStart);
    EXPECT_EQ(grow.NewOffset, row.FreeSpaceStart);
    ASSERT_EQ(CheckDoorTableMove(rom, game, grow), QString());
    EXPECT_EQ(NonFreeBytesForMove(rom, grow), 0);
    MoveDoorTable(rom, game, grow);
    const QByteArray grown = rom.Bytes();
    QList<QPair<qint64, qint64>> written { { table, 12 * (doors + 1) }, { grow.NewOffset, 12 * (doors + 2) } };
    for (qint32 site : row.PointerSites) {
        written.append({ site, 4 });
        EXPECT_EQ(rom.ReadWord(site), OffsetToPointer(grow.NewOffset)) << site;
    }
    ExpectChangesOnlyIn(built.Image(), grown, written);
    const std::optional<LookupWalk> walk = GameLookup(grown, grow.NewOffset);
    ASSERT_TRUE(walk);
    EXPECT_EQ(walk->Tiles, Tiles(doors) + QList<quint16> { 0 }); // the new blank door
    EXPECT_EQ(walk->End, grow.NewOffset + 12 * (doors + 1));

    // And back onto the old place with the old amount: the file is as it was.
    const DoorTableMove back { grow.NewOffset, doors + 1, table, doors };
    ASSERT_EQ(CheckDoorTableMove(rom, game, back), QString());
    EXPECT_EQ(NonFreeBytesForMove(rom, back), 0);
    MoveDoorTable(rom, game, back);
    EXPECT_TRUE(rom.Bytes() == built.Image());
}

// Another language of each version: the table and its sites found in the ROM itself.
TEST_P(EveryVersion, TheFinderGivesTheListedTableAndSitesForAnotherLanguage)
{
    const GameInfo& row = Row();
    QByteArray german = row.GameCode.toLatin1();
    german[3] = 'D';
    const RomFile rom = RomFile::FromBytes(VersionRom(row, german).Image());
    const FoundDoorTable found = FindDoorTable(rom, row.Family);
    EXPECT_EQ(found.Table, row.ListedDoorTable) << found.Problem.toStdString();
    EXPECT_EQ(found.PointerSites, row.PointerSites);

    const std::optional<DoorTableLocation> location = LocateDoorTable(rom);
    ASSERT_TRUE(location);
    EXPECT_TRUE(location->Confirmed) << location->Problem.toStdString();
    EXPECT_TRUE(location->Game.SitesFound);
    EXPECT_EQ(location->Game.Language(), "German");
    EXPECT_EQ(location->Game.Revision, row.Revision);
    EXPECT_EQ(location->DoorCount, row.ListedDoorCount);
}

INSTANTIATE_TEST_SUITE_P(Rows, EveryVersion, testing::Range(0, 11), [](const auto& info) {
    const GameInfo& row = SupportedGames()[info.param];
    return row.GameCode.toStdString() + "rev" + std::to_string(row.Revision);
});

TEST(GameVersions, EveryEnglishRevisionIsListedWithItsFamily)
{
    EXPECT_EQ(SupportedGames().size(), 11);
    for (const GameInfo& row : SupportedGames()) {
        EXPECT_EQ(row.PointerSites.size(), PointerSiteCount(row.Family)) << row.VersionText().toStdString();
        EXPECT_EQ(row.Language(), "English");
    }
    EXPECT_EQ(FindGame("BPRE", 1)->FirstPointerSite(), 0x5B2AC);
    EXPECT_EQ(FindGame("AXVE", 2)->ListedDoorTable, 0x30F9CC);
    EXPECT_EQ(FindGame("BPGE", 1)->Family, GameFamily::FireRedLeafGreen);
    EXPECT_EQ(FindGame("BPRE", 2), nullptr);
    EXPECT_EQ(FindGame("BPEE", 1), nullptr);
    EXPECT_EQ(FindGame("BPRE", 1)->VersionText(), QStringLiteral("Pokémon Fire Red (BPRE), revision 1, English"));
}

// An image whose header names one revision and whose code is another's:
// refused at the sites of the revision the header names, nothing written.
TEST(GameVersions, ARevisionWithTheSitesOfAnotherIsRefusedByteIdentical)
{
    int pairs = 0;
    for (const GameInfo& named : SupportedGames())
        for (const GameInfo& actual : SupportedGames()) {
            if (named.GameCode != actual.GameCode || named.PointerSites == actual.PointerSites)
                continue;
            ++pairs;
            RomBuilder built = VersionRom(actual);
            built.Byte(0xBC, quint8(named.Revision));
            for (qint32 site : named.PointerSites)
                built.Word(site, ThumbCode);
            RomFile rom = RomFile::FromBytes(built.Image());
            const std::optional<DoorTableLocation> location = LocateDoorTable(rom);
            ASSERT_TRUE(location);
            const std::string what = named.VersionText().toStdString();
            EXPECT_FALSE(location->Confirmed) << what;
            EXPECT_TRUE(location->Problem.startsWith(named.VersionText())) << location->Problem.toStdString();
            const QString site = QStringLiteral("0x") + QString::number(named.FirstPointerSite(), 16).toUpper();
            EXPECT_TRUE(location->Problem.contains(site)) << location->Problem.toStdString();
            EXPECT_TRUE(location->Problem.contains("0xD0012800")) << location->Problem.toStdString();

            const DoorTableMove move { actual.ListedDoorTable, actual.ListedDoorCount, named.FreeSpaceStart,
                actual.ListedDoorCount + 1 };
            EXPECT_FALSE(CheckDoorTableMove(rom, named, move).isEmpty()) << what;
            EXPECT_THROW(MoveDoorTable(rom, named, move), EDoorTableNotConfirmed) << what;
            EXPECT_TRUE(rom.Bytes() == built.Image()) << what;
        }
    EXPECT_EQ(pairs, 12); // Ruby and Sapphire: rev 0 against 1 and 2 both ways; FireRed, LeafGreen: 0 and 1
}

// After every kind of resize, the entry after the last door is the all-zero
// one, and the game's lookup finds every door and stops there.
TEST(EndEntry, FollowsTheLastDoorAfterEveryResize)
{
    struct Case {
        const char* name;
        qint64 newOffset;
        int newAmount;
        bool oldEndEntry;
    };
    constexpr qint32 Free = 0x98000;
    const Case cases[] = {
        { "grown in place", DoorRomBuilder::DefaultTable, 12, true },
        { "shrunk in place", DoorRomBuilder::DefaultTable, 7, true },
        { "same place and amount, no end entry before", DoorRomBuilder::DefaultTable, 10, false },
        { "grown and moved", Free, 12, true },
        { "shrunk and moved, no end entry before", Free + 0x200, 3, false },
        { "no doors left", Free, 0, true },
    };
    for (const Case& c : cases) {
        DoorRomBuilder builder("BPRE");
        builder.Fill(Free, DoorRomBuilder::DefaultSize - Free, char(0xFF));
        builder.Doors(10);
        if (c.oldEndEntry)
            builder.EndAfter(10);
        else
            builder.Fill(builder.Table() + 120, 24, char(0xFF)); // as an older Quenby left it
        RomFile rom = RomFile::FromBytes(builder.Image());
        const std::optional<DoorTableLocation> location = LocateDoorTable(rom);
        ASSERT_TRUE(location && location->Confirmed) << c.name;
        EXPECT_EQ(location->HasEndEntry, c.oldEndEntry) << c.name;

        const DoorTableMove move { builder.Table(), 10, c.newOffset, c.newAmount };
        ASSERT_EQ(CheckDoorTableMove(rom, location->Game, move), QString()) << c.name;
        MoveDoorTable(rom, location->Game, move);
        EXPECT_TRUE(HasEndEntry(rom, c.newOffset, c.newAmount)) << c.name;
        EXPECT_EQ(CountDoors(rom, c.newOffset), c.newAmount) << c.name;
        const std::optional<LookupWalk> walk = GameLookup(rom.Bytes(), c.newOffset);
        ASSERT_TRUE(walk) << c.name;
        EXPECT_EQ(walk->End, c.newOffset + 12 * c.newAmount) << c.name;
        QList<quint16> expected;
        for (int i = 0; i < c.newAmount; ++i)
            expected << (i < 10 ? quint16(0x200 + i) : quint16(0));
        EXPECT_EQ(walk->Tiles, expected) << c.name;
        if (c.newOffset != builder.Table()) // the old place, end entry included, is free space again
            EXPECT_EQ(rom.Read(builder.Table(), 120 + (c.oldEndEntry ? 12 : 0)),
                QByteArray(120 + (c.oldEndEntry ? 12 : 0), char(0xFF)))
                << c.name;
        if (c.newAmount < 10 && c.newOffset == builder.Table()) // the dropped doors after the end entry
            EXPECT_EQ(rom.Read(c.newOffset + 12 * (c.newAmount + 1), 12 * (9 - c.newAmount)),
                QByteArray(12 * (9 - c.newAmount), char(0xFF)))
                << c.name;
    }
}

// The finder on FireRed in German, with blocks that look like door tables beside the real one.
class FinderDecoys : public testing::Test {
protected:
    const GameInfo& row = *FindGame("BPRE", 0);
    RomBuilder rom = VersionRom(row, "BPRD");
    static constexpr qint32 Decoy = 0x200000;

    // A second block of door entries with its end entry, pointed to from sites.
    void AddDecoy(qint32 at, const QList<qint32>& sites)
    {
        for (int i = 0; i < 3; ++i)
            rom.Bytes(at + 12 * i, DoorRomBuilder::MakeDoor(quint16(0x50 + i), 0, 0x100000, 0xF0000).ToBytes());
        rom.Fill(at + 36, 12, '\0');
        for (qint32 site : sites)
            rom.Pointer(site, at);
    }
    FoundDoorTable Find() const { return FindDoorTable(RomFile::FromBytes(rom.Image()), row.Family); }
};

TEST_F(FinderDecoys, ABlockWithFewerReferencesIsNotTaken)
{
    AddDecoy(Decoy, { 0x60000, 0x60010 });
    EXPECT_EQ(Find().Table, row.ListedDoorTable);
    EXPECT_EQ(Find().PointerSites, row.PointerSites);
}

TEST_F(FinderDecoys, ABlockWithOneSiteOverwrittenByAHackIsNotTaken)
{
    AddDecoy(Decoy, { 0x60000, 0x60010, 0x60020, 0x60030 }); // the fifth holds code now
    EXPECT_EQ(Find().Table, row.ListedDoorTable);

    // The real table with one site overwritten: no block fits, none is guessed.
    rom.Word(row.PointerSites[2], ThumbCode);
    const FoundDoorTable none = Find();
    EXPECT_EQ(none.Table, -1);
    EXPECT_TRUE(none.PointerSites.isEmpty());
    EXPECT_TRUE(none.Problem.contains("exactly 5 words")) << none.Problem.toStdString();
    const std::optional<DoorTableLocation> location = LocateDoorTable(RomFile::FromBytes(rom.Image()));
    ASSERT_TRUE(location);
    EXPECT_FALSE(location->Confirmed);
    EXPECT_TRUE(location->Problem.startsWith("Pokémon Fire Red (BPRD), revision 0, German: ")) << location->Problem.toStdString();
    EXPECT_EQ(location->DoorCount, 0);
}

TEST_F(FinderDecoys, TwoEquallyGoodBlocksAreRefused)
{
    AddDecoy(Decoy, { 0x60000, 0x60010, 0x60020, 0x60030, 0x60040 });
    const FoundDoorTable none = Find();
    EXPECT_EQ(none.Table, -1);
    EXPECT_TRUE(none.Problem.contains("2 blocks of door entries fit equally well (at 0x200000, 0x35B5D8)"))
        << none.Problem.toStdString();
}

TEST_F(FinderDecoys, SitesSpreadFurtherThanOneRoutineAreNotTaken)
{
    for (int i = 0; i < 5; ++i)
        rom.Word(row.PointerSites[i], ThumbCode);
    for (int i = 0; i < 5; ++i)
        rom.Pointer(0x60000 + qint32(MaxPointerSiteSpan / 2) * i, qint32(row.ListedDoorTable));
    EXPECT_EQ(Find().Table, -1);
}

// A listed version whose code a hack moved: the listed sites hold code, the
// table is found where the code now keeps its pointer.
TEST(GameVersions, AListedVersionWhoseCodeWasMovedIsFoundInTheRom)
{
    const GameInfo& row = *FindGame("BPEE");
    RomBuilder built = VersionRom(row);
    QList<qint32> moved;
    for (qint32 site : row.PointerSites) {
        built.Word(site, ThumbCode);
        built.Pointer(site + 0x1000, qint32(row.ListedDoorTable));
        moved << site + 0x1000;
    }
    const std::optional<DoorTableLocation> location = LocateDoorTable(RomFile::FromBytes(built.Image()));
    ASSERT_TRUE(location);
    EXPECT_TRUE(location->Confirmed) << location->Problem.toStdString();
    EXPECT_TRUE(location->Game.SitesFound);
    EXPECT_EQ(location->Game.PointerSites, moved);
    EXPECT_EQ(location->DoorCount, 53);
}
} // namespace
