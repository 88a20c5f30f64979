// SPDX-License-Identifier: GPL-2.0-or-later
#include "anim/RoutineConversion.h"
#include "AnimFixtures.h"
#include "ConfigFixtures.h"
#include "ThumbFixtures.h"
#include "config/Configuration.h"
#include "rom/Errors.h"
#include "rom/Rom.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Tests for TRoutineConversion, which reads the assembled Thumb start-up, per-frame and queue
// routines of a built ROM and collects animation headers into a TTilesetAnimData. Build writes a
// ROM image with the ThumbFixtures code and a tileset header table, and Open then creates a fresh
// configuration and conversion over it; each change to an image is followed by another Open so the
// conversion reads the new bytes. Tests call ReadQueueRoutine with a mask and slot, ConvertTileset
// for one tileset or ConvertTilesetRoutines for all of them, and compare the headers up to
// state.Last. RoutineWalks writes Thumb halfwords by hand around a copy of q_steps7 to test where
// a walk through code ends. PrintTo lets gtest print TAnimHeader values in failure messages.
void PrintTo(const TAnimHeader& h, std::ostream* os)
{
    *os << std::hex << "{frames 0x" << h.FramesPtr << std::dec << ", speed " << int(h.Speed) << ", special "
        << int(h.SpecialStep) << ", mask " << int(h.SpeedMask) << ", slot " << int(h.Slot) << ", tile "
        << h.StartTile << ", steps " << h.Steps << ", tiles " << h.TileAmount << ", flags " << int(h.Flags)
        << ", amount " << int(h.AnimAmount) << "}";
}

namespace {

using namespace ThumbSymbol;
using ThumbFixtures::CodePointer;
using ThumbFixtures::DataPointer;

// Tileset header table offset; its entries are 24 bytes apart, as Build places them.
constexpr qint32 TableAt = 0x1000;
constexpr qint32 Graphics = 0x3000; // where the tiles, palettes and blocks pointers of every header lead
constexpr qint32 RomSize = 0x10000;

// Short names for the AnimFlag bits, so expected headers fit on one line.
constexpr quint8 Modular = AnimFlag::isModular, Palette = AnimFlag::isPalette,
                 Rotation = AnimFlag::isRotation, HasSpez = AnimFlag::hasSpezPart,
                 IsSpez = AnimFlag::isSpezPart;

// Field order follows TAnimHeader: frames pointer, speed, special step, step mask, slot, start
// tile, steps, tile amount, flags, amount. Amount defaults to 0, as ReadQueueRoutine leaves it;
// per-tileset results go through WithAmount.
TAnimHeader Header(qint32 frames, quint8 speed, quint8 specialStep, quint8 mask, quint8 slot, quint16 tile,
    quint16 steps, quint16 tiles, quint8 flags = 0, quint8 amount = 0)
{
    // DataPointer turns the fixture's frame table offset into the pointer value the routines hold.
    return { DataPointer(frames), speed, specialStep, mask, slot, tile, steps, tiles, flags, amount };
}

// Gives every header an AnimAmount equal to the number of headers, as a converted tileset has it:
// the five general headers each get 5.
TAnimHeaderArray WithAmount(TAnimHeaderArray headers)
{
    // headers is taken by value, so the caller's array stays unchanged.
    for (TAnimHeader& h : headers)
        h.AnimAmount = quint8(headers.size());
    return headers;
}

// The five animations of the general tileset, in the order of its per-frame routine.
TAnimHeaderArray GeneralHeaders()
{
    return WithAmount({
        Header(frames_general_flower, 4, 0, 15, 0, 508, 3, 4),
        Header(frames_general_water, 4, 0, 15, 1, 432, 7, 30),
        Header(frames_general_sand_edge, 4, 0, 15, 2, 465, 7, 5),
        Header(frames_general_waterfall, 4, 0, 15, 3, 496, 3, 6),
        Header(frames_general_land_edge, 4, 0, 15, 4, 464, 5, 1, Modular),
    });
}

// A ROM with the assembled routines and a tileset header table at TableAt
// whose tilesets start the given start-up routines (0: no animation).
class RoutineConversion : public ::testing::Test {
protected:
    // code: "BPRE", "BPEE" or "AXVE".
    void Build(const QByteArray& code, const QList<qint32>& startups)
    {
        RomBuilder image(RomSize);
        image.GameCode(code);
        ThumbFixtures::PlaceCode(image);
        // "BPEE" selects Emerald, other "BP" codes FireRed/LeafGreen, and anything else (such as
        // "AXVE") Ruby/Sapphire.
        const TRomType romType = code == "BPEE" ? TRomType::Emerald
            : code.startsWith("BP")             ? TRomType::FireRedLeafGreen
                                                : TRomType::RubySapphire;
        AnimFixtureBuilder tilesets(image, romType);
        for (qint32 n = 0; n < startups.size(); ++n) {
            // In Emerald, entries from index 58 on lie 8 bytes further: entry 61 is at TableAt +
            // 24 * 61 + 8.
            const qint32 at = TableAt + 24 * n + (romType == TRomType::Emerald && n > 57 ? 8 : 0);
            // A start-up routine is stored with its low bit set, the way Thumb code addresses are;
            // 0 stays 0 for a tileset with no animation.
            tilesets.TilesetHeader(at,
                { .tiles = Graphics,
                    .palettes = Graphics,
                    .blocks = Graphics,
                    .anim = startups[n] ? startups[n] + 1 : 0,
                    .attr = Graphics });
        }
        // Open takes the highest tileset number, so one tileset gives 0.
        Open(image, qint32(startups.size()) - 1);
    }

