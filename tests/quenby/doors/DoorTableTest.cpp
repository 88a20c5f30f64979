// SPDX-License-Identifier: GPL-2.0-or-later
#include "doors/DoorTable.h"
#include "QuenbyTestSupport.h"
#include "doors/DoorTableRelocation.h"
#include "doors/DoorText.h"
#include "doors/RomFile.h"
#include "gfx/DoorArrangement.h"
#include "support/FileErrors.h"

#include <gtest/gtest.h>

namespace {
// One game code with the answer FindGame must give. firstSite and lastFrame are checked only when
// the code is supported.
struct RecognitionCase {
    const char* code;
    bool supported;
    qint32 firstSite;
    int lastFrame; // the navigator's last tile for a door whose size byte is 0
};

// Names the case in a failure instead of its bytes.
void PrintTo(const RecognitionCase& c, std::ostream* os)
{
    *os << c.code;
}

class GameRecognition : public testing::TestWithParam<RecognitionCase> { };

TEST_P(GameRecognition, AcceptsOnlyTheExactCodesWithTheirSitesAndLastFrame)
{
    const RecognitionCase c = GetParam();
    const GameInfo* game = FindGame(QString::fromLatin1(c.code));
    // The code is supported exactly when FindGame returns a game.
    ASSERT_EQ(game != nullptr, c.supported);
    if (!c.supported)
        return;
    EXPECT_EQ(game->FirstPointerSite(), c.firstSite);
    // Fire Red's last tile of 11 means 12 frames, and the other games' 23 means 24.
    EXPECT_EQ(DoorArrangementFor(*game, 0x0000).LastTile(), c.lastFrame);
}

// Only exact four-letter English codes are found. Another region letter, lower case, three letters
// or five letters all give no game.
INSTANTIATE_TEST_SUITE_P(Codes, GameRecognition,
    testing::Values(RecognitionCase { "AXVE", true, 0x586B0, 23 },
        RecognitionCase { "BPRE", true, 0x5B298, 11 }, RecognitionCase { "BPEE", true, 0x8A850, 23 },
        RecognitionCase { "AXPE", true, 0x586B4, 23 }, RecognitionCase { "BPGE", true, 0x5B298, 11 },
        RecognitionCase { "BPRD", false, 0, 0 }, RecognitionCase { "AXVJ", false, 0, 0 },
        RecognitionCase { "bpre", false, 0, 0 }, RecognitionCase { "BPR", false, 0, 0 },
        RecognitionCase { "BPREX", false, 0, 0 }));

TEST(GameInfoTable, NamesAndSiteCountsPerGame)
{
    EXPECT_EQ(FindGame("AXVE")->Name, QStringLiteral("Pokémon Ruby"));
    EXPECT_EQ(FindGame("BPRE")->Name, QStringLiteral("Pokémon Fire Red"));
    EXPECT_EQ(FindGame("BPEE")->Name, QStringLiteral("Pokémon Emerald"));
    EXPECT_EQ(FindGame("AXPE")->Name, QStringLiteral("Pokémon Sapphire"));
    EXPECT_EQ(FindGame("BPGE")->Name, QStringLiteral("Pokémon Leaf Green"));
    EXPECT_EQ(FindGame("AXVE")->PointerSites.size(), 6);
    EXPECT_EQ(FindGame("BPRE")->PointerSites.size(), 5);
    EXPECT_EQ(FindGame("BPEE")->PointerSites.size(), 6);
    // Emerald's sixth and last site.
    EXPECT_EQ(FindGame("BPEE")->PointerSites.back(), 0x8A950);
}

TEST(DoorTableFile, FireRedReadsItsTableFromTheFirstSite)
{
    QTemporaryDir dir;
    // The third argument is the file size, so the file ends 0x200 bytes after the table at
    // 0x35B5D8.
    DoorRomBuilder builder("BPRE", 0x35B5D8, 0x35B5D8 + 0x200);
    builder.Doors(32).EndAfter(32);
    // Pointing the second site elsewhere shows that the table offset comes from the first site
    // alone.
    builder.Pointer(0x5B2CC, 0x1234); // only the first site is read
    RomFile rom(WriteRom(builder, dir));

    const GameInfo* game = FindGame(ReadGameCode(rom));
    ASSERT_NE(game, nullptr);
    const qint64 table = ReadDoorTableOffset(rom, *game);
    EXPECT_EQ(table, 0x35B5D8);
    EXPECT_EQ(CountDoors(rom, table), 32);
    const DoorRecord first = ReadDoor(rom, table, 0);
    EXPECT_EQ(first, DoorRomBuilder::MakeDoor(0x200, 0, 0x1000, 0x800));
    // Fire Red's 12 frames of 32 bytes make 384 bytes of animation.
    EXPECT_EQ(ReadDoorAnimation(rom, first.GraphicsPointer, 384).size(), 384);
}

TEST(DoorTableFile, CountStopsAtTheFirstEntryWhoseByte11IsNot08)
{
    QTemporaryDir dir;
    DoorRomBuilder builder("AXVE");
    builder.Doors(8);
    // Byte 11 is the high byte of the entry's last pointer, so this edit makes the fifth entry
    // (index 4) fail the test and the count stops at 4.
    builder.Byte(builder.Table() + 4 * 12 + 11, 0x09); // door 5 points past the first 16 MiB
    RomFile rom(WriteRom(builder, dir));
    EXPECT_EQ(CountDoors(rom, builder.Table()), 4);
}

TEST(DoorTableFile, EmptyTableAndTablesRunningToTheEnd)
{
    QTemporaryDir dir;
    DoorRomBuilder empty("BPEE");
    // An end entry straight after zero doors gives an empty table.
    empty.EndAfter(0);
    RomFile emptyRom(WriteRom(empty, dir, "empty.gba"));
    EXPECT_EQ(CountDoors(emptyRom, empty.Table()), 0);

    // The last entry ends exactly at the end of the file; nothing past it is read as 0x08.
    DoorRomBuilder full("BPEE", 0x90000, 0x90000 + 3 * 12);
    full.Doors(3);
    RomFile fullRom(WriteRom(full, dir, "full.gba"));
    EXPECT_EQ(CountDoors(fullRom, full.Table()), 3);
    // A negative table offset counts no doors rather than reading before the file.
    EXPECT_EQ(CountDoors(fullRom, -24), 0);
}

TEST(DoorTableFile, AppendedBlankEntriesAreCounted)
{
    QTemporaryDir dir;
    DoorRomBuilder builder("BPRE");
    builder.Doors(10).EndAfter(10);
    RomFile rom(WriteRom(builder, dir));
    // A blank record has zero tile and type words, and each of its pointers has 0x08 as its high
    // byte. Its byte 11 is therefore 0x08, so both appended blanks are counted and the total is
    // 12.
    WriteDoor(rom, builder.Table(), 10, DoorRecord::Blank());
    WriteDoor(rom, builder.Table(), 11, DoorRecord::Blank());
    EXPECT_EQ(
        rom.Read(DoorEntryOffset(builder.Table(), 10), 12), QByteArray::fromHex("000000000000000800000008"));
    EXPECT_EQ(CountDoors(rom, builder.Table()), 12);
}

TEST(DoorRecordLayout, FieldsAreLittleEndianInTheirPlaces)
{
    // The 12-byte layout is tile (2 bytes), type (2 bytes), graphics pointer (4 bytes) and palette
    // pointer (4 bytes), all little-endian. For example, 0x0102 is stored as 02 01.
    const DoorRecord door { 0xFFFF, 0x0102, 0x08ABCDEF, 0x09000010 };
    const QByteArray bytes = QByteArray::fromHex("ffff0201efcdab0810000009");
    EXPECT_EQ(door.ToBytes(), bytes);
    EXPECT_EQ(DoorRecord::FromBytes(bytes), door);
    EXPECT_FALSE(DoorRecord::Blank().HasGraphics());
    EXPECT_FALSE(DoorRecord::Blank().HasPaletteData());
}

TEST(DoorTableFile, EntryPaletteNumbersAndFramesRoundTripThroughTheFile)
{
    QTemporaryDir dir;
    DoorRomBuilder builder("AXVE");
    builder.Doors(3);
    // Each door's graphics block is 0x300 bytes from 0x1000, so the door at index 1 starts at
    // 0x1300 and its frame 23 is at 0x1300 + 23 × 32.
    builder.Bytes(0x1000 + 0x300 * 1 + 32 * 23, QByteArray(32, 0x5A)); // door 2, frame 23
    const QString path = WriteRom(builder, dir);
    {
        RomFile rom(path);
        DoorRecord door = ReadDoor(rom, builder.Table(), 1);
        EXPECT_EQ(ReadFrame(rom, door.GraphicsPointer, 23), QByteArray(32, 0x5A));
        // Converts 0xFFFF to text and parses it back, so the written tile is the parsed value.
        door.TileNumber = *ParseHex16(HexText(0xFFFF));
        WriteDoor(rom, builder.Table(), 1, door);
        WritePaletteIndex(rom, door.PaletteDataPointer, QByteArray::fromHex("0001020304050607"));
        WriteFrame(rom, door.GraphicsPointer, 0, QByteArray(32, 0x21));
    }
    const QByteArray image = ReadWholeFile(path);
    EXPECT_EQ(image.mid(builder.Table() + 12, 2), QByteArray::fromHex("ffff"));
    // The door at index 1 has its 8 palette numbers at 0x800 + 1 × 8.
    EXPECT_EQ(image.mid(0x808, 8), QByteArray::fromHex("0001020304050607"));
    EXPECT_EQ(image.mid(0x1300, 32), QByteArray(32, 0x21));
    // Writes inside the file never change its length.
    EXPECT_EQ(image.size(), builder.Size());
}

TEST(DoorTableFile, RelocationWritesEverySiteOfTheGame)
{
    QTemporaryDir dir;
    DoorRomBuilder builder("BPEE");
    RomFile rom(WriteRom(builder, dir));
    WriteDoorTablePointer(rom, *FindGame("BPEE"), 0x9A000);
    for (qint32 site : FindGame("BPEE")->PointerSites)
        EXPECT_EQ(rom.ReadWord(site), 0x0809A000u) << site;
    EXPECT_EQ(ReadDoorTableOffset(rom, *FindGame("BPEE")), 0x9A000);
}

TEST(DoorTableFile, RelocationInAFileTooShortForTheSitesWritesNothing)
{
    QTemporaryDir dir;
    // 0x8A900 bytes stop before the sixth site at 0x8A950. The write is refused before any site is
    // touched, so the image stays byte-identical.
    RomBuilder shortRom(0x8A900); // holds Emerald's first five sites, not the sixth
    shortRom.GameCode("BPEE");
    const QString path = WriteRom(shortRom, dir);
    RomFile rom(path);
    EXPECT_THROW(WriteDoorTablePointer(rom, *FindGame("BPEE"), 0x100), EOutsideRomFile);
    EXPECT_EQ(ReadWholeFile(path), shortRom.Image());
}

// Pointers that lead outside the file: reads give zeros for what is missing,
// writes are refused whole, and the file keeps its length and bytes.
TEST(DoorTableFile, PointersOutsideTheFileNeitherReadNorWriteOutsideIt)
{
    QTemporaryDir dir;
    DoorRomBuilder builder("BPRE", 0x90000, 0x90100);
    builder.Fill(0x900F0, 0x10, 0x77);
    const QString path = WriteRom(builder, dir);
    RomFile rom(path);

    // 0x40 bytes past the end of the file.
    const quint32 pastEnd = OffsetToPointer(0x90100 + 0x40);
    const quint32 nearEnd = OffsetToPointer(0x900F0);
    const quint32 belowRom = 0x07FFFF00;
    EXPECT_EQ(ReadDoorAnimation(rom, pastEnd, 768), QByteArray(768, '\0'));
    QByteArray expectedTail(768, '\0');
    expectedTail.replace(0, 16, QByteArray(16, 0x77));
    // Only the last 16 bytes of the file lie in range; these read as 0x77 and the remaining bytes
    // read as zero.
    EXPECT_EQ(ReadDoorAnimation(rom, nearEnd, 768), expectedTail);
    EXPECT_EQ(ReadPaletteIndex(rom, belowRom), QByteArray(8, '\0'));
    // A pointer of 0 reads frame 3 as zeros.
    EXPECT_EQ(ReadFrame(rom, 0, 3), QByteArray(32, '\0'));

    EXPECT_THROW(WriteDoorAnimation(rom, nearEnd, 768, QByteArray(768, 1)), EOutsideRomFile);
    EXPECT_THROW(WriteDoorAnimation(rom, pastEnd, 768, QByteArray(768, 1)), EOutsideRomFile);
    // More than the door's own block is never written, even where the file has room.
    EXPECT_THROW(WriteDoorAnimation(rom, OffsetToPointer(0x90000), 384, QByteArray(768, 1)), EOutsideRomFile);
    EXPECT_THROW(WriteFrame(rom, belowRom, 0, QByteArray(32, 1)), EOutsideRomFile);
    // 0x900FC + 8 passes the end at 0x90100 by 4 bytes.
    EXPECT_THROW(WritePaletteIndex(rom, OffsetToPointer(0x900FC), QByteArray(8, 1)), EOutsideRomFile);
    // An entry at 0x900F8 needs 12 bytes but only 8 remain in the file.
    EXPECT_THROW(WriteDoor(rom, 0x900F8, 0, DoorRecord::Blank()), EOutsideRomFile);
    EXPECT_THROW(WriteDoor(rom, 0x90000, -1, DoorRecord::Blank()), EOutsideRomFile);
    EXPECT_THROW(rom.Fill(-4, 8, char(0xFF)), EOutsideRomFile);
    EXPECT_EQ(ReadWholeFile(path), builder.Image());
}

TEST(RomFileAccess, MissingFileIsAnErrorAndIsNotCreated)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("missing.gba");
    // Opening does not create the file, so a missing path throws and leaves nothing behind.
    EXPECT_THROW(RomFile { path }, EQuenbyFileError);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(DoorText, OffsetDigitsFollowTheFileLength)
{
    // Each expectation matches the hex digits of the largest offset, size − 1. For example,
    // 0xFFFFFF has 6 digits and 0x1000000 has 7.
    EXPECT_EQ(OffsetDigits(0x1000000), 6);
    EXPECT_EQ(OffsetDigits(0x1000001), 7);
    EXPECT_EQ(OffsetDigits(0x800000), 6);
    EXPECT_EQ(OffsetDigits(0x2000000), 7);
}

TEST(DoorText, SixteenMiBFileAllowsSixDigitsOneMoreByteSeven)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.gba");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(0x1000000));
    file.close();
    EXPECT_EQ(OffsetDigits(RomFile(path).Size()), 6);
    ASSERT_TRUE(QFile::resize(path, 0x1000001));
    EXPECT_EQ(OffsetDigits(RomFile(path).Size()), 7);
}

