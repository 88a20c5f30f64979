// Exact game timing through the conversion: a ROM whose tilesets start the
// game-shaped routines of tests/support/thumb (tileset_general.s,
// tileset_timing.s) is converted and installed by Insert Routine, once with
// the table routine and once with the extended one, and each installed
// routine runs next to the game's own code for 4096 frames with a connection
// crossing in the middle. The extended routine must queue the same copies in
// every frame; the table routine's differing frames are counted.
#include "GbaMachine.h"
#include "InstallFixture.h"
#include "ThumbFixtures.h"
#include "anim/TilesetHeader.h"

#include <iostream>
#include <vector>

// Named: the test programs are built in unity batches.
namespace ConvertedTimingRuns {
using namespace InstallLayout;
using namespace ThumbSymbol;

constexpr int Frames = 4096;
constexpr int Crossing = 2051; // the player enters another map with the same secondary tileset
constexpr quint32 RomAddress = 0x08000000;
constexpr quint32 Layout = 0x02000200;
constexpr qint32 TableRoutinePlace = FreeSpace, ExactRoutinePlace = FreeSpace;

// Where the fixtures' start-up routines keep each side's counter, maximum
// (the halfword after it) and per-frame routine.
struct TSide {
    quint32 counter, max, callback;
};
constexpr TSide Primary { 0x03000F36, 0x03000F38, 0x03000F40 };
constexpr TSide Secondary { 0x03000FB2, 0x03000FB4, 0x03000FBC };
constexpr quint32 QueuedCount = 0x03000F48; // of the game's copy queue (game_support.s)
constexpr quint32 CopiedMax = 0x03000FB0; // the maximum init_rotation copies

// Tileset 1 is the primary; the others are secondaries.
const qint32 Startups[] = { 0, init_general, init_mod12, init_mod10, init_rotation, init_primary_timer,
    init_copy_offset, init_wrap640, init_steps3 };
constexpr qint32 TilesetCount = qint32(std::size(Startups));

// The frame tables the shapes read, with their lengths; each gets frames of
// its own so that a wrong frame shows as a different copy.
const std::pair<qint32, int> FrameTables[] = { { frames_general_flower, 4 }, { frames_general_water, 8 },
    { frames_general_land_edge, 5 }, { frames_steps7, 8 }, { frames_mod12_fountain, 5 },
    { frames_rotation, 8 }, { frames_steam, 4 }, { frames_steps3, 3 } };

struct TShape {
    const char* name;
    qint32 secondary; // tileset number, 0 = none
    int tableDiffers; // the table routine's differing frames
};

// The table routine's figures are those of the headers the table conversion
// makes (for % 12 and % 10 a mask of 12 and 10, as the conversion reads them).
const TShape Shapes[] = {
    { "power-of-two masks only (primary, counter 256)", 0, 0 },
    { "t % 12, counter 120 (a)", 2, 1264 },
    { "t % 10, counter 160, its cycle cut at the wrap (a)", 3, 1310 },
    { "8-slot rotation, own counter (b)", 4, 3840 },
    { "8-slot rotation on the primary counter (b)", 5, 3584 },
    { "second copy two steps ahead (c)", 6, 639 },
    { "counter 640, 5-step flowers every 16 frames (d)", 7, 863 },
    { "counter 240, 3 steps every 8 frames (d)", 8, 672 },
};

struct TFrame {
    std::vector<TQueuedCopy> copies;
    bool operator==(const TFrame&) const = default;
};

class ConvertedTiming : public InstallFixture {
protected:
    void SetUp() override
    {
        Build("BPRE", TilesetCount);
        ASSERT_LT(ThumbFixtures::LoadOffset() + ThumbFixtures::Code().size(), FreeSpace);
        ThumbFixtures::PlaceCode(image);
        for (qint32 t = 0; t < qint32(std::size(FrameTables)); ++t)
            for (int k = 0; k < FrameTables[t].second; ++k)
                image.Word(
                    FrameTables[t].first + 4 * k, RomAddress + quint32(FrameData + 0x400 * t + 0x80 * k));
        for (qint32 n = 0; n < TilesetCount; ++n)
            data->TilesetHeader(TilesetHeaderOffset(chain.tilesetTable, romType, n),
                { .secondary = quint8(n > 1 ? 1 : 0),
                    .tiles = Graphics,
                    .palettes = Graphics,
                    .blocks = Graphics,
                    .anim = Startups[n] == 0 ? 0 : Startups[n] + 1,
                    .attr = Graphics + 0x100 });
        Open();
        game = FileBytes();
        tableRom = Install(TGameTiming::Table, TableRoutinePlace);
        Open();
        exactRom = Install(TGameTiming::Exact, ExactRoutinePlace);
    }

    QByteArray Install(TGameTiming timing, qint32 place)
    {
        state = std::make_unique<TTilesetAnimData>();
        asker.Answers << place;
        TRoutineInstallation installation(rom, *config, asker);
        EXPECT_EQ(installation.InsertRoutineCommand(*state, timing), TInsertRoutineResult::Installed);
        if (timing == TGameTiming::Exact) {
            exactHeaders = state->Headers.mid(0, state->Last + 1);
            exactShapes = installation.TimingShapes();
            exactNotes = installation.TimingNotes();
        }
        return FileBytes();
    }

