// SPDX-License-Identifier: GPL-2.0-or-later
// Exact game timing, proved by emulation: code that animates the way each game
// does (tests/support/thumb/timing_game.s) and the installed routines run side
// by side for 4096 frames. The extended routine must queue the same copies and
// write the same palette bytes in every frame; the table routine's differences
// are counted for comparison.
#include "GbaMachine.h"
#include "InstallFixture.h"
#include "ThumbFixtures.h"
#include "anim/ExactRoutine.h"

#include <QByteArray>
#include <functional>
#include <iostream>
#include <vector>

namespace {
using namespace InstallLayout;
using namespace AnimFlag;

constexpr int Frames = 4096;
constexpr quint32 RomAddress = 0x08000000;
constexpr quint32 Layout = 0x02000200; // the current map's layout, in work RAM
constexpr quint32 FadedPalette8 = 0x02037C14;
constexpr quint32 Max1 = Counter1 + 0x10, Max2 = Counter2 + 0x10;
constexpr quint32 Callback1 = 0x03001020, Callback2 = 0x03001024; // the game code's
constexpr qint32 TableRoutinePlace = FreeSpace, ExactRoutinePlace = FreeSpace + 0x1000;

// What one frame leaves behind: the queued copies and palette 8 of the buffer.
struct TFrameResult {
    std::vector<TQueuedCopy> copies;
    QByteArray palette;
    bool operator==(const TFrameResult&) const = default;
};

// One tileset as the game starts it and as the two routines' tables describe it.
struct TTileset {
    qint32 init = 0; // the game's start-up routine (ROM offset), 0 = none
    TAnimHeaderArray table; // what the table conversion gives
    TAnimHeaderArray exact; // what the exact conversion gives
};

// A map visit: a primary tileset, a secondary one, and the frames at which
// the player crosses a connection into a map with another secondary tileset.
struct TScenario {
    TTileset primary;
    std::vector<std::pair<int, TTileset>> secondaries; // (first frame, tileset); the first at frame 0
    TCounterLengths lengths;
};

// The game's frame pointer k of one of its frame tables.
quint32 GameFrame(qint32 table, int k)
{
    const QByteArray code = ThumbFixtures::Code();
    const qint32 at = table - ThumbFixtures::LoadOffset() + 4 * k;
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v |= quint32(quint8(code[at + i])) << (8 * i);
    return v;
}

class ExactTiming : public InstallFixture {
public:
    // A frame pointer list in the ROM: entry q = the game's frame pick(q).
    qint32 List(int length, const std::function<quint32(int)>& pick)
    {
        QByteArray bytes;
        for (int q = 0; q < length; ++q) {
            const quint32 v = pick(q);
            for (int i = 0; i < 4; ++i)
                bytes.append(char((v >> (8 * i)) & 0xFF));
        }
        return data->Place(bytes);
    }
    qint32 Rotated(qint32 table, int length, int by)
    {
        return List(length, [=](int q) { return GameFrame(table, ((q + by) % length + length) % length); });
    }

protected:
    void SetUpGame(const QByteArray& gameCode, int tilesets)
    {
        Build(gameCode, tilesets);
        ASSERT_LT(ThumbFixtures::LoadOffset() + ThumbFixtures::Code().size(), FreeSpace);
        ThumbFixtures::PlaceCode(image);
    }

    // Installs the table routine, then the extended one over it, and keeps
    // the ROM of each stage.
    void Install(const TScenario& s, bool exactToo = true)
    {
        Open();
        game = FileBytes();
        TAnimHeaderArray table, exact;
        QList<qint32> tableCounts { 0 }, exactCounts { 0 };
        for (const TTileset* t : Tilesets(s)) {
            table += Table(t->table);
            exact += Table(t->exact);
            tableCounts << qint32(t->table.size());
            exactCounts << qint32(t->exact.size());
        }
        while (tableCounts.size() < tilesetCount) {
            tableCounts << 0;
            exactCounts << 0;
        }
        asker.Answers << TableRoutinePlace << ExactRoutinePlace;
        ASSERT_TRUE(InsertRoutine(table, tableCounts));
        tableRom = FileBytes();
        if (!exactToo)
            return;
        ASSERT_TRUE(
            TRoutineInstallation(rom, *config, asker)
                .InsertRoutine(exact, qint32(exact.size()), exactCounts, TGameTiming::Exact, s.lengths));
        exactRom = FileBytes();
    }

