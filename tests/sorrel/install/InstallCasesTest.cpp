// SPDX-License-Identifier: GPL-2.0-or-later
// Insert Routine's edge cases: empty and spread tables, a cancelled choice of
// space, and refusals that must leave the ROM as it was.
#include "InstallFixture.h"
#include "anim/ConvertedAnimations.h"
#include "anim/RoutineConversion.h"
#include "anim/TilesetLoading.h"
#include "rom/Errors.h"

#include <QtEndian>
#include <functional>

namespace {
using namespace InstallLayout;

class InstallCases : public InstallFixture {
protected:
    void SetUp() override
    {
        Build("BPRE", 5);
        Open();
    }
};

TEST_F(InstallCases, NoAnimationsAtAll)
{
    asker.Answers << FreeSpace;
    ASSERT_TRUE(InsertRoutine({}, { 0, 0, 0, 0, 0 }));
    EXPECT_EQ(asker.Asked.value(0).first, 332);
    const QByteArray after = FileBytes();
    EXPECT_EQ(WordAt(after, FreeSpace + 0x138), 0x08000001u + entries.addAnimStack) << "part 2 written";
    EXPECT_EQ(after.mid(FreeSpace + 316, 0x40), QByteArray(0x40, char(Free))) << "no header bytes";
    for (qint32 n = 0; n < 5; ++n)
        EXPECT_EQ(WordAt(after, AnimPtrAt(n)), 0u) << "tileset " << n;
}

TEST_F(InstallCases, EachTilesetPointsAtItsFirstHeader)
{
    const TAnimHeaderArray headers(5, Anim(0xC000, 4, 15, 0, 1, 3, 4));
    asker.Answers << FreeSpace;
    ASSERT_TRUE(InsertRoutine(headers, { 0, 2, 0, 3, 0 }));
    const QByteArray after = FileBytes();
    const quint32 T = 0x08000000u + 0xA140;
    const quint32 expected[] = { 0, T, 0, T + 32, 0 };
    for (qint32 n = 0; n < 5; ++n)
        EXPECT_EQ(WordAt(after, AnimPtrAt(n)), expected[n]) << "tileset " << n;
    // The last tileset (number AnzTilesets) is part of the range.
    EXPECT_EQ(config->AnzTilesets, 4);
}

TEST_F(InstallCases, TheMapHeaderAddressIsCopiedAsStored)
{
    rom.WriteWord(entries.mapHeaderRam, 0x12345678); // not a GBA pointer
    asker.Answers << FreeSpace;
    ASSERT_TRUE(InsertRoutine({}, { 0, 0, 0, 0, 0 }));
    EXPECT_EQ(WordAt(FileBytes(), FreeSpace + 0x124), 0x12345678u);
}

TEST_F(InstallCases, CancelledSpaceWritesNothing)
{
    const QByteArray before = FileBytes();
    EXPECT_FALSE(InsertRoutine({ Anim(0xC000, 4, 15, 0, 1, 3, 4) }, { 0, 1, 0, 0, 0 }));
    EXPECT_EQ(asker.Asked, (QList<QPair<qint32, QString>> { { 16 + 332, "Change Routine" } }));
    EXPECT_EQ(messages.Messages,
        (QList<QPair<MessageKind, QString>> { { MessageKind::Info, "Inserting Routine aborted." } }));
    EXPECT_TRUE(FileBytes() == before);
}

// What would fail half-way is found before the first write: a half-installed
// routine would call a part 2 that is not there. (Places outside what Sorrel
// writes are refused when they are chosen.)
TEST_F(InstallCases, UnusableValuesWriteNothing)
{
    const struct {
        const char* what;
        qint32 D;
        std::function<void(TConfiguration&)> change;
        const char* message;
    } cases[] = {
        { "queue routine unresolved", FreeSpace, [](TConfiguration& c) { c.AddAnimStack = 0; },
            "BrindleError(5): Value $000000 is zero but should be a non zero Offset!" },
        { "modulo routine unresolved", FreeSpace, [](TConfiguration& c) { c.MOD_R0_R1 = 0; },
            "BrindleError(5): Value $000000 is zero but should be a non zero Offset!" },
        { "queue routine resolved to -1: its THUMB entry would be 0", FreeSpace,
            [](TConfiguration& c) { c.AddAnimStack = -1; },
            "BrindleError(5): Value $000000 is zero but should be a non zero Offset!" },
        { "modulo routine at $7FFFFFFF: its THUMB entry is no offset", FreeSpace,
            [](TConfiguration& c) { c.MOD_R0_R1 = 0x7FFFFFFF; },
            "The routine MOD_R0_R1 ($7FFFFFFF) lies outside the ROM file." },
        { "queue routine past the end of the file", FreeSpace,
            [](TConfiguration& c) { c.AddAnimStack = RomSize; },
            "The routine AddAnimStack ($010000) lies outside the ROM file." },
        { "map header address unresolved", FreeSpace, [](TConfiguration& c) { c.MapHeaderRAM = 0; },
            "BrindleError(1): Try to read at pos 0!" },
        { "start-up call unresolved", FreeSpace,
            [](TConfiguration& c) { c.AnimationsRoutine_Tileset_Part2 = 0; },
            "BrindleError(3): Cannot change bytes at pos 0!" },
        { "tileset table past the end of the file", FreeSpace,
            [](TConfiguration& c) { c.FirstTilesetHeader = RomSize - 24; },
            "BrindleError(4): Cannot change bytes behind end of file!" },
    };
    const QByteArray before = FileBytes();
    const auto restore = [&] {
        config->AddAnimStack = entries.addAnimStack;
        config->MOD_R0_R1 = entries.modR0R1;
        config->MapHeaderRAM = entries.mapHeaderRam;
        config->AnimationsRoutine_Tileset_Part2 = entries.tilesetPart2;
        config->FirstTilesetHeader = chain.tilesetTable;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.change)
            c.change(*config);
        asker.Answers << c.D;
        try {
            InsertRoutine(
                { Anim(0xC000, 4, 15, 0, 1, 3, 4), Anim(0xC000, 4, 15, 1, 2, 3, 4) }, { 0, 2, 0, 0, 0 });
            ADD_FAILURE() << "no error";
        } catch (const EVarkoError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_TRUE(FileBytes() == before);
        restore();
    }
}

// Headers the layouts use outside a Ruby table of 58 are tilesets 58 on; the
// fourth is number 61, which is the Battle Dome's only in Emerald's table:
// it is converted from its own field, not given the Dome's palette header.
using InstallAddedTilesets = InstallFixture;

TEST_F(InstallAddedTilesets, AnAddedTileset61IsConvertedAsItIs)
{
    Build("AXVE", 58);
    constexpr qint32 Added = 0x9800, MapHeaders = 0x1400, Layouts = 0x1600;
    for (int k = 0; k < 4; ++k) {
        const qint32 header = Added + 24 * k, map = MapHeaders + 0x20 * k, layout = Layouts + 0x20 * k;
        data->TilesetHeader(header,
            { .secondary = 1, .tiles = Graphics, .palettes = Graphics, .blocks = Graphics, .anim = 0 });
        image.Pointer(chain.bank0Maps + 4 * (k + 1), map).Pointer(map, layout);
        image.Pointer(layout + 0x10, chain.tilesetTable).Pointer(layout + 0x14, header);
    }
    Open();
    ASSERT_EQ(config->TilesetCount(), 62);
    EXPECT_EQ(config->TilesetHeaderAt(61), Added + 72);
    QList<qint32> counts;
    TRoutineConversion(rom, *config).ConvertTilesetRoutines(*state, counts);
    ASSERT_EQ(counts.size(), 62);
    EXPECT_EQ(counts.mid(58), (QList<qint32> { 0, 0, 0, 0 }));
    // The read-only listing before Insert Routine finds the same: nothing, and nothing left out.
    auto listed = std::make_unique<TTilesetAnimData>();
    LoadTileset(*config, 61, listed->Tileset, listed->Palette);
    EXPECT_EQ(LoadConvertedAnimations(rom, *config, *listed), 0);
    EXPECT_EQ(listed->Count, 0);
}
} // namespace