TEST(DoorText, HexadecimalFormsAndParsing)
{
    EXPECT_EQ(HexText(0xFFFF), "FFFF");
    EXPECT_EQ(HexText(0), "0");
    EXPECT_EQ(HexText(0x1A), "1A");
    EXPECT_EQ(PointerText(0x0835B5D8), "35B5D8");
    EXPECT_EQ(PointerText(EmptyPointer), "0");
    EXPECT_EQ(PointerText(0x09000010), "1000010");

    const std::pair<const char*, quint16> parsed[]
        = { { "8000", 0x8000 }, { "FFFF", 0xFFFF }, { "ffff", 0xFFFF }, { "0", 0 }, { "001A", 0x1A } };
    for (const auto& [text, value] : parsed) {
        EXPECT_EQ(ParseHex16(text), value) << text;
        EXPECT_EQ(ParseHex16(HexText(value)), value) << text;
    }
    // A fifth digit is accepted and only the low 16 bits are kept.
    EXPECT_EQ(ParseHex16("12345"), quint16(0x2345)); // the low 16 bits
    EXPECT_EQ(ParsePointerText("35B5D8"), 0x0835B5D8u);
    EXPECT_EQ(ParsePointerText("0"), EmptyPointer);
    EXPECT_EQ(*ParsePointerText(PointerText(0x00000010)), 0x00000010u); // below the ROM: round trip, no loss

    // Refused inputs are: empty, a leading space, a non-hex letter, a 0x prefix, a sign, nine
    // digits, and full-width digits.
    for (const char* bad : { "", " 12", "12G", "0x12", "-1", "123456789", "１２" }) {
        EXPECT_FALSE(ParseHex16(QString::fromUtf8(bad))) << bad;
        EXPECT_FALSE(ParsePointerText(QString::fromUtf8(bad))) << bad;
    }
}