    // Tileset 1 is the primary, 2 ... the secondaries in the order of the scenario.
    static std::vector<const TTileset*> Tilesets(const TScenario& s)
    {
        std::vector<const TTileset*> all { &s.primary };
        for (const auto& [frame, t] : s.secondaries)
            all.push_back(&t);
        return all;
    }

    std::vector<TFrameResult> RunGame(const TScenario& s)
    {
        TGbaMachine m(game);
        m.HookQueueRoutine(ThumbSymbol::AppendTilesetAnimToBuffer);
        const auto start = [&m](quint32 counter, quint32 max, quint32 callback, qint32 init) {
            m.WriteHalfword(counter, 0);
            m.WriteHalfword(max, 0);
            m.WriteWord(callback, 0);
            if (init != 0)
                m.Call(RomAddress + quint32(init));
        };
        start(Counter1, Max1, Callback1, s.primary.init);
        return RunFrames(
            m, s, [&](const TTileset& t, int) { start(Counter2, Max2, Callback2, t.init); },
            [&m] { m.Call(RomAddress + quint32(ThumbSymbol::tg_update)); });
    }

    // The installed routine: the game's start-up code still clears each side's
    // counter, maximum and callback, but no longer calls the tileset's routine.
    std::vector<TFrameResult> RunInstalled(const TScenario& s, const QByteArray& bytes)
    {
        TGbaMachine m(bytes);
        m.HookQueueRoutine(entries.addAnimStack);
        m.HookModuloRoutine(entries.modR0R1);
        m.WriteWord(MapHeaderRam, Layout);
        const auto header = [this](qint32 n) { return RomAddress + quint32(chain.tilesetTable + 24 * n); };
        const auto clear = [&m](quint32 counter, quint32 max) {
            m.WriteHalfword(counter, 0);
            m.WriteHalfword(max, 0);
        };
        clear(Counter1, Max1);
        m.WriteWord(Layout + 0x10, header(1));
        return RunFrames(
            m, s,
            [&](const TTileset&, int index) {
                clear(Counter2, Max2);
                m.WriteWord(Layout + 0x14, header(2 + index));
            },
            [&] { m.Call(RomAddress + quint32(entries.animateTiles)); });
    }

    std::vector<TFrameResult> RunFrames(TGbaMachine& m, const TScenario& s,
        const std::function<void(const TTileset&, int)>& enterSecondary, const std::function<void()>& frame)
    {
        std::vector<TFrameResult> results;
        size_t next = 0;
        const QByteArray cleared(32, '\0');
        for (int n = 0; n < Frames; ++n) {
            if (next < s.secondaries.size() && s.secondaries[next].first == n) {
                enterSecondary(s.secondaries[next].second, int(next));
                ++next;
            }
            m.Queued.clear();
            m.Write(FadedPalette8, cleared);
            frame();
            results.push_back({ m.Queued, m.Read(FadedPalette8, 32) });
        }
        return results;
    }

    static int Differing(const std::vector<TFrameResult>& a, const std::vector<TFrameResult>& b)
    {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            n += a[i] == b[i] ? 0 : 1;
        return n;
    }

    // Runs the scenario three ways; the extended routine must match the game in
    // every frame. Returns the table routine's differing frames.
    int Compare(const char* name, const TScenario& s)
    {
        Install(s);
        const auto game = RunGame(s);
        const auto table = RunInstalled(s, tableRom);

        const auto exact = RunInstalled(s, exactRom);
        int copies = 0;
        for (const auto& f : game)
            copies += int(f.copies.size()) + (f.palette != QByteArray(32, '\0') ? 1 : 0);
        EXPECT_GT(copies, 0) << name << ": the game animates nothing";
        for (int n = 0; n < Frames; ++n)
            if (!(exact[size_t(n)] == game[size_t(n)])) {
                ADD_FAILURE() << name << ": the extended routine differs from the game first in frame "
                              << n + 1;
                break;
            }
        const int tableDiffers = Differing(table, game);
        std::cout << "[figures] " << name << ": differing frames over " << Frames << ": table routine "
                  << tableDiffers << ", extended routine " << Differing(exact, game) << "\n";
        return tableDiffers;
    }

