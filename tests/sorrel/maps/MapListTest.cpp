// SPDX-License-Identifier: GPL-2.0-or-later
// Map names in the games' character set and the map list of damaged or
// hostile tables: the walk ends with a note, never reads outside the file.
#include "MapFixture.h"

#include "rom/RomView.h"
#include "maps/GameMaps.h"
#include "maps/GameText.h"
#include "maps/MapList.h"

#include <gtest/gtest.h>

namespace {
using namespace MapFixture;

// Each int is truncated to a char, so values 0x80-0xFF land as their byte.
QByteArray GameBytes(std::initializer_list<int> bytes)
{
    QByteArray b;
    for (int v : bytes)
        b.append(char(v));
    return b;
}

TEST(GameText, NamesDecodeInTheGamesCharacterSet)
{
    struct TCase {
        QByteArray bytes;
        QString text;
    };
    // The first case has a byte after the end byte, which is ignored, and the second has none and
    // ends with the array; a byte with no character comes out as its two hex digits in brackets,
    // and empty input gives an empty string.
    const TCase cases[] = {
        // PALLET TOWN, as FireRed stores it, up to the end byte.
        { GameBytes({ 0xCA, 0xBB, 0xC6, 0xC6, 0xBF, 0xCE, 0x00, 0xCE, 0xC9, 0xD1, 0xC8, 0xFF, 0xBB }),
            QStringLiteral("PALLET TOWN") },
        { GameBytes({ 0xCC, 0xC9, 0xCF, 0xCE, 0xBF, 0x00, 0xA2, 0xA1, 0xAA }), QStringLiteral("ROUTE 109") },
        // German: BLÜTENBURG CITY, Straße, Ä Ö ä ö ü.
        { GameBytes({ 0xBC, 0xC6, 0xF3, 0xCE, 0xBF, 0xC8, 0xBC, 0xCF, 0xCC, 0xC1, 0x00, 0xBD, 0xC3, 0xCE,
              0xD3, 0xFF }),
            QStringLiteral("BLÜTENBURG CITY") },
        { GameBytes({ 0xCD, 0xE8, 0xE6, 0xD5, 0x15, 0xD9, 0x00, 0xF1, 0xF2, 0xF4, 0xF5, 0xF6, 0xFF }),
            QStringLiteral("Straße ÄÖäöü") },
        { GameBytes({ 0xCA, 0xC9, 0xC5, 0x1B, 0xC7, 0xC9, 0xC8, 0x00, 0xC6, 0xBB, 0xBC, 0xB4, 0xCD, 0xAB,
              0xAC, 0xAD, 0xAE, 0xB8, 0xBA, 0xF0, 0xB5, 0xB6, 0xB0 }),
            QStringLiteral("POKéMON LAB'S!?.-,/:♂♀…") },
        { GameBytes({ 0xBB, 0xFC, 0x0A, 0xFF }), QStringLiteral("A[FC][0A]") },
        { QByteArray(), QString() },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(DecodeGameText(c.bytes), c.text) << c.text.toStdString();
}

TEST(MapNames, EachVersionKnowsItsNameTableAndItIsCheckedBeforeUse)
{
    EXPECT_EQ(KnownMapNameTable(QStringLiteral("BPRE"), 1)->Offset, 0x3F1D1C);
    EXPECT_EQ(KnownMapNameTable(QStringLiteral("BPRE"), 1)->FirstSection, 0x58);
    EXPECT_EQ(KnownMapNameTable(QStringLiteral("AXVE"), 2)->Offset, 0x3E73E0);
    EXPECT_EQ(KnownMapNameTable(QStringLiteral("BPED"), 0)->Kind, TMapNameTable::TKind::RegionEntries);
    // A game code and revision that the lookup does not know give an empty result rather than a
    // guess.
    EXPECT_FALSE(KnownMapNameTable(QStringLiteral("BPRJ"), 0)) << "a version whose table is not known";

    RomBuilder image(0x400);
    const QByteArray pallet
        = GameBytes({ 0xCA, 0xBB, 0xC6, 0xC6, 0xBF, 0xCE, 0x00, 0xCE, 0xC9, 0xD1, 0xC8, 0xFF });
    const QByteArray viridian = GameBytes({ 0xD0, 0xC3, 0xCC, 0xC3, 0xBE, 0xC3, 0xBB, 0xC8, 0xFF });
    // Two names with their end byte and 64 bytes with none, so reading the third name runs off the
    // end of the file.
    image.Bytes(0x200, pallet).Bytes(0x220, viridian).Bytes(0x240, QByteArray(64, char(0xBB)));
    // FireRed: pointers from section 0x58; Emerald: 8-byte region entries with the name at +4.
    image.Pointer(0x100, 0x200).Pointer(0x104, 0x220).Pointer(0x108, 0x240).Word(0x10C, 0x0BADF00D);
    // The region entries are 8 bytes from 0x180 with the name pointer at +4: entry 0 is read at
    // 0x184 and entry 1 at 0x18C.
    image.Pointer(0x184, 0x220).Pointer(0x18C, 0x200);
    const TRomView rom(image.Image());
    // Offset 0x100, first section 0x58 and 4 entries: only sections 0x58 to 0x5B have a name.
    const TMapNameTable frlg { TMapNameTable::TKind::NamePointers, 0x100, 0x58, 4 };
    const TMapNameTable rse { TMapNameTable::TKind::RegionEntries, 0x180, 0, 2 };
    ASSERT_TRUE(CheckedMapNameTable(rom, frlg));
    EXPECT_EQ(MapSectionName(rom, frlg, 0x58), QStringLiteral("PALLET TOWN"));
    EXPECT_EQ(MapSectionName(rom, frlg, 0x59), QStringLiteral("VIRIDIAN"));
    EXPECT_EQ(MapSectionName(rom, frlg, 0x5A), QString()) << "a name without its end byte";
    EXPECT_EQ(MapSectionName(rom, frlg, 0x5B), QString()) << "a pointer outside the file";
    EXPECT_EQ(MapSectionName(rom, frlg, 0x57), QString()) << "below the first section";
    EXPECT_EQ(MapSectionName(rom, frlg, 0x5C), QString()) << "past the table";
    EXPECT_EQ(MapSectionName(rom, rse, 0), QStringLiteral("VIRIDIAN"));
    EXPECT_EQ(MapSectionName(rom, rse, 1), QStringLiteral("PALLET TOWN"));
    // A table made of only the unterminated name and the word outside the file fails the check.
    EXPECT_FALSE(CheckedMapNameTable(rom, { TMapNameTable::TKind::NamePointers, 0x108, 0x58, 2 }));
    // At 0x3FE even the first 4-byte pointer runs past the end of the 0x400-byte file.
    EXPECT_FALSE(CheckedMapNameTable(rom, { TMapNameTable::TKind::NamePointers, 0x3FE, 0x58, 2 }));
}

class DamagedMapTable : public ::testing::Test {
protected:
    DamagedMapTable()
    {
        image.GameCode("BPRE");
        BuildConfiguredRom(image);
        BuildMaps(image);
    }
    // The bytes are read again on each call, so damage done to image after construction is what
    // the list sees.
    TMapList List()
    {
        TMapPlaces places;
        places.MapBankTable = 0x1000;
        places.RomType = TRomType::FireRedLeafGreen;
        places.FirstTilesetHeader = 0x2000;
        places.TilesetCount = 4;
        return ReadMapList(TRomView(image.Image()), places);
    }
    RomBuilder image { 0x20000 };
};

TEST_F(DamagedMapTable, AMapThatDoesNotFitEndsItsGroupWithANote)
{
    constexpr qint32 Group1 = 0x1900, Bad = 0x1940;
    // The bank table's second entry now points at group 1 and the zero after it ends the banks.
    image.Pointer(0x1004, Group1).Word(0x1008, 0);
    // Group 1 is 1.0, the damaged 1.1 and 1.2; since the walk ends the group at 1.1, 1.2 never
    // appears.
    image.Pointer(Group1, Map1).Pointer(Group1 + 4, Bad).Pointer(Group1 + 8, Map2).Word(Group1 + 12, 0);
    struct TCase {
        const char* what;
        std::function<void()> damage;
        const char* note;
    };
    const TCase cases[] = {
        { "layout pointer", [&] { image.Word(Bad, 0x12345678); }, "layout pointer" },
        { "huge size", [&] { image.Pointer(Bad, 0x1A00).Word(0x1A00, 0x7FFFFFFF).Word(0x1A04, 2); }, "size" },
        { "negative size", [&] { image.Pointer(Bad, 0x1A00).Word(0x1A00, 3).Word(0x1A04, 0xFFFFFFFF); },
            "size" },
        { "blocks past the end",
            [&] { image.Pointer(Bad, 0x1A00).Word(0x1A00, 200).Word(0x1A04, 200).Pointer(0x1A0C, 0x1FF00); },
            "blocks" },
        { "header at the file's end", [&] { image.Pointer(Group1 + 4, 0x1FFF0); }, "header" },
    };
    for (const TCase& c : cases) {
        // Each case starts from the same bytes: the image is restored at the end so one case's
        // damage does not reach the next.
        const QByteArray saved = image.Image();
        image.Pointer(Group1 + 4, Bad);
        c.damage();
        const TMapList list = List();
        EXPECT_EQ(list.Maps.size(), 4) << c.what << ": group 0's three maps and 1.0";
        ASSERT_EQ(list.Notes.size(), 1) << c.what;
        EXPECT_TRUE(list.Notes.first().startsWith(QStringLiteral("Map 1.1 at $")))
            << list.Notes.first().toStdString();
        EXPECT_TRUE(list.Notes.first().contains(QLatin1String(c.note))) << list.Notes.first().toStdString();
        EXPECT_TRUE(list.Notes.first().endsWith(QStringLiteral("group 1 ends there."))) << c.what;
        image.Image() = saved;
    }
}

TEST_F(DamagedMapTable, RepeatedListsAndHostileConnectionsAreCutShort)
{
    // With group 1 pointing at group 0's list, only group 0's three maps are read.
    image.Pointer(0x1004, GroupList); // group 1 is group 0 again
    // The connection count is far more than the file can hold; the map is kept and only its
    // connections are dropped.
    image.Word(Connections0, 0x40000000); // a count of a billion connections
    const TMapList list = List();
    EXPECT_EQ(list.Maps.size(), 3);
    ASSERT_EQ(list.Notes.size(), 2) << list.Notes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(
        list.Notes[0], QStringLiteral("Map group 1 repeats the list of group 0; the groups end there."));
    EXPECT_EQ(list.Notes[1],
        QStringLiteral("Map 0.0: its connections do not fit in the file; it is drawn without them."));
    EXPECT_TRUE(list.Maps.first().Connections.isEmpty());
}

TEST_F(DamagedMapTable, ATableOfPointersEverywhereEndsQuickly)
{
    // Every word of the file points at the bank table: the walk must stay bounded.
    RomBuilder hostile(0x100000);
    // Each word is a pointer to an aligned address inside the 1 MiB file, spread by the
    // multiplication, so any pointer the walk follows stays in the file and leads on to more
    // pointers.
    for (qint32 at = 0; at < hostile.Size(); at += 4)
        hostile.Word(at, 0x08000000u + quint32((at * 2654435761u) % 0x100000 & ~3u));
    TMapPlaces places;
    places.MapBankTable = 0x1000;
    places.RomType = TRomType::FireRedLeafGreen;
    const TMapList list = ReadMapList(TRomView(hostile.Image()), places);
    // However the pointers chain, the list never grows past MapBounds::MaxMaps and the walk leaves
    // at least one note.
    EXPECT_LE(list.Maps.size(), MapBounds::MaxMaps);
    EXPECT_FALSE(list.Notes.isEmpty());
}
} // namespace