    void Open(const RomBuilder& image, qint32 anzTilesets)
    {
        dir.OpenRom(rom, image);
        config = std::make_unique<TConfiguration>(rom, dir.Dir());
        // No settings are loaded; the table position and tileset count are set directly on the
        // configuration.
        config->FirstTilesetHeader = TableAt;
        config->AnzTilesets = anzTilesets;
        // Replacing the unique pointers drops the previous conversion and configuration along with
        // their image.
        conversion = std::make_unique<TRoutineConversion>(rom, *config);
    }

    // The headers collected so far.
    TAnimHeaderArray Collected() const { return state.Headers.mid(0, state.Last + 1); }

    // One FireRed tileset; its header is read from the table before ConvertTileset, which works on
    // state.Tileset.Header.
    TAnimHeaderArray ConvertOne(qint32 startup)
    {
        Build("BPRE", { startup });
        state.Tileset.Header = ReadTilesetHeader(rom, TableAt);
        const qint32 c = conversion->ConvertTileset(state);
        // The count returned must equal the headers collected, since state starts empty.
        EXPECT_EQ(c, state.Last + 1);
        return Collected();
    }

    TestProgramDir dir;
    TRom rom;
    std::unique_ptr<TConfiguration> config;
    std::unique_ptr<TRoutineConversion> conversion;
    // Carries the collected headers, the last used index, the capacity and the current tileset
    // between calls; tests reset it for each case.
    TTilesetAnimData state;
};

// ReadQueueRoutine receives the step mask and slot a per-frame routine would compare against, and
// returns how many headers it appended.
TEST_F(RoutineConversion, QueueRoutines)
{
    const struct {
        const char* what;
        qint32 routine;
        quint8 mask, slot;
        TAnimHeaderArray expected;
    } cases[] = {
        { "step mask, frame table, VRAM destination, size", q_steps7, 15, 2,
            { Header(frames_steps7, 4, 0, 15, 2, 508, 7, 4) } },
        { "size built with a shift", q_size_lsl, 0, 8, { Header(frames_size_lsl, 0, 0, 0, 8, 256, 3, 8) } },
        { "step mask built with a shift", q_general_flower, 15, 0,
            { Header(frames_general_flower, 4, 0, 15, 0, 508, 3, 4) } },
        { "five steps by the modulo routine", q_general_land_edge, 15, 4,
            { Header(frames_general_land_edge, 4, 0, 15, 4, 464, 5, 1, Modular) } },
        { "palette buffer destination: no header", q_palette, 7, 0, {} },
        { "special part: four headers, each first part before its special part", q_special, 7, 1,
            { Header(frames_special_low_a, 3, 7, 7, 1, 384, 15, 4, HasSpez),
                Header(frames_special_high_a, 3, 7, 7, 1, 384, 15, 4, IsSpez),
                Header(frames_special_low_b, 3, 7, 7, 1, 388, 15, 4, HasSpez),
                Header(frames_special_high_b, 3, 7, 7, 1, 388, 15, 4, IsSpez) } },
        { "special part ending in its own branch is read once", q_special_branch_back, 7, 1,
            { Header(frames_special_low_a, 3, 7, 7, 1, 384, 15, 4, HasSpez),
                Header(frames_special_high_a, 3, 7, 7, 1, 384, 15, 4, IsSpez) } },
        { "rotation by an ADD after a copy", q_steam, 7, 0,
            { Header(frames_steam, 3, 0, 7, 0, 656, 3, 4),
                Header(frames_steam, 3, 0, 7, 2, 660, 3, 4, Rotation) } },
        { "rotation with a destination table, timer phase 1", q_flowers, 7, 1,
            { Header(frames_flowers, 3, 0, 7, 1, 256, 7, 4),
                Header(frames_flowers, 3, 0, 7, 2, 264, 7, 4, Rotation) } },
        { "destination table entry outside VRAM keeps the destination", q_flowers, 7, 3,
            { Header(frames_flowers, 3, 0, 7, 3, 256, 7, 4),
                Header(frames_flowers, 3, 0, 7, 2, 256, 7, 4, Rotation) } },
        { "destination table past the end: reading ends, the first header stays", q_flowers_bad_table, 7, 1,
            { Header(frames_flowers, 3, 0, 7, 1, 256, 7, 4) } },
        { "shift by a register has no number: reading ends, the first header stays", q_shift_by_register, 3,
            0, { Header(frames_sort_a, 2, 0, 3, 0, 512, 3, 4) } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // No tilesets: the ROM only holds the routines the cases call directly.
        Build("BPRE", {});
        state = TTilesetAnimData();
        // Last of -1 means nothing collected, so Collected starts from an empty list.
        state.Last = -1;
        EXPECT_EQ(conversion->ReadQueueRoutine(ThumbFixtures::CodePointer(c.routine), c.mask, c.slot, state),
            qint32(c.expected.size()));
        EXPECT_EQ(Collected(), c.expected);
    }
}

// Each case starts from a tileset's start-up routine, follows it to the per-frame routine and its
// queue routines, and expects the headers sorted by slot with AnimAmount set. The last five cases
// find no pointer literal because reading stops first: at BX, B, POP {PC}, after 1000 bytes, or
// with no routine at all.
TEST_F(RoutineConversion, PerFrameRoutines)
{
    const struct {
        const char* what;
        qint32 startup;
        TAnimHeaderArray expected;
    } cases[] = {
        { "MOV #15, AND, CMP #2, BNE, BL", init_phase2,
            WithAmount({ Header(frames_steps7, 4, 0, 15, 2, 508, 7, 4) }) },
        { "a compare before any AND gives mask 0; headers sorted by slot", init_cmp_first,
            WithAmount({ Header(frames_general_land_edge, 4, 0, 15, 1, 464, 5, 1, Modular),
                Header(frames_size_lsl, 0, 0, 0, 8, 256, 3, 8) }) },
        { "slots 3, 0, 1 stored as 0, 1, 3", init_sort,
            WithAmount(
                { Header(frames_sort_b, 3, 0, 7, 0, 516, 3, 2), Header(frames_sort_c, 3, 0, 7, 1, 520, 7, 1),
                    Header(frames_sort_a, 3, 0, 7, 3, 512, 3, 4) }) },
        { "five animations", init_general, GeneralHeaders() },
        { "special parts stay behind their first parts when sorted", init_special,
            WithAmount({ Header(frames_steam, 3, 0, 7, 0, 656, 3, 4),
                Header(frames_special_low_a, 3, 7, 7, 1, 384, 15, 4, HasSpez),
                Header(frames_special_high_a, 3, 7, 7, 1, 384, 15, 4, IsSpez),
                Header(frames_special_low_b, 3, 7, 7, 1, 388, 15, 4, HasSpez),
                Header(frames_special_high_b, 3, 7, 7, 1, 388, 15, 4, IsSpez),
                Header(frames_steam, 3, 0, 7, 2, 660, 3, 4, Rotation) }) },
        { "only a palette animation", init_palette_only, {} },
        { "pointer literal after the first 1000 bytes", init_far_literal, {} },
        { "BX before the pointer literal", init_bx_first, {} },
        { "B before the pointer literal", init_b_first, {} },
        { "POP {..., PC} before the pointer literal", init_pop_first, {} },
        { "no start-up routine", 0, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // ConvertOne rebuilds the ROM; only the collection state needs clearing here.
        state = TTilesetAnimData();
        EXPECT_EQ(ConvertOne(c.startup), c.expected);
    }
}

TEST_F(RoutineConversion, AllTilesetsOneAfterAnother)
{
    Build("BPRE", { init_general, 0, init_sort, init_special, init_phase2 });
    // The stray 99 checks that ConvertTilesetRoutines replaces the list with one count per tileset
    // instead of appending.
    QList<qint32> counts { 99 };
    conversion->ConvertTilesetRoutines(state, counts);

    EXPECT_EQ(counts, QList<qint32>({ 5, 0, 3, 6, 1 }));
    // 5 + 0 + 3 + 6 + 1 = 15 headers, so the last index is 14.
    ASSERT_EQ(state.Last, 14);
    // Capacity runs ahead of the 15 collected headers and Headers is sized to it, which is why
    // Collected cuts at Last.
    EXPECT_EQ(state.Capacity, 20);
    EXPECT_EQ(state.Headers.size(), 20);
    const TAnimHeaderArray all = Collected();
    EXPECT_EQ(all.mid(0, 5), GeneralHeaders());
    // Headers 5 to 7 belong to tileset 2 (init_sort) and 8 to 13 to tileset 3 (init_special);
    // AnimAmount counts per tileset, not in total.
    for (const TAnimHeader& h : all.mid(5, 3))
        EXPECT_EQ(h.AnimAmount, 3);
    for (const TAnimHeader& h : all.mid(8, 6))
        EXPECT_EQ(h.AnimAmount, 6);
    EXPECT_EQ(all[14], Header(frames_steps7, 4, 0, 15, 2, 508, 7, 4, 0, 1));
    EXPECT_EQ(state.Tileset.Number, 4) << "the slot keeps the last tileset read";
}

// Tileset 61 of Emerald and Ruby/Sapphire always gets one palette header: its frames pointer is
// what the start-up routine leads to, or 0 when that routine doesn't match. FireRed converts the
// same index like any other tileset, so init_battle_dome gives nothing there.
TEST_F(RoutineConversion, PaletteTilesetOfRubySapphireAndEmerald)
{
    const struct {
        const char* code;
        qint32 startup;
        QList<TAnimHeader> expected;
    } cases[] = {
        { "BPEE", init_battle_dome,
            { TRoutineConversion::PaletteAnimHeader(DataPointer(frames_battle_dome)) } },
        { "AXVE", init_battle_dome,
            { TRoutineConversion::PaletteAnimHeader(DataPointer(frames_battle_dome)) } },
        { "AXVE", init_phase2, { TRoutineConversion::PaletteAnimHeader(0) } },
        { "BPEE", init_dome_cycle, { TRoutineConversion::PaletteAnimHeader(0) } },
        { "BPEE", init_dome_helper, { TRoutineConversion::PaletteAnimHeader(CodePointer(cb_dome_helper)) } },
        { "BPEE", 0, { TRoutineConversion::PaletteAnimHeader(0) } },
        { "BPRE", init_general, GeneralHeaders() },
        { "BPRE", init_battle_dome, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.startup));
        // 62 tilesets make index 61 exist; in Emerald this entry also goes through the 8-byte
        // shift in Build.
        QList<qint32> startups(62, 0);
        startups[61] = c.startup;
        Build(c.code, startups);
        state = TTilesetAnimData();
        QList<qint32> counts;
        conversion->ConvertTilesetRoutines(state, counts);
        ASSERT_EQ(counts.size(), 62);
        EXPECT_EQ(counts[61], qint32(c.expected.size()));
        EXPECT_EQ(Collected(), c.expected);
    }
    // Apart from the frames pointer, PaletteAnimHeader's fields are fixed: speed 2, mask 3, start
    // tile 8, steps 3, one tile, the Palette flag and amount 1.
    EXPECT_EQ(TRoutineConversion::PaletteAnimHeader(0x08001234),
        (TAnimHeader { 0x08001234, 2, 0, 3, 0, 8, 3, 1, Palette, 1 }));
}

TEST_F(RoutineConversion, UnreadableTilesetHeaderStopsTheConversion)
{
    RomBuilder image(RomSize);
    image.GameCode("AXVE");
    ThumbFixtures::PlaceCode(image);
    AnimFixtureBuilder tilesets(image, TRomType::RubySapphire);
    tilesets.TilesetHeader(
        TableAt, { .tiles = Graphics, .palettes = Graphics, .blocks = Graphics, .anim = init_general + 1 });
    // A tiles pointer of 0 makes reading tileset 1's header throw ENotAPointer.
    tilesets.TilesetHeader(TableAt + 24, { .tiles = 0, .palettes = Graphics, .blocks = Graphics });
    // 2 is the highest tileset number, so three tilesets are read, and the throw comes at the
    // second one.
    Open(image, 2);
    QList<qint32> counts;
    EXPECT_THROW(conversion->ConvertTilesetRoutines(state, counts), ENotAPointer);
    EXPECT_EQ(state.Last, 4) << "the first tileset was read before";
}

// Hand-built code around a copy of q_steps7, which makes one header wherever
// it lies (its literals are PC-relative, its call is not followed).
class RoutineWalks : public RoutineConversion {
protected:
    // Large enough for code placed at 0x10000 to 0x20000 and beyond, past what RomSize would
    // allow.
    static constexpr qint32 Size = 0x40000;
    static constexpr qint32 StartUp = 0x4000;
    static constexpr qint32 PerFrame = 0x4010;

    RoutineWalks()
        : image(Size)
    {
        image.GameCode("BPRE");
        ThumbFixtures::PlaceCode(image);
        AnimFixtureBuilder(image, TRomType::FireRedLeafGreen)
            .TilesetHeader(TableAt,
                { .tiles = Graphics, .palettes = Graphics, .blocks = Graphics, .anim = StartUp + 1 });
        // LDR R0, [PC, #0]; BX LR; the per-frame routine's pointer.
        image.Halfword(StartUp, 0x4800)
            .Halfword(StartUp + 2, 0x4770)
            .Word(StartUp + 4, CodePointer(PerFrame));
    }

    // Places a copy of q_steps7 at the first address from at on that keeps
    // its literal pool aligned; returns that address.
    qint32 PlaceQueueRoutine(qint32 at)
    {
        // Moves at forward by 0 to 3 bytes so that at and q_steps7 agree modulo 4, keeping
        // PC-relative literal loads on the same words: if q_steps7 is 2 modulo 4, 0x20000 becomes
        // 0x20002.
        at += ((q_steps7 - at) & 3);
        // Code() begins at LoadOffset, so the routine's bytes start at index q_steps7 -
        // LoadOffset; 0x28 bytes are copied.
        image.Bytes(at, ThumbFixtures::Code().mid(q_steps7 - ThumbFixtures::LoadOffset(), 0x28));
        return at;
    }

    // Per frame: for k = 0 .. targets - 1, MOV R0, #15; AND R0, R4; CMP R0, #k; BL targets[k].
    void PlacePerFrameRoutine(const QList<qint32>& targets)
    {
        qint32 at = PerFrame;
        for (qint32 k = 0; k < targets.size(); ++k) {
            image.Halfword(at, 0x200F).Halfword(at + 2, 0x4020).Halfword(at + 4, quint16(0x2800 | k));
            // A BL offset counts from the first BL halfword plus 4, which sits at at + 6.
            const qint32 offset = targets[k] - (at + 6 + 4);
            // The first halfword carries offset bits 22 to 12, the second bits 11 to 1. From
            // 0x4010 to 0x10000 the offset is 0xBFE6, giving 0xF00B and 0xFFF3.
            image.Halfword(at + 6, quint16(0xF000 | ((offset >> 12) & 0x7FF)))
                .Halfword(at + 8, quint16(0xF800 | ((offset >> 1) & 0x7FF)));
            // Each compare-and-call block is 10 bytes: three instructions and a two-halfword BL.
            at += 10;
        }
        image.Halfword(at, 0xBD10); // POP {R4, PC}
    }

    // MOV R8, R8: an instruction that does nothing and is not zero.
    void PlaceNops(qint32 at, qint32 bytes)
    {
        // Fills bytes / 2 halfwords with 0x46C0.
        for (qint32 i = 0; i < bytes; i += 2)
            image.Halfword(at + i, 0x46C0);
    }

    RomBuilder image;
};

// Zero-filled space decodes as an instruction that does nothing; a walk
// through it would reach whatever code lies behind, one halfword at a time.
TEST_F(RoutineWalks, CallsIntoZeroFilledSpaceStopThere)
{
    // Sixteen calls land at 0x1000-byte steps inside the zero area; the queue routine sits just
    // past it at 0x20000, and no walk may reach it.
    constexpr qint32 Zeros = 0x10000, ZerosEnd = 0x20000;
    QList<qint32> targets;
    for (qint32 k = 0; k < 16; ++k)
        targets << Zeros + 0x1000 * k;
    PlacePerFrameRoutine(targets);
    PlaceQueueRoutine(ZerosEnd);
    Open(image, 0);
    state.Tileset.Header = ReadTilesetHeader(rom, TableAt);
    EXPECT_EQ(conversion->ConvertTileset(state), 0);
    EXPECT_EQ(state.Last, -1);

    // Called right at the routine, the same code gives its header.
    PlacePerFrameRoutine({ PlaceQueueRoutine(ZerosEnd) });
    Open(image, 0);
    state = TTilesetAnimData();
    state.Tileset.Header = ReadTilesetHeader(rom, TableAt);
    EXPECT_EQ(conversion->ConvertTileset(state), 1);
    EXPECT_EQ(Collected(), WithAmount({ Header(frames_steps7, 4, 0, 15, 0, 508, 7, 4) }));
}

// The games' routines are a few hundred bytes: a walk ends after 1 KiB.
TEST_F(RoutineWalks, AWalkEndsAfterOneKibibyteOfCode)
{
    // With 900 filler bytes the copied routine still lies within the first 1 KiB of the walk and
    // gives its header; with 1100 it starts beyond.
    const struct {
        qint32 nops;
        qint32 headers;
    } cases[] = { { 900, 1 }, { 1100, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nops);
        constexpr qint32 Queue = 0x10000;
        // The second case's 1100 filler bytes also cover the routine copied for the first case.
        PlaceNops(Queue, c.nops);
        PlaceQueueRoutine(Queue + c.nops);
        Open(image, 0);
        state = TTilesetAnimData();
        // Mask 15 and slot 2, as q_steps7 gives in QueueRoutines.
        EXPECT_EQ(conversion->ReadQueueRoutine(CodePointer(Queue), 15, 2, state), c.headers);
    }
}

// A queue routine's reading ends at a shift by a register (LSL Rd, Rs), as
// it always has; an instruction the reading ignores in its place does not.
TEST_F(RoutineWalks, AShiftByARegisterEndsAQueueRoutine)
{
    const struct {
        const char* what;
        quint16 first;
        qint32 headers;
    } cases[] = { { "MOV R8, R8", 0x46C0, 1 }, { "LSL R0, R1", 0x4088, 0 }, { "LSL R0, R0, #1", 0x0040, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        constexpr qint32 Queue = 0x10000;
        // Only the first halfword changes between cases; the routine copy follows it.
        image.Halfword(Queue, c.first);
        PlaceQueueRoutine(Queue + 2);
        Open(image, 0);
        state = TTilesetAnimData();
        EXPECT_EQ(conversion->ReadQueueRoutine(CodePointer(Queue), 15, 2, state), c.headers);
    }
}

// AnimAmount counts a tileset's headers in 8 bits.
TEST_F(RoutineWalks, MoreThan255HeadersForOneTilesetAreRefused)
{
    constexpr qint32 Queue = 0x10000;
    // The per-frame routine calls the queue routine three times, so 85 headers per call give 255
    // and 86 give 258.
    for (const qint32 perCall : { 85, 86 }) {
        SCOPED_TRACE(perCall);
        // MOV R1, #7; AND R0, R1; then BLs: the first and every second one
        // after it copies a frame, the others divide.
        image.Halfword(Queue, 0x2107).Halfword(Queue + 2, 0x4008);
        qint32 at = Queue + 4;
        for (qint32 i = 0; i < 2 * perCall - 1; ++i, at += 4)
            image.Halfword(at, 0xF000).Halfword(at + 2, 0xF800);
        image.Halfword(at, 0xBD00); // POP {PC}
        PlacePerFrameRoutine({ Queue, Queue, Queue });
        Open(image, 0);
        state = TTilesetAnimData();
        QList<qint32> counts;
        if (perCall == 85) {
            conversion->ConvertTilesetRoutines(state, counts);
            EXPECT_EQ(counts, QList<qint32> { 255 });
            // Index 254 is the 255th header, which carries the full 8-bit count.
            EXPECT_EQ(state.Headers[254].AnimAmount, 255);
            continue;
        }
        try {
            conversion->ConvertTilesetRoutines(state, counts);
            ADD_FAILURE() << "converted";
        } catch (const EDataError& e) {
            EXPECT_EQ(e.Message().toStdString(),
                "Tileset 0 would get 258 animations. A tileset can have at most 255 animations.");
        }
    }
}

// Every collected header is written into the ROM by the installation.
TEST_F(RoutineWalks, MoreHeadersThanTheFileCanHoldStopTheConversion)
{
    // 255 headers for each tileset (see above); Size / 16 = 16384 headers fit.
    constexpr qint32 Queue = 0x10000;
    // The same queue routine as in the test above, giving 255 headers per tileset.
    image.Halfword(Queue, 0x2107).Halfword(Queue + 2, 0x4008);
    qint32 at = Queue + 4;
    for (qint32 i = 0; i < 2 * 85 - 1; ++i, at += 4)
        image.Halfword(at, 0xF000).Halfword(at + 2, 0xF800);
    image.Halfword(at, 0xBD00);
    PlacePerFrameRoutine({ Queue, Queue, Queue });
    // Tileset 0 was written by the constructor; 69 more share its start-up routine.
    for (qint32 n = 1; n < 70; ++n)
        AnimFixtureBuilder(image, TRomType::FireRedLeafGreen)
            .TilesetHeader(TableAt + 24 * n,
                { .tiles = Graphics, .palettes = Graphics, .blocks = Graphics, .anim = StartUp + 1 });
    Open(image, 69);
    QList<qint32> counts;
    // After 64 tilesets 16320 headers fit within 16384; tileset 64 raises the total to 255 * 65 =
    // 16575, which does not.
    try {
        conversion->ConvertTilesetRoutines(state, counts);
        ADD_FAILURE() << "converted";
    } catch (const EDataError& e) {
        EXPECT_EQ(e.Message().toStdString(),
            "The 16575 animations converted up to tileset 64 do not fit into the ROM.");
    }
    // The headers of the failing tileset are collected before the size check, so Last is 16575 -
    // 1.
    EXPECT_EQ(state.Last, 16574) << "collecting stopped there";
}

TEST_F(RoutineConversion, ATilesetCountBeyondTheFileIsRefusedBeforeReading)
{
    Build("BPRE", { init_general });
    // Both counts make the table run past 0x10000; 0x7FFFFFFF also gives a table length, 24 times
    // the count, beyond the qint32 range.
    for (const qint32 count : { RomSize / 24, 0x7FFFFFFF }) {
        config->AnzTilesets = count;
        state = TTilesetAnimData();
        QList<qint32> counts;
        EXPECT_THROW(conversion->ConvertTilesetRoutines(state, counts), EReadBehindEndOfFile) << count;
        // Last stays -1: the count is checked before any tileset is read.
        EXPECT_EQ(state.Last, -1) << count;
    }
}

} // namespace