    QByteArray game, tableRom, exactRom;
};

// The headers of a table, in scan order.
TAnimHeaderArray H(std::initializer_list<TAnimHeader> headers)
{
    return TAnimHeaderArray(headers);
}

constexpr quint16 Sec = 512; // the secondary tiles of Ruby and Emerald
constexpr quint16 FrSec = 640; // FireRed's
constexpr TCounterLengths FireRed { 640, 960 };
constexpr TCounterLengths Hoenn { 256, 768 };

using namespace ThumbSymbol;

TTileset Same(qint32 init, const TAnimHeaderArray& h)
{
    return { init, h, h };
}

TTileset FireRedGeneral(ExactTiming&)
{
    return Same(tg_init_fr_general,
        H({ Anim(tg_frames8a, 3, 7, 0, 464, 7, 18), Anim(tg_frames8b, 4, 15, 1, 416, 7, 48),
            Anim(tg_frames8c, 4, 15, 2, 508, 5, 4, isModular) }));
}

// The table routine has no t % 12: the nearest table header runs on t % 16.
TTileset CeladonCity(ExactTiming&)
{
    return { tg_init_fr_celadon, H({ Anim(tg_frames8a, 4, 15, 0, FrSec + 104, 5, 8, isModular) }),
        H({ Anim(tg_frames8a, 0, 12, 0, FrSec + 104, 5, 8, isModular | hasModuloPhase) }) };
}

TTileset SilphCo(ExactTiming&)
{
    return { tg_init_fr_silph, H({ Anim(tg_frames8b, 3, 7, 0, FrSec + 336, 3, 8) }),
        H({ Anim(tg_frames8b, 0, 10, 0, FrSec + 336, 3, 8, hasModuloPhase) }) };
}

TTileset VermilionGym(ExactTiming&)
{
    return Same(tg_init_fr_vermilion_gym, H({ Anim(tg_frames8c, 1, 1, 0, FrSec + 240, 1, 7) }));
}

TTileset RubyGeneral(ExactTiming&)
{
    return Same(tg_init_rs_general,
        H({ Anim(tg_frames_0102, 4, 15, 0, 508, 3, 4), Anim(tg_frames8b, 4, 15, 1, 432, 7, 30),
            Anim(tg_frames8c, 4, 15, 3, 496, 3, 6) }));
}

// Slot i shows ((t/8) - i) % 8: one list rotated by i per slot.
TTileset Rustboro(ExactTiming& f)
{
    TTileset t { tg_init_rustboro, {}, {} };
    for (int i = 0; i < 8; ++i) {
        const quint16 tile = quint16(Sec + 128 + 4 * i);
        t.table << Anim(tg_frames8a, 3, 7, quint8(i), tile, 7, 4, i > 0 ? isRotation : 0);
        t.exact << Anim(f.Rotated(tg_frames8a, 8, -i), 3, 7, quint8(i), tile, 7, 4);
        if (i == 0) {
            t.table << Anim(tg_frames8b, 3, 7, 0, Sec + 448, 1, 4);
            t.exact << t.table.back();
        }
    }
    return t;
}

TTileset Lavaridge(ExactTiming& f)
{
    const TAnimHeader steam = Anim(tg_frames8a, 4, 15, 0, Sec + 288, 3, 4);
    const TAnimHeader lava = Anim(tg_frames8b, 4, 15, 1, Sec + 160, 3, 4);
    return { tg_init_lavaridge, H({ steam, Anim(tg_frames8a, 4, 15, 0, Sec + 292, 3, 4, isRotation), lava }),
        H({ steam, Anim(f.Rotated(tg_frames8a, 4, 2), 4, 15, 0, Sec + 292, 3, 4), lava }) };
}

// The game picks by a = (t/8) - i in 16 bits: the long list up to 11, then the
// short one by a % 4. Over a 256 counter that is one 32-entry list per
// destination, rotated by i per slot.
TTileset Mauville(ExactTiming& f)
{
    const auto composite = [](qint32 longList, qint32 shortList) -> std::function<quint32(int)> {
        return [=](int q) { return q < 12 ? GameFrame(longList, q) : GameFrame(shortList, q % 4); };
    };
    const auto a = composite(tg_mauville_long_a, tg_mauville_short_a);
    const auto b = composite(tg_mauville_long_b, tg_mauville_short_b);
    const auto rotated = [](const std::function<quint32(int)>& c, int i) {
        return [=](int q) { return c((q - i + 32) % 32); };
    };
    TTileset t { tg_init_mauville, {}, {} };
    const qint32 listA = f.List(32, a), listB = f.List(32, b);
    for (int i = 0; i < 8; ++i) {
        const quint16 tileA = quint16(Sec + 96 + 4 * i), tileB = quint16(Sec + 128 + 4 * i);
        t.table << Anim(listA, 3, 7, quint8(i), tileA, 31, 4) << Anim(listB, 3, 7, quint8(i), tileB, 31, 4);
        t.exact << Anim(f.List(32, rotated(a, i)), 3, 7, quint8(i), tileA, 31, 4, usesPrimaryTimer)
                << Anim(f.List(32, rotated(b, i)), 3, 7, quint8(i), tileB, 31, 4, usesPrimaryTimer);
    }
    return t;
}

TTileset Pacifidlog(ExactTiming&)
{
    TTileset t = Same(tg_init_pacifidlog,
        H({ Anim(tg_frames_0121, 4, 15, 0, Sec + 464, 3, 30),
            Anim(tg_frames8b, 4, 15, 1, Sec + 496, 7, 8) }));
    for (TAnimHeader& h : t.exact)
        h.Set(usesPrimaryTimer, true);
    return t;
}

TTileset SootopolisGym(ExactTiming&)
{
    return Same(tg_init_sootopolis_gym,
        H({ Anim(tg_frames8a, 3, 7, 0, Sec + 496, 3, 12, isModular),
            Anim(tg_frames8b, 3, 7, 0, Sec + 464, 3, 20, isModular) }));
}

// The game skips a step at its own 256 wrap; under a 768 counter that takes a
// 32-entry list, q % 3.
TTileset BattlePyramid(ExactTiming& f)
{
    const qint32 torch = f.List(32, [](int q) { return GameFrame(tg_frames8a, q % 3); });
    const qint32 shadow = f.List(32, [](int q) { return GameFrame(tg_frames8b, q % 3); });
    return { tg_init_battle_pyramid,
        H({ Anim(tg_frames8a, 3, 7, 0, Sec + 151, 3, 8, isModular),
            Anim(tg_frames8b, 3, 7, 0, Sec + 135, 3, 8, isModular) }),
        H({ Anim(torch, 3, 7, 0, Sec + 151, 31, 8), Anim(shadow, 3, 7, 0, Sec + 135, 31, 8) }) };
}

TTileset EmeraldEliteFour(ExactTiming&)
{
    return Same(tg_init_elite_four,
        H({ Anim(tg_frames8a, 6, 63, 1, Sec + 480, 1, 4), Anim(tg_frames8b, 3, 7, 1, Sec + 504, 3, 1) }));
}

TTileset BattleDome(ExactTiming&)
{
    return Same(tg_init_battle_dome, H({ Anim(tg_palettes, 2, 3, 0, 8, 3, 1, isPalette) }));
}

TTileset NoTileset(ExactTiming&)
{
    return {};
}

using TTilesetMaker = TTileset (*)(ExactTiming&);

struct TShape {
    const char* name;
    const char* code;
    TTilesetMaker primary;
    TTilesetMaker secondary;
    TCounterLengths lengths;
    int tableDiffers; // the table routine's differing frames, as it has always given them
};

const TShape Shapes[] = {
    { "FireRed General: flower (t/16) % 5 under a 640 counter (d)", "BPRE", FireRedGeneral, NoTileset,
        FireRed, 192 },
    { "FireRed Celadon City: t % 12 (a)", "BPRE", NoTileset, CeladonCity, FireRed, 495 },
    { "FireRed Silph Co: t % 10 (a)", "BPRE", NoTileset, SilphCo, FireRed, 794 },
    { "FireRed Vermilion Gym: counter 240 (plain)", "BPRE", NoTileset, VermilionGym, FireRed, 0 },
    { "Ruby General (plain)", "AXVE", RubyGeneral, NoTileset, Hoenn, 0 },
    { "Rustboro: 8 rotated slots (b)", "AXVE", NoTileset, Rustboro, Hoenn, 3584 },
    { "Lavaridge: a second copy two frames ahead (c)", "AXVE", NoTileset, Lavaridge, Hoenn, 256 },
    { "Mauville: 8 slots x 2 copies on the primary's counter (b)", "AXVE", RubyGeneral, Mauville, Hoenn,
        2464 },
    { "Pacifidlog: on the primary's counter", "AXVE", RubyGeneral, Pacifidlog, Hoenn, 0 },
    { "Sootopolis Gym: 3 steps under a 240 counter (d)", "AXVE", NoTileset, SootopolisGym, Hoenn, 321 },
    { "Battle Pyramid: 3 steps skipped at the 256 wrap (d)", "BPEE", NoTileset, BattlePyramid, Hoenn, 0 },
    { "Emerald Elite Four: counter 128 (plain)", "BPEE", NoTileset, EmeraldEliteFour, Hoenn, 0 },
    { "Battle Dome: palette, steady state", "BPEE", NoTileset, BattleDome, Hoenn, 0 },
};

class ExactTimingShapes : public ExactTiming, public ::testing::WithParamInterface<size_t> { };

TEST_P(ExactTimingShapes, RunAsTheGameDoesInEveryFrame)
{
    const TShape& shape = Shapes[GetParam()];
    SetUpGame(shape.code, 4);
    TScenario s { shape.primary(*this), { { 0, shape.secondary(*this) } }, shape.lengths };
    EXPECT_EQ(Compare(shape.name, s), shape.tableDiffers);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ExactTimingShapes, ::testing::Range(size_t(0), std::size(Shapes)));

// (e) The secondary counter restarts on each connection crossing while the
// primary runs on; tilesets that copy the primary counter follow it.
TEST_F(ExactTiming, ConnectionCrossingsRestartTheSecondaryCounter)
{
    SetUpGame("BPRE", 6);
    TScenario fireRed { FireRedGeneral(*this),
        { { 0, CeladonCity(*this) }, { 1000, SilphCo(*this) }, { 2500, VermilionGym(*this) } }, FireRed };
    Compare("FireRed: General with Celadon City, then Silph Co at 1000, Vermilion Gym at 2500 (e)", fireRed);
}

TEST_F(ExactTiming, CrossingIntoATilesetOnThePrimaryCounter)
{
    SetUpGame("AXVE", 6);
    TScenario ruby { RubyGeneral(*this),
        { { 0, Rustboro(*this) }, { 700, Mauville(*this) }, { 1900, Lavaridge(*this) },
            { 3001, SootopolisGym(*this) } },
        Hoenn };
    Compare(
        "Ruby: General with Rustboro, then Mauville at 700, Lavaridge at 1900, Sootopolis Gym at 3001 (e)",
        ruby);
}

// The table routine's results are those it has always given: with the same
// headers and no crossing, the extended routine at 256 frames per side queues
// exactly what the table routine queues.
TEST_F(ExactTiming, WithTheTableLengthsTheExtendedRoutineRunsTableHeadersUnchanged)
{
    SetUpGame("AXVE", 6);
    TScenario s { RubyGeneral(*this), { { 0, Lavaridge(*this) } }, { 256, 256 } };
    s.secondaries[0].second.exact = s.secondaries[0].second.table;
    Install(s);
    EXPECT_EQ(Differing(RunInstalled(s, tableRom), RunInstalled(s, exactRom)), 0);
}
} // namespace

namespace {
// A ROM switched from the table routine runs its tables as before until the
// player crosses a connection; from then on its secondary counter restarts
// like the game's.
TEST_F(ExactTiming, ASwitchedRomRunsItsTablesAsBeforeUntilACrossing)
{
    SetUpGame("AXVE", 6);
    const TTileset lavaridge = Lavaridge(*this);
    const TScenario s { RubyGeneral(*this), { { 0, lavaridge }, { 1000, lavaridge } }, { 256, 256 } };
    Install(s, false);
    asker.Answers << ExactRoutinePlace;
    ASSERT_TRUE(TRoutineInstallation(rom, *config, asker).SwitchToExact());
    const auto table = RunInstalled(s, tableRom), switched = RunInstalled(s, FileBytes());
    const std::vector<TFrameResult> tableBefore(table.begin(), table.begin() + 1000),
        switchedBefore(switched.begin(), switched.begin() + 1000);
    EXPECT_EQ(Differing(tableBefore, switchedBefore), 0);
    EXPECT_GT(Differing(table, switched), 0);
}
} // namespace
