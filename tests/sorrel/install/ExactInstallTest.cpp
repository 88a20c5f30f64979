// SPDX-License-Identifier: GPL-2.0-or-later
// Installing the extended routine (exact game timing), recognising it, its
// counter lengths, and switching a ROM from the table routine to it.
#include "InstallFixture.h"
#include "anim/ExactRoutine.h"
#include "anim/InstalledRoutine.h"
#include "anim/RoutineBytes.h"
#include "anim/TilesetHeader.h"
#include "rom/Errors.h"

#include <QtEndian>

namespace {
using namespace InstallLayout;

// Bytes are read little-endian, as the GBA stores halfwords.
quint16 HalfwordAt(const QByteArray& bytes, qint32 at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

class ExactInstall : public InstallFixture {
protected:
    void SetUp() override
    {
        Build("AXVE", 4);
        frames = data->FramePointerTable({ FrameData + 0x100, FrameData + 0x120 });
        Open();
        // Two one-header tables. The second has mask 12 and flag 0x20, the modulo phase bit that
        // the install must store in the header's byte 14.
        headers = Table({ Anim(frames, 4, 15, 0, 508, 1, 1) })
            + Table({ Anim(frames, 0, 12, 1, 600, 1, 1, 0x20) });
    }

    qint32 frames = 0;
    TAnimHeaderArray headers;
};

TEST_F(ExactInstall, WritesTheExtendedRoutineWithItsWordsAndTheTables)
{
    const QByteArray before = FileBytes();
    // 0x08000000 + FreeSpace is the pointer form stored in the ROM; an answer 2 bytes past
    // FreeSpace puts part 2 at FreeSpace + 4, as D below expects.
    asker.Answers << FreeSpace + 2; // part 2 moves up to the next word
    ASSERT_TRUE(TRoutineInstallation(rom, *config, asker)
                    .InsertRoutine(headers, 2, { 0, 1, 0, 1 }, TGameTiming::Exact, { 640, 960 }));
    const QByteArray after = FileBytes();
    const qint32 E = entries.animateTiles, D = FreeSpace + 4, T = ExactRoutine::HeaderBlockOffset(D);
    ASSERT_EQ(asker.Asked.size(), 1);
    EXPECT_EQ(asker.Asked[0].first, ExactRoutine::NeededSpace(2));

    EXPECT_EQ(RecognizeRoutine(rom, E), TInstalledRoutine::Exact);
    EXPECT_EQ(after.mid(E + 16, 6), QByteArray::fromHex(ExactRoutine::InstalledRoutineSignature));
    EXPECT_EQ(after.mid(E + 0x48, 0x10), QByteArray(0x10, '\0'));
    EXPECT_EQ(after.mid(E + 0x58, 0x10), before.mid(E + 0x58, 0x10)) << "the game's literal words stay";
    // Part 1 reaches part 2 through this word; bit 0 is set because the entry is Thumb code.
    EXPECT_EQ(WordAt(after, E + 0x44), 0x08000001u + quint32(D));

    const qint32 end = D + ExactRoutine::Part2Size;
    // Part 2 ends in its literal words: the map header address, the two game routines as Thumb
    // pointers, and then the two counter lengths as halfwords.
    EXPECT_EQ(WordAt(after, end - 20), MapHeaderRam);
    EXPECT_EQ(WordAt(after, end - 16), 0x08000001u + quint32(entries.modR0R1));
    EXPECT_EQ(WordAt(after, end - 12), 0x08000001u + quint32(entries.addAnimStack));
    EXPECT_EQ(WordAt(after, end - 8), 20u);
    EXPECT_EQ(HalfwordAt(after, end - 4), 640);
    EXPECT_EQ(HalfwordAt(after, end - 2), 960);

    EXPECT_EQ(T % 16, 0);
    EXPECT_GE(T, end);
    EXPECT_EQ(after.mid(T + 14, 1), QByteArray(1, '\0'));
    EXPECT_EQ(after.mid(T + 16 + 14, 1), QByteArray(1, char(0x20))) << "the modulo phase bit is stored";
    // Header table pointers carry no Thumb bit, since they point at data.
    EXPECT_EQ(WordAt(after, AnimPtrAt(1)), 0x08000000u + quint32(T));
    EXPECT_EQ(WordAt(after, AnimPtrAt(3)), 0x08000000u + quint32(T + 16));
    EXPECT_EQ(WordAt(after, AnimPtrAt(0)), 0u);
    EXPECT_EQ(WordAt(after, entries.tilesetPart1), 0u);
    EXPECT_EQ(WordAt(after, entries.tilesetPart2), 0u);
    // The tables are measured from the answer given, FreeSpace + 2, not from the aligned D.
    EXPECT_LE(T + 32, FreeSpace + 2 + ExactRoutine::NeededSpace(2)) << "within the space asked for";

    const auto found = FindExactRoutine(rom, *config);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Part2, D);
    EXPECT_EQ(found->Lengths, (TCounterLengths { 640, 960 }));
    // Rewriting the lengths changes only the halfwords that FindExactRoutine reads back.
    ASSERT_TRUE(WriteCounterLengths(rom, *config, { 768, 1920 }));
    EXPECT_EQ(FindExactRoutine(rom, *config)->Lengths, (TCounterLengths { 768, 1920 }));
}

TEST_F(ExactInstall, TheGamesOwnRoutineAndTheTableRoutineAreToldApart)
{
    EXPECT_EQ(RecognizeRoutine(rom, entries.animateTiles), TInstalledRoutine::GameOwn);
    EXPECT_FALSE(FindExactRoutine(rom, *config));
    // Without the extended routine there is nothing to write the lengths into, so the write is
    // refused.
    EXPECT_FALSE(WriteCounterLengths(rom, *config, {}));
    asker.Answers << FreeSpace;
    ASSERT_TRUE(InsertRoutine(headers, { 0, 1, 0, 1 }));
    EXPECT_EQ(RecognizeRoutine(rom, entries.animateTiles), TInstalledRoutine::Table);
    EXPECT_FALSE(FindExactRoutine(rom, *config));
}

TEST_F(ExactInstall, APart2PointerOutsideTheFileIsNotFollowed)
{
    asker.Answers << FreeSpace;
    ASSERT_TRUE(TRoutineInstallation(rom, *config, asker)
                    .InsertRoutine(headers, 2, { 0, 1, 0, 1 }, TGameTiming::Exact));
    // The first pointer leaves 8 bytes for part 2 before the end of the file, the second lies past
    // the file, the third is outside ROM space, and the last points at part 2's real place but
    // without the Thumb bit.
    for (quint32 entry : { 0x08000000u + quint32(RomSize) - 8 + 1, 0x09FFFFFFu, 0x00000001u,
             0x08000000u + quint32(FreeSpace) }) {
        rom.WriteWord(entries.animateTiles + ExactRoutine::Part2EntryWord, entry);
        EXPECT_FALSE(FindExactRoutine(rom, *config)) << std::hex << entry;
        EXPECT_FALSE(WriteCounterLengths(rom, *config, {})) << std::hex << entry;
    }
}

TEST_F(ExactInstall, ATableRoutineIsSwitchedAndItsTablesStay)
{
    // The second answer is for the switch; no new header tables are needed, so only part 2's size
    // is asked for.
    asker.Answers << FreeSpace << FreeSpace + 0x800;
    ASSERT_TRUE(InsertRoutine(headers, { 0, 1, 0, 1 }));
    const QByteArray table = FileBytes();
    ASSERT_TRUE(TRoutineInstallation(rom, *config, asker).SwitchToExact());
    const QByteArray after = FileBytes();
    EXPECT_EQ(asker.Asked.last().first, ExactRoutine::NeededSpace(0));
    EXPECT_EQ(RecognizeRoutine(rom, entries.animateTiles), TInstalledRoutine::Exact);
    const auto found = FindExactRoutine(rom, *config);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Part2, FreeSpace + 0x800);
    // A switched table routine gets 256 for both sides.
    EXPECT_EQ(found->Lengths, (TCounterLengths { 256, 256 }));
    // Only part 1 and the new part 2 changed.
    const qint32 E = entries.animateTiles;
    QByteArray expected = table;
    expected.replace(E, ExactRoutine::Part1Size, after.mid(E, ExactRoutine::Part1Size));
    expected.replace(found->Part2, ExactRoutine::Part2Size, after.mid(found->Part2, ExactRoutine::Part2Size));
    EXPECT_EQ(after, expected);
}