TEST(DoorText, ListNamesShowTheLastTwoDigits)
{
    EXPECT_EQ(DoorListName(1), "Door #01");
    EXPECT_EQ(DoorListName(9), "Door #09");
    EXPECT_EQ(DoorListName(10), "Door #10");
    EXPECT_EQ(DoorListName(99), "Door #99");
    // Only the last two digits are shown, so 100 wraps to 00.
    EXPECT_EQ(DoorListName(100), "Door #00");
    EXPECT_EQ(DoorListName(123), "Door #23");
}
}

TEST(DoorTableMoveCheck, RefusesTheHeaderAndEveryPointerSiteOfTheGame)
{
    struct Case {
        const char* game;
        qint64 offset;
        bool allowed;
    };
    // The new table holds 12 doors and an end entry, 13 × 12 = 156 bytes. At 0x5B37F − 155 its
    // last byte is 0x5B37F, which collides with a site. At 0x5B380 it clears that site. Ruby has a
    // site at 0x587A8, so a table ending on it is refused and one starting 4 bytes later is
    // allowed.
    const Case cases[] = {
        { "BPEE", 0x0, false },
        { "BPEE", 0xA0, false },
        { "BPEE", 0xFF, false },
        { "BPEE", 0x100, true },
        { "BPRE", 0x5B290, false }, // the first site falls inside door 0
        { "BPRE", 0x5B37F - 155, false }, // the end entry's last byte is the last site's first
        { "BPRE", 0x5B380, true },
        { "AXVE", 0x587A8 + 4, true },
        { "AXVE", 0x587A8 - 155, false },
    };
    for (const Case& c : cases) {
        const GameInfo& game = *FindGame(QString::fromLatin1(c.game));
        // Every byte is 0xFF, so only the header and the pointer sites can refuse a place.
        const RomFile rom = RomFile::FromBytes(QByteArray(0xA0000, char(0xFF)));
        // The move goes from the 10 doors at 0x90000 to 12 doors at the case's offset.
        const DoorTableMove move { 0x90000, 10, c.offset, 12 };
        const QString problem = CheckDoorTablePlacement(rom, game, move);
        EXPECT_EQ(problem.isEmpty(), c.allowed)
            << c.game << " " << std::hex << c.offset << " " << problem.toStdString();
    }
}