    std::vector<TFrame> RunGame(qint32 secondary) const
    {
        TGbaMachine m(game);
        m.HookQueueRoutine(AppendTilesetAnimToBuffer);
        const auto start = [&m](const TSide& side, qint32 init) {
            m.WriteHalfword(side.counter, 0);
            m.WriteHalfword(side.max, 0);
            m.WriteWord(side.callback, 0);
            if (init != 0)
                m.Call(RomAddress + quint32(init));
        };
        const auto count = [&m](const TSide& side) {
            const quint16 next = quint16(m.ReadHalfword(side.counter) + 1);
            m.WriteHalfword(side.counter, next >= m.ReadHalfword(side.max) ? 0 : next);
        };
        const auto call = [&m](const TSide& side) {
            if (const quint32 callback = m.ReadWord(side.callback); callback != 0)
                m.Call(callback, m.ReadHalfword(side.counter));
        };
        start(Primary, Startups[1]);
        m.WriteHalfword(CopiedMax, m.ReadHalfword(Primary.max));
        return Run([&] { start(Secondary, Startups[secondary]); },
            [&] {
                m.Write(QueuedCount, QByteArray(1, '\0')); // the game empties its copy queue
                count(Primary);
                count(Secondary);
                call(Primary);
                call(Secondary);
            },
            m);
    }

    // The game's start-up code still clears both counters on a map load and
    // the secondary one on a crossing; the installed routine does the rest.
    std::vector<TFrame> RunInstalled(const QByteArray& bytes, qint32 secondary) const
    {
        TGbaMachine m(bytes);
        m.HookQueueRoutine(entries.addAnimStack);
        m.HookModuloRoutine(entries.modR0R1);
        m.WriteWord(MapHeaderRam, Layout);
        const auto header = [this](qint32 n) {
            return RomAddress + quint32(TilesetHeaderOffset(chain.tilesetTable, romType, n));
        };
        m.WriteHalfword(Counter1, 0);
        m.WriteWord(Layout + 0x10, header(1));
        return Run(
            [&] {
                m.WriteHalfword(Counter2, 0);
                m.WriteWord(Layout + 0x14, header(secondary));
            },
            [&] { m.Call(RomAddress + quint32(entries.animateTiles)); }, m);
    }

    template <class Enter, class Frame>
    static std::vector<TFrame> Run(Enter&& enter, Frame&& frame, TGbaMachine& m)
    {
        std::vector<TFrame> frames;
        for (int n = 0; n < Frames; ++n) {
            if (n == 0 || n == Crossing)
                enter();
            m.Queued.clear();
            frame();
            frames.push_back({ m.Queued });
        }
        return frames;
    }

    static int Differing(const std::vector<TFrame>& a, const std::vector<TFrame>& b)
    {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            n += a[i] == b[i] ? 0 : 1;
        return n;
    }

    QByteArray game, tableRom, exactRom;
    TAnimHeaderArray exactHeaders;
    QList<TAnimTimingShape> exactShapes;
    QList<TTimingNote> exactNotes;
};

TEST_F(ConvertedTiming, TheExtendedRoutineRunsEveryShapeAsTheGameDoes)
{
    EXPECT_TRUE(exactNotes.isEmpty()) << "every shape is understood";
    for (const TShape& shape : Shapes) {
        SCOPED_TRACE(shape.name);
        const auto gameFrames = RunGame(shape.secondary);
        const auto table = RunInstalled(tableRom, shape.secondary);
        const auto exact = RunInstalled(exactRom, shape.secondary);
        int copies = 0;
        for (const TFrame& f : gameFrames)
            copies += int(f.copies.size());
        EXPECT_GT(copies, 0) << "the game animates nothing";
        for (int n = 0; n < Frames; ++n)
            if (!(exact[size_t(n)] == gameFrames[size_t(n)])) {
                ADD_FAILURE() << "the extended routine differs from the game first in frame " << n + 1;
                break;
            }
        const int tableDiffers = Differing(table, gameFrames);
        std::cout << "[figures] " << shape.name << ": differing frames over " << Frames << ": table routine "
                  << tableDiffers << ", extended routine " << Differing(exact, gameFrames) << "\n";
        EXPECT_EQ(tableDiffers, shape.tableDiffers);
    }
}

// Only the tileset whose start-up routine copies the primary counter with
// its maximum runs on the primary timer; the one that copies only the
// maximum keeps its own counter.
TEST_F(ConvertedTiming, OnlyACopiedPrimaryCounterMakesHeadersUseThePrimaryTimer)
{
    ASSERT_EQ(exactShapes.size(), exactHeaders.size());
    int onPrimary = 0;
    for (qint32 i = 0; i < exactHeaders.size(); ++i) {
        const bool copiesCounter = exactShapes[i].Tileset == 5;
        EXPECT_EQ(exactShapes[i].Counter.FollowsCopiedCounter(), copiesCounter) << "header " << i;
        EXPECT_EQ(exactHeaders[i].Has(AnimFlag::usesPrimaryTimer), copiesCounter) << "header " << i;
        onPrimary += copiesCounter ? 1 : 0;
    }
    EXPECT_EQ(onPrimary, 8);
}
} // namespace ConvertedTimingRuns