TEST_F(ExactInstall, SwitchingNeedsTheTableRoutineAndCanBeCancelled)
{
    const QByteArray own = FileBytes();
    // Switching from the game's own routine is refused with an error, and the file is left as it
    // was.
    EXPECT_FALSE(TRoutineInstallation(rom, *config, asker).SwitchToExact());
    EXPECT_EQ(messages.Errors(), QStringList { TRoutineInstallation::NotTableRoutineMessage });
    EXPECT_EQ(FileBytes(), own);

    asker.Answers << FreeSpace;
    ASSERT_TRUE(InsertRoutine(headers, { 0, 1, 0, 1 }));
    const QByteArray table = FileBytes();
    // No answer is queued, so the asker's empty reply is taken as a cancel.
    EXPECT_FALSE(TRoutineInstallation(rom, *config, asker).SwitchToExact()); // no answer: cancelled
    EXPECT_EQ(messages.Infos(), QStringList { TRoutineInstallation::AbortedMessage });
    EXPECT_EQ(FileBytes(), table);

    asker.Answers << entries.animateTiles; // over part 1: refused and asked again
    asker.Answers << FreeSpace + 0x800;
    ASSERT_TRUE(TRoutineInstallation(rom, *config, asker).SwitchToExact());
    EXPECT_EQ(FindExactRoutine(rom, *config)->Part2, FreeSpace + 0x800);
}
// A tileset header with something in its bytes 2-3 would give the routine
// a counter length nobody chose: the switch is refused before any write.
TEST_F(ExactInstall, SwitchingIsRefusedWhereATilesetHeaderUsesItsBytes2And3)
{
    asker.Answers << FreeSpace << FreeSpace + 0x800;
    ASSERT_TRUE(InsertRoutine(headers, { 0, 1, 0, 1 }));
    // Tileset 3 is one of the animated ones, so its header is read during the switch.
    rom.WriteHalfword(TilesetHeaderOffset(chain.tilesetTable, romType, 3) + 2, 0x1234); // an animated one
    const QByteArray table = FileBytes();
    EXPECT_THROW(TRoutineInstallation(rom, *config, asker).SwitchToExact(), EDataError);
    EXPECT_EQ(FileBytes(), table);
}