TEST(DoorTableMoveCheck, CountsNonFreeBytesOutsideTheOldTable)
{
    QByteArray bytes(0x1000, char(0xFF));
    bytes.replace(0x800, 120, QByteArray(120, 0x08)); // the old table, 10 doors
    bytes[0x878] = 0; // one used byte right after it
    const RomFile rom = RomFile::FromBytes(bytes);
    // 11 doors and an end entry fill 144 bytes, 0x800..0x88F. Only 0x878 lies outside the old 120
    // bytes and is in use.
    EXPECT_EQ(NonFreeBytesForMove(rom, { 0x800, 10, 0x800, 11 }), 1);
    // Moving to 0x80C with 10 doors and an end entry covers 0x80C..0x88F, which again includes
    // 0x878.
    EXPECT_EQ(NonFreeBytesForMove(rom, { 0x800, 10, 0x80C, 10 }), 1);
    // 8 doors and an end entry end at 0x86B, inside the old table, so nothing is counted.
    EXPECT_EQ(NonFreeBytesForMove(rom, { 0x800, 10, 0x800, 8 }), 0);
    EXPECT_EQ(NonFreeBytesForMove(rom, { 0x800, 0, 0x800, 2 }), 36); // two doors and the end entry
    // At 0x900, the 156 bytes end at 0x99B and all of them are 0xFF.
    EXPECT_EQ(NonFreeBytesForMove(rom, { 0x800, 10, 0x900, 12 }), 0);
}
