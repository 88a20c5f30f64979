// SPDX-License-Identifier: GPL-2.0-or-later
// Insert Routine's writes, byte by byte, on small test games.
#include "InstallFixture.h"

#include <QtEndian>

namespace {
using namespace InstallLayout;

// The routine as it is to appear in the ROM, written out independently of the
// program's own copy.
const QByteArray Part1Bytes = QByteArray::fromHex("10 B5 FF F7 8B FF 14 4A 10 88 01 30 10 80 13 49"
                                                  "00 00 01 21 09 02 88 42 01 D3 00 20 10 80 10 4C"
                                                  "20 88 01 30 20 80 0F 49 00 00 01 21 09 02 88 42"
                                                  "01 D3 00 20 20 80 03 4C 00 F0 03 F8 10 BC 01 BC"
                                                  "00 47 20 47 00 00 A0 08 00 00 00 00 00 00 00 00"
                                                  "00 00 00 00 00 00 00 00");
const QByteArray Part2Bytes = QByteArray::fromHex("FF B5 12 88 47 48 00 68 00 69 00 28 1A D0 46 69"
                                                  "00 2E 17 D0 F7 7B 00 24 21 01 71 18 8D 7B 10 23"
                                                  "2B 40 10 2B 0B D0 8D 79 13 1C 2B 40 CD 79 9D 42"
                                                  "08 D8 04 D3 0D 79 10 1C E8 40 00 F0 25 F8 01 34"
                                                  "BC 42 E9 D3 37 48 00 68 40 69 00 28 1A D0 46 69"
                                                  "00 2E 17 D0 F7 7B 00 24 21 01 71 18 8D 7B 10 23"
                                                  "2B 40 10 2B 0B D0 8D 79 13 1C 2B 40 CD 79 9D 42"
                                                  "08 D8 04 D3 0D 79 10 1C E8 40 00 F0 05 F8 01 34"
                                                  "BC 42 E9 D3 FF BC 00 BD FC B5 8F 7B 02 26 3E 40"
                                                  "02 2E 02 D1 C0 1A 00 04 00 0C 08 26 3E 40 08 2E"
                                                  "0A D1 4E 79 B0 42 00 D8 06 E0 10 31 8F 7B 10 26"
                                                  "3E 40 10 2E 00 D0 25 E0 4A 89 01 26 3E 40 01 2E"
                                                  "01 D0 10 40 05 E0 12 B4 11 1C 17 4C 00 F0 28 F8"
                                                  "12 BC 8A 89 0C 68 0D 89 02 26 3E 40 02 2E 0F D1"
                                                  "0B 89 5B 01 4A 89 10 40 80 00 00 19 00 68 8A 89"
                                                  "12 01 0E 49 C9 18 0B DF 0D 49 C9 18 0B DF 01 E0"
                                                  "00 F0 02 F8 FC BD C0 46 37 B5 80 00 00 19 00 68"
                                                  "08 49 6D 01 49 19 52 01 07 4C 00 F0 01 F8 37 BD"
                                                  "20 47 00 00 18 73 03 02 21 D9 2F 08 14 7B 03 02"
                                                  "00 00 00 05 00 00 00 06 9D 09 0A 08");

// Gives v as the four little-endian bytes the ROM stores for a word. For example, Le32(0x08000001
// + 0xA000) is "01 A0 00 08". The tests use it both to patch expected bytes and to rebuild the
// expected file.
QByteArray Le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// Part 2 with the game's addresses patched in.
QByteArray PatchedPart2(const QByteArray& animPtrLoad, quint32 mapHeaderRam, const EntryPositions& e)
{
    // Copies part 2 and overwrites five places in it. The two-byte load goes at both 0x0E and
    // 0x4E. The map header RAM word goes at 0x124. The entry positions of modR0R1 and addAnimStack
    // become pointers at 0x128 and 0x138, in the 0x08000001 form part 1 also uses at 0x44.
    QByteArray p = Part2Bytes;
    p.replace(0x0E, 2, animPtrLoad).replace(0x4E, 2, animPtrLoad);
    p.replace(0x124, 4, Le32(mapHeaderRam));
    p.replace(0x128, 4, Le32(0x08000001u + quint32(e.modR0R1)));
    p.replace(0x138, 4, Le32(0x08000001u + quint32(e.addAnimStack)));
    return p;
}

// The lengths 88 and 316 are the spans the install tests compare at E and at D. The six bytes at
// offset 16 are checked again after install through rom.ReadHexString.
TEST(RoutineBytes, TheSpecifiedRoutineIsWellFormed)
{
    ASSERT_EQ(Part1Bytes.size(), 88);
    ASSERT_EQ(Part2Bytes.size(), 316);
    EXPECT_EQ(Part1Bytes.mid(16, 6).toHex().toUpper(), "000001210902");
}

class RoutineInstall : public InstallFixture { };

TEST_F(RoutineInstall, WritesBothPartsTheHeadersAndEveryAnimPtr)
{
    // Builds a game with six tilesets. The counts list given to InsertRoutine has one entry per
    // tileset.
    Build("BPRE", 6);
    Open();
    // The two tables are joined in order. With counts {0,1,0,3,0,0}, tileset 1 takes the first
    // header and tileset 3 the next three.
    const TAnimHeaderArray headers = Table({ Anim(0xC000, 4, 15, 1, 508, 3, 4) }) // tileset 1
        + Table({ Anim(0xC010, 3, 7, 0, 416, 5, 16, AnimFlag::isModular), // tileset 3
            Anim(0xC020, 3, 7, 2, 8, 3, 1, AnimFlag::isPalette),
            Anim(0xC030, 4, 15, 4, 464, 7, 2, AnimFlag::hasSpezPart, 9) });
    const QByteArray before = FileBytes();
    // The install asks once for free space and gets FreeSpace. The request is 4 * 16 bytes of
    // headers plus 332, which is part 2's 316 bytes and 16 more.
    asker.Answers << FreeSpace;
    ASSERT_TRUE(InsertRoutine(headers, { 0, 1, 0, 3, 0, 0 }));
    const QByteArray after = FileBytes();

    EXPECT_EQ(asker.Asked, (QList<QPair<qint32, QString>> { { 4 * 16 + 332, "Change Routine" } }));
    EXPECT_TRUE(messages.Messages.isEmpty());

    // E is where part 1 goes, D is where part 2 goes, and T is where the header block starts. T is
    // the first 16-byte boundary at or after D + 316: 0xA000 + 316 = 0xA13C, which rounds up to
    // 0xA140.
    const qint32 E = entries.animateTiles, D = FreeSpace, T = 0xA140;
    QByteArray part1 = Part1Bytes;
    // Part 1's word at 0x44 points at part 2, as D plus 0x08000001.
    part1.replace(0x44, 4, Le32(0x08000001u + D));
    EXPECT_EQ(after.mid(E, 88).toHex(), part1.toHex());
    EXPECT_EQ(rom.ReadHexString(E + 16, 6), "000001210902");
    // The game's literal words after part 1 stay.
    EXPECT_EQ(after.mid(E + 88, 16), before.mid(E + 88, 16));

    EXPECT_EQ(
        after.mid(D, 316).toHex(), PatchedPart2(QByteArray::fromHex("0669"), MapHeaderRam, entries).toHex());
    // The bytes between part 2's end and T keep the free-space fill.
    EXPECT_EQ(after.mid(D + 316, T - D - 316), QByteArray(T - D - 316, char(Free))) << "alignment gap";

    // Each 16-byte row is one Anim in its arguments' order. It holds the pointer with 0x08000000
    // added, then byte 4 from the second argument. Byte 5 takes the optional ninth argument (9 in
    // the last row), followed by bytes 15 and 4. Next come halfwords 464 (D0 01), 7 and 2, then
    // the flag byte (1, 2 or 8 for the three flags used) and the tileset number.
    const QByteArray table = QByteArray::fromHex("00 C0 00 08 04 00 0F 01 FC 01 03 00 04 00 00 01"
                                                 "10 C0 00 08 03 00 07 00 A0 01 05 00 10 00 01 03"
                                                 "20 C0 00 08 03 00 07 02 08 00 03 00 01 00 02 03"
                                                 "30 C0 00 08 04 09 0F 04 D0 01 07 00 02 00 08 03");
    EXPECT_EQ(after.mid(T, 64).toHex(), table.toHex());
    EXPECT_EQ(quint8(after[T + 64]), Free) << "nothing after the headers";

    // Install zeroes both tileset-part entry words.
    EXPECT_EQ(WordAt(after, entries.tilesetPart1), 0u);
    EXPECT_EQ(WordAt(after, entries.tilesetPart2), 0u);

    // A tileset with headers gets a pointer to its first one: tileset 1 gets T and tileset 3 gets
    // T + 16, since tileset 1 has one 16-byte header. Tilesets without headers get 0.
    const quint32 expectedAnimPtr[] = { 0, 0x08000000u + T, 0, 0x08000000u + T + 16, 0, 0 };
    for (qint32 n = 0; n < 6; ++n)
        EXPECT_EQ(WordAt(after, AnimPtrAt(n)), expectedAnimPtr[n]) << "tileset " << n;

    // Nothing else changed.
    QByteArray expected = before;
    // Applies every expected write to the original bytes, so the whole-file compare catches any
    // write outside them.
    expected.replace(E, 88, after.mid(E, 88)).replace(D, T + 64 - D, after.mid(D, T + 64 - D));
    expected.replace(entries.tilesetPart1, 4, Le32(0)).replace(entries.tilesetPart2, 4, Le32(0));
    for (qint32 n = 0; n < 6; ++n)
        expected.replace(AnimPtrAt(n), 4, Le32(expectedAnimPtr[n]));
    EXPECT_TRUE(after == expected);
}

// For each game code, part 2's two-byte load differs, and the anim pointer sits at offset 16 or 20
// of a 24-byte tileset header. The other of the two fields, at 36 - field, keeps the attribute
// pointer.
TEST_F(RoutineInstall, GameTypesPlaceAnimPtrAndPatchItsLoad)
{
    const struct {
        const char* code;
        QByteArray load;
        qint32 field;
    } cases[] = { { "BPRE", QByteArray::fromHex("0669"), 16 }, { "AXVE", QByteArray::fromHex("4669"), 20 },
        { "BPEE", QByteArray::fromHex("4669"), 20 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // A fresh builder, so no bytes carry over between cases.
        image = RomBuilder(RomSize);
        Build(c.code, 2);
        Open();
        asker.Answers << FreeSpace;
        ASSERT_TRUE(InsertRoutine({ Anim(0xC000, 4, 15, 0, 1, 3, 4) }, { 0, 1 }));
        const QByteArray after = FileBytes();
        EXPECT_EQ(after.mid(FreeSpace + 0x0E, 2).toHex(), c.load.toHex());
        EXPECT_EQ(after.mid(FreeSpace + 0x4E, 2).toHex(), c.load.toHex());
        // Tileset 1's header lies one 24-byte header into the table.
        const qint32 tileset1 = chain.tilesetTable + 24;
        EXPECT_EQ(WordAt(after, tileset1 + c.field), 0x08000000u + 0xA140);
        // The other field keeps the attribute pointer.
        EXPECT_EQ(WordAt(after, tileset1 + 36 - c.field), 0x08000000u + Graphics + 0x100);
    }
}

// Tileset 57 sits at 57 * 24 = 1368. Tilesets 58 and 59 sit at 58 * 24 + 8 = 1400 and 59 * 24 + 8
// = 1424. Their three headers land at T, T + 16 and T + 32.
TEST_F(RoutineInstall, EmeraldTilesetsAbove57LieEightBytesFurther)
{
    Build("BPEE", 60);
    Open();
    QList<qint32> counts(60, 0);
    counts[57] = counts[58] = counts[59] = 1;
    asker.Answers << FreeSpace;
    ASSERT_TRUE(InsertRoutine(
        { Anim(0xC000, 0, 0, 0, 1, 0, 1), Anim(0xC000, 0, 0, 0, 2, 0, 1), Anim(0xC000, 0, 0, 0, 3, 0, 1) },
        counts));
    const QByteArray after = FileBytes();
    const qint32 table = chain.tilesetTable;
    EXPECT_EQ(WordAt(after, table + 1368 + 20), 0x08000000u + 0xA140);
    EXPECT_EQ(WordAt(after, table + 1400 + 20), 0x08000000u + 0xA150);
    EXPECT_EQ(WordAt(after, table + 1424 + 20), 0x08000000u + 0xA160);
    // Tileset 56 has count 0, so its field stays 0.
    EXPECT_EQ(WordAt(after, table + 56 * 24 + 20), 0u);
}

TEST_F(RoutineInstall, HeaderBlockStartsAtTheNext16ByteBoundary)
{
    const struct {
        qint32 D, T;
    } cases[] = { { 0xA000, 0xA140 }, { 0xA004, 0xA140 }, { 0xA00C, 0xA150 }, { 0xA044, 0xA180 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.D);
        image = RomBuilder(RomSize);
        Build("BPRE", 2);
        Open();
        asker.Answers << c.D;
        const TAnimHeader h = Table({ Anim(0xC000, 4, 15, 0, 1, 3, 4) })[0];
        ASSERT_TRUE(InsertRoutine({ h }, { 0, 1 }));
        const QByteArray after = FileBytes();
        // The header's first word is its graphics pointer. AnimPtrAt(1) and part 1's word at 0x44
        // follow T and D.
        EXPECT_EQ(WordAt(after, c.T), 0x0800C000u);
        EXPECT_EQ(WordAt(after, AnimPtrAt(1)), 0x08000000u + c.T);
        EXPECT_EQ(WordAt(after, entries.animateTiles + 0x44), 0x08000001u + c.D);
    }
}
} // namespace