// A ROM installed with the routine's first version (one counter length per
// side; a branch where this version has a MOV) is recognised and keeps its
// lengths; converting it writes this version with those lengths as the sides'.
TEST_F(ExactInstall, TheFirstVersionIsRecognisedAndConverted)
{
    asker.Answers << FreeSpace << FreeSpace + 0x800;
    ASSERT_TRUE(InsertRoutine(headers, { 0, 1, 0, 1 }));
    ASSERT_TRUE(TRoutineInstallation(rom, *config, asker).SwitchToExact());
    const qint32 E = entries.animateTiles, firstPart2 = FreeSpace + 0x800;
    // This turns the signature into the first version's.
    rom.WriteHalfword(E + ExactRoutine::SignatureOffset + 4, 0xE7FF);
    // The first version's part 2 is shorter, so its lengths sit at the end of
    // FirstVersionPart2Size.
    rom.WriteHalfword(firstPart2 + ExactRoutine::FirstVersionPart2Size - 4, 640);
    rom.WriteHalfword(firstPart2 + ExactRoutine::FirstVersionPart2Size - 2, 120);
    EXPECT_EQ(ReadRoutineSignature(rom, E), QLatin1String(ExactRoutine::FirstVersionSignature));
    EXPECT_EQ(RecognizeRoutine(rom, E), TInstalledRoutine::Exact);
    auto found = FindExactRoutine(rom, *config);
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->FirstVersion);
    EXPECT_EQ(found->Lengths, (TCounterLengths { 640, 120 }));
    EXPECT_FALSE(WriteTilesetCounterLength(rom, *config, 1, 64))
        << "the first version has no tileset lengths";

    // Converting writes a new part 2 at this answer and carries the old lengths into it.
    asker.Answers << FreeSpace + 0xC00;
    ASSERT_TRUE(TRoutineInstallation(rom, *config, asker).SwitchToExact());
    EXPECT_EQ(ReadRoutineSignature(rom, E), QLatin1String(ExactRoutine::InstalledRoutineSignature));
    found = FindExactRoutine(rom, *config);
    ASSERT_TRUE(found);
    EXPECT_FALSE(found->FirstVersion);
    EXPECT_EQ(found->Part2, FreeSpace + 0xC00);
    EXPECT_EQ(found->Lengths, (TCounterLengths { 640, 120 }));

    // Now each tileset may have a length of its own; one without has its side's.
    const qint32 header1 = TilesetHeaderOffset(chain.tilesetTable, romType, 1);
    // With no length of its own, tileset 1 gets its side's length, here 640.
    EXPECT_EQ(TilesetCounterLength(*found, ReadTilesetHeader(rom, header1)), 640);
    ASSERT_TRUE(WriteTilesetCounterLength(rom, *config, 1, 768));
    EXPECT_EQ(TilesetCounterLength(*found, ReadTilesetHeader(rom, header1)), 768);
    // The written length is stored as a halfword in the tileset header.
    EXPECT_EQ(HalfwordAt(FileBytes(), header1 + ExactRoutine::TilesetLengthField), 768);
}
} // namespace
