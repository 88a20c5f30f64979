// SPDX-License-Identifier: GPL-2.0-or-later
// A game's whole set of animated tilesets in the forms its compiled code has
// (tests/support/thumb/games: FireRed's, Ruby's and Emerald's), converted and installed
// by Insert Routine with exact timing; the game's code and the installed
// routine then run side by side on the emulated GBA for 4096 frames with a
// connection crossing, for every secondary tileset.
#include "CliRunner.h"
#include "GameSets.h"
#include "GbaMachine.h"
#include "InstallFixture.h"
#include "anim/InstalledRoutine.h"
#include "anim/RoutineConversion.h"
#include "anim/TilesetHeader.h"
#include "anim/TilesetLoading.h"
#include "anim/TilesetRepair.h"
#include "anim/TilesetSchedule.h"
#include "rom/Errors.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <iostream>
#include <map>
#include <vector>

namespace GameSetTiming {
using namespace InstallLayout;
using namespace GameSymbol;

constexpr int Frames = 4096;
constexpr int Crossing = 2051;
constexpr quint32 RomAddress = 0x08000000;
constexpr quint32 Layout = 0x02000200;
constexpr quint32 QueueCount = 0x03007000; // of the game sets' copy queue
constexpr qint32 GameRomSize = 0x20000;

using GameSets::TGame;
using GameSets::TSide;
const TGame& FireRed = GameSets::FireRed();
const TGame& Ruby = GameSets::Ruby();
const TGame& Emerald = GameSets::Emerald();
constexpr qint32 BattleDome = 61;

// What a frame leaves behind: the queued copies and palette 8 of the faded
// palette buffer (Emerald's Battle Dome writes there; cleared each frame).
constexpr quint32 FadedPalette8 = 0x02037C14;
struct TFrame {
    std::vector<TQueuedCopy> copies;
    QByteArray palette;
    bool operator==(const TFrame&) const = default;
};

class GameSetTimingTest : public InstallFixture {
protected:
    void Prepare(const TGame& g)
    {
        game = &g;
        image = RomBuilder(GameRomSize);
        Build(g.code, qint32(g.tilesets.size()));
        image.Bytes(GameSets::LoadOffset(), GameSets::Code());
        const qint32 E = entries.animateTiles;
        image.Word(E + 0x58, g.primary.counter).Word(E + 0x5C, g.primary.max);
        image.Word(E + 0x60, g.secondary.counter).Word(E + 0x64, g.secondary.max);
        image.Word(E + 0x68, g.primary.callback).Word(E + 0x6C, g.secondary.callback);
        entries.addAnimStack = GameSymbol::AppendTilesetAnimToBuffer;
        entries.modR0R1 = GameSymbol::game_modulo;
        for (qint32 n = 0; n < qint32(g.tilesets.size()); ++n)
            data->TilesetHeader(TilesetHeaderOffset(chain.tilesetTable, romType, n),
                { .secondary = quint8(g.tilesets[size_t(n)].secondary ? 1 : 0),
                    .tiles = Graphics,
                    .palettes = Graphics,
                    .blocks = Graphics,
                    .anim = g.tilesets[size_t(n)].startup == 0 ? 0 : g.tilesets[size_t(n)].startup + 1,
                    .attr = Graphics + 0x100 });
        if (romType == TRomType::Emerald) // Emerald's two pointer words after tileset 57
            image
                .Word(TilesetHeaderOffset(chain.tilesetTable, romType, 57) + 24,
                    RomAddress + quint32(TilesetHeaderOffset(chain.tilesetTable, romType, 57)))
                .Word(TilesetHeaderOffset(chain.tilesetTable, romType, 57) + 28,
                    RomAddress + quint32(TilesetHeaderOffset(chain.tilesetTable, romType, 56)));
        Open();
        gameRom = FileBytes();
    }

    QByteArray Install(TGameTiming timing)
    {
        Open();
        state = std::make_unique<TTilesetAnimData>();
        asker.Answers << FreeSpace;
        TRoutineInstallation installation(rom, *config, asker);
        EXPECT_EQ(installation.InsertRoutineCommand(*state, timing), TInsertRoutineResult::Installed);
        notes = installation.TimingNotes();
        return FileBytes();
    }

    qint32 PrimaryOf(qint32 secondary) const
    {
        std::vector<qint32> primaries;
        for (qint32 n = 0; n < qint32(game->tilesets.size()); ++n)
            if (!game->tilesets[size_t(n)].secondary)
                primaries.push_back(n);
        return primaries[size_t(secondary) % primaries.size()];
    }

    // The game's driver: a full start-up, then each frame both counters
    // count and both callbacks run; at the crossing only the secondary
    // start-up runs again.
    std::vector<TFrame> RunGame(qint32 primary, qint32 first, qint32 second) const
    {
        TGbaMachine m(gameRom);
        m.HookQueueRoutine(GameSymbol::AppendTilesetAnimToBuffer);
        const auto start = [&](const TSide& side, qint32 tileset) {
            m.WriteHalfword(side.counter, 0);
            m.WriteHalfword(side.max, 0);
            m.WriteWord(side.callback, 0);
            if (const qint32 init = game->tilesets[size_t(tileset)].startup; init != 0)
                m.Call(RomAddress + quint32(init), RomAddress + quint32(init) + 1);
        };
        const auto count = [&](const TSide& side) {
            const quint16 next = quint16(m.ReadHalfword(side.counter) + 1);
            m.WriteHalfword(side.counter, next >= m.ReadHalfword(side.max) ? 0 : next);
        };
        const auto call = [&](const TSide& side) {
            if (const quint32 callback = m.ReadWord(side.callback); callback != 0)
                m.Call(callback, m.ReadHalfword(side.counter));
        };
        start(game->primary, primary);
        start(game->secondary, first);
        std::vector<TFrame> frames;
        for (int n = 0; n < Frames; ++n) {
            if (n == Crossing)
                start(game->secondary, second);
            m.Queued.clear();
            m.Write(QueueCount, QByteArray(1, '\0'));
            m.Write(FadedPalette8, QByteArray(32, '\0'));
            count(game->primary);
            count(game->secondary);
            call(game->primary);
            call(game->secondary);
            frames.push_back({ m.Queued, m.Read(FadedPalette8, 32) });
        }
        return frames;
    }

    // The game's start-up code still clears the counters at the same moments.
    std::vector<TFrame> RunInstalled(
        const QByteArray& bytes, qint32 primary, qint32 first, qint32 second) const
    {
        const auto header = [this](qint32 n) { return TilesetHeaderOffset(chain.tilesetTable, romType, n); };
        return RunInstalledAt(bytes, header(primary), header(first), header(second));
    }
    // The same with the layout naming tileset headers by offset.
    std::vector<TFrame> RunInstalledAt(
        const QByteArray& bytes, qint32 primary, qint32 first, qint32 second) const
    {
        TGbaMachine m(bytes);
        m.HookQueueRoutine(GameSymbol::AppendTilesetAnimToBuffer);
        m.WriteWord(MapHeaderRam, Layout);
        const auto header = [](qint32 offset) { return RomAddress + quint32(offset); };
        m.WriteHalfword(game->primary.counter, 0);
        m.WriteHalfword(game->secondary.counter, 0);
        m.WriteWord(Layout + 0x10, header(primary));
        m.WriteWord(Layout + 0x14, header(first));
        std::vector<TFrame> frames;
        for (int n = 0; n < Frames; ++n) {
            if (n == Crossing) {
                m.WriteHalfword(game->secondary.counter, 0);
                m.WriteWord(Layout + 0x14, header(second));
            }
            m.Queued.clear();
            m.Write(QueueCount, QByteArray(1, '\0'));
            m.Write(FadedPalette8, QByteArray(32, '\0'));
            m.Call(RomAddress + quint32(entries.animateTiles));
            frames.push_back({ m.Queued, m.Read(FadedPalette8, 32) });
        }
        return frames;
    }

    // Every secondary tileset (or the game's chosen ones), crossing into the
    // next one. Pairs with a tileset in skipped are counted in skippedFrames.
    int DifferingFrames(
        const QByteArray& installed, int& copies, qint32 skipped = -1, int* skippedFrames = nullptr)
    {
        std::vector<qint32> secondaries = game->pairs;
        for (qint32 n = 0; game->pairs.empty() && n < qint32(game->tilesets.size()); ++n)
            if (game->tilesets[size_t(n)].secondary)
                secondaries.push_back(n);
        int differing = 0;
        for (size_t k = 0; k < secondaries.size(); ++k) {
            const qint32 first = secondaries[k], second = secondaries[(k + 1) % secondaries.size()];
            const qint32 primary = PrimaryOf(first);
            const auto expected = RunGame(primary, first, second);
            const auto actual = RunInstalled(installed, primary, first, second);
            int here = 0;
            for (int n = 0; n < Frames; ++n) {
                copies += int(expected[size_t(n)].copies.size())
                    + (expected[size_t(n)].palette != QByteArray(32, '\0') ? 1 : 0);
                paletteFrames += expected[size_t(n)].palette != QByteArray(32, '\0') ? 1 : 0;
                if (expected[size_t(n)] != actual[size_t(n)]) {
                    if (here == 0)
                        std::cout << "  " << game->name << " tilesets " << primary << "/" << first << "->"
                                  << second << ": first difference in frame " << n + 1
                                  << (expected[size_t(n)].copies != actual[size_t(n)].copies ? " (copies)"
                                                                                             : " (palette 8)")
                                  << "\n";
                    ++here;
                }
            }
            if (first == skipped || second == skipped) {
                if (skippedFrames)
                    *skippedFrames += here;
            } else {
                differing += here;
            }
        }
        return differing;
    }

    // What map editors leave in the image: map 0.0's layout pointed at a
    // copy of tileset 0's header, two more layouts sharing a copy of the
    // animated secondary's in free space, and one whose secondary lies
    // outside the file. Returns the two copies' offsets.
    std::pair<qint32, qint32> AddMapEditorsHeaders(qint32 secondary = 1)
    {
        constexpr qint32 Copies = 0x1F000, MapHeaders = 0x1400, Layouts = 0x1600;
        constexpr int AddedMaps = 4;
        EXPECT_EQ(image.Image().mid(Copies, 48), QByteArray(48, '\0'));
        EXPECT_EQ(image.Image().mid(MapHeaders, 0x300), QByteArray(0x300, '\0'));
        const qint32 copyOf0 = Copies, copyOf1 = Copies + 24;
        const auto table = [this](qint32 n) { return TilesetHeaderOffset(chain.tilesetTable, romType, n); };
        image.Bytes(copyOf0, image.Image().mid(table(0), 24));
        image.Bytes(copyOf1, image.Image().mid(table(secondary), 24));
        image.Pointer(chain.layout + 0x10, copyOf0).Pointer(chain.layout + 0x14, table(secondary));
        const qint32 secondaries[AddedMaps] = { copyOf1, table(secondary), copyOf1, -1 };
        for (int m = 0; m < AddedMaps; ++m) {
            const qint32 header = MapHeaders + 0x20 * m, layout = Layouts + 0x20 * m;
            image.Pointer(chain.bank0Maps + 4 * (m + 1), header).Pointer(header, layout);
            image.Pointer(layout + 0x10, table(0));
            if (secondaries[m] >= 0)
                image.Pointer(layout + 0x14, secondaries[m]);
            else
                image.Word(layout + 0x14, 0x08FFFF00); // outside the 128 KiB file
        }
        return { copyOf0, copyOf1 };
    }

    const TGame* game = nullptr;
    int paletteFrames = 0; // in which the game's code wrote palette 8
    QByteArray gameRom;
    QList<TTimingNote> notes;
};

TEST_F(GameSetTimingTest, FireRedRunsAsTheGameInEveryFrame)
{
    Prepare(FireRed);
    const QByteArray exact = Install(TGameTiming::Exact);
    EXPECT_TRUE(notes.isEmpty()) << notes.size() << " notes, the first: "
                                 << (notes.isEmpty() ? std::string() : notes[0].Reason.toStdString());
    int copies = 0;
    const int differing = DifferingFrames(exact, copies);
    EXPECT_GT(copies, 1000);
    std::cout << "[figures] FireRed set, extended routine: " << differing << " differing frames over "
              << Frames << " frames of each of 6 pairs\n";
    EXPECT_EQ(differing, 0);
}

TEST_F(GameSetTimingTest, RubyRunsAsTheGameInEveryFrame)
{
    Prepare(Ruby);
    const QByteArray exact = Install(TGameTiming::Exact);
    EXPECT_TRUE(notes.isEmpty()) << notes.size() << " notes, the first: "
                                 << (notes.isEmpty() ? std::string() : notes[0].Reason.toStdString());
    int copies = 0;
    const int differing = DifferingFrames(exact, copies);
    EXPECT_GT(copies, 1000);
    std::cout << "[figures] Ruby set, extended routine: " << differing << " differing frames over " << Frames
              << " frames of each of 13 pairs\n";
    EXPECT_EQ(differing, 0);
    const int table = DifferingFrames(Install(TGameTiming::Table), copies);
    std::cout << "[figures] Ruby set, table routine: " << table << " differing frames\n";
    EXPECT_GT(table, 0) << "rotations and the 240-frame counter differ under the table routine";
}
// Emerald's set: every tile animation runs as the game's. The Battle Dome
// writes the palette buffers itself, which no header made from copies can
// say: it keeps its table header, and a note says why.
TEST_F(GameSetTimingTest, EmeraldRunsAsTheGameInEveryFrame)
{
    Prepare(Emerald);
    // Where the game keeps its headers: the two pointer words after 57.
    for (qint32 n : { 0, 57, 58, 61, 65, 74 })
        ASSERT_EQ(TilesetHeaderOffset(chain.tilesetTable, romType, n),
            chain.tilesetTable + 24 * n + (n > 57 ? 8 : 0));
    const qint32 gap = chain.tilesetTable + 24 * 58;
    const QByteArray exact = Install(TGameTiming::Exact);
    EXPECT_EQ(exact.mid(gap, 8), gameRom.mid(gap, 8)) << "the pointer words stay as they were";
    ASSERT_FALSE(notes.isEmpty());
    for (const TTimingNote& note : notes) {
        std::cout << "[figures] Emerald set, note on tileset " << note.Tileset << ": "
                  << note.Reason.toStdString() << " " << note.Effect.toStdString() << "\n";
        EXPECT_EQ(note.Tileset, BattleDome) << note.Reason.toStdString();
    }
    EXPECT_TRUE(notes[0].Reason.contains(QLatin1String("writes memory itself")))
        << notes[0].Reason.toStdString();

    TTilesetAnimData dome;
    LoadTileset(*config, BattleDome, dome.Tileset, dome.Palette);
    dome.Count = ReadAnimHeaders(rom, dome.Headers, dome.Tileset);
    ASSERT_EQ(dome.Count, 1);
    EXPECT_EQ(dome.Headers[0], TRoutineConversion::PaletteAnimHeader(RomAddress + quint32(em_dome_palettes)));

    int copies = 0, domeFrames = 0;
    const int differing = DifferingFrames(exact, copies, BattleDome, &domeFrames);
    EXPECT_GT(copies, 1000);
    EXPECT_GT(paletteFrames, 1000) << "the Battle Dome's code writes palette 8 every fourth frame";
    const size_t pairs = Emerald.pairs.size();
    std::cout << "[figures] Emerald set, extended routine: " << state->Last + 1 << " headers ("
              << (state->Last + 1) * TAnimHeader::Size << " bytes) stored; " << differing
              << " differing frames over " << Frames << " frames of each of " << pairs - 2
              << " pairs without the Battle Dome; " << domeFrames
              << " in the 2 pairs with it (palette 8 written by the game in " << paletteFrames
              << " frames)\n";
    EXPECT_EQ(differing, 0);
    int tableDome = 0;
    const int table = DifferingFrames(Install(TGameTiming::Table), copies, BattleDome, &tableDome);
    std::cout << "[figures] Emerald set, table routine: " << table << " differing frames over " << Frames
              << " frames of each of " << pairs - 2 << " pairs; " << tableDome
              << " in the 2 with the Battle Dome\n";
    EXPECT_GT(table, 0)
        << "rotations, the 240-frame counter and the Battle Pyramid differ under the table routine";
}

// Load Animations reads every installed table back, with the tileset's own
// counter length.
TEST_F(GameSetTimingTest, TheEditorLoadsEveryTilesetOfTheInstalledSet)
{
    // Each game's counter lengths other than 256 (Emerald's past its table's pointer words too).
    const struct {
        const TGame* game;
        std::map<qint32, quint16> lengths;
    } games[] = { { &Ruby, { { 9, 128 }, { 10, 240 }, { 12, 128 } } },
        { &Emerald, { { 44, 128 }, { 46, 240 }, { 58, 128 } } } };
    for (const auto& g : games) {
        SCOPED_TRACE(g.game->name);
        Prepare(*g.game);
        Install(TGameTiming::Exact);
        const TAnimHeaderArray installed = state->Headers.mid(0, state->Last + 1);
        const auto exact = FindExactRoutine(rom, *config);
        ASSERT_TRUE(exact);
        EXPECT_FALSE(exact->FirstVersion);
        qint32 first = 0;
        for (qint32 n = 0; n < qint32(g.game->tilesets.size()); ++n) {
            SCOPED_TRACE(n);
            TTilesetAnimData loaded;
            LoadTileset(*config, n, loaded.Tileset, loaded.Palette);
            loaded.Count = ReadAnimHeaders(rom, loaded.Headers, loaded.Tileset);
            EXPECT_NO_THROW(LoadAnimData(rom, loaded));
            EXPECT_EQ(loaded.Headers.mid(0, loaded.Count), installed.mid(first, loaded.Count));
            first += loaded.Count;
            const auto length = g.lengths.find(n);
            EXPECT_EQ(TilesetCounterLength(*exact, loaded.Tileset.Header),
                length == g.lengths.end() ? 256 : length->second);
        }
        EXPECT_EQ(first, installed.size());
    }
}

// The table routine's notes are measured against the game's code: General's
// flowers (a 5-step cycle under a 640-frame counter) drift too, not only the
// remainder phases.
TEST_F(GameSetTimingTest, TheTableRoutinesNotesNameEveryAnimationThatDiffers)
{
    Prepare(FireRed);
    const QByteArray table = Install(TGameTiming::Table);
    // Each noted animation by the tile it copies to.
    QStringList measured;
    for (const TTimingNote& note : notes) {
        if (!note.Reason.contains(QLatin1String("Run against the game's own code")))
            continue;
        auto loaded = std::make_unique<TTilesetAnimData>();
        LoadTileset(*config, note.Tileset, loaded->Tileset, loaded->Palette);
        loaded->Count = ReadAnimHeaders(rom, loaded->Headers, loaded->Tileset);
        for (qint32 a : note.Animations)
            measured << QStringLiteral("%1:tile %2").arg(note.Tileset).arg(loaded->Headers.at(a).StartTile);
    }
    EXPECT_TRUE(measured.contains(QStringLiteral("0:tile 508"))) << measured.join(" | ").toStdString();
    EXPECT_TRUE(measured.contains(QStringLiteral("1:tile 744"))) << measured.join(" | ").toStdString();
    EXPECT_TRUE(measured.contains(QStringLiteral("4:tile 976"))) << measured.join(" | ").toStdString();
    EXPECT_FALSE(measured.contains(QStringLiteral("0:tile 464"))) << "sand runs as the game's";
    int copies = 0;
    const int differing = DifferingFrames(table, copies);
    std::cout << "[figures] FireRed set, table routine: " << differing << " differing frames over " << Frames
              << " frames of each of 6 pairs\n";
    EXPECT_GT(differing, 0);
}

// Ruby's rotations (Rustboro, Ever Grande, Mauville) test timer AND 7 as
// the routine does; only the step each place shows differs. Every note says
// what the game does and what the routine will do.
TEST_F(GameSetTimingTest, EveryTableNoteSaysWhatTheGameAndTheRoutineDo)
{
    for (const TGame* g : { &FireRed, &Ruby, &Emerald }) {
        SCOPED_TRACE(g->name);
        Prepare(*g);
        Install(TGameTiming::Table);
        EXPECT_FALSE(notes.isEmpty());
        for (const TTimingNote& note : notes) {
            const QString text = note.Reason + QLatin1String(" | ") + note.Effect;
            std::cout << "[note] " << g->name << " tileset " << note.Tileset << ": " << text.toStdString() << "\n";
            EXPECT_NE(note.Effect, QLatin1String("It runs differently from the game.")) << text.toStdString();
            EXPECT_TRUE(text.contains(QLatin1String("game"))) << "what the game does: " << text.toStdString();
            EXPECT_TRUE(text.contains(QLatin1String("routine")) || note.Effect.startsWith(QLatin1String("It ")))
                << "what the routine will do: " << text.toStdString();
        }
    }
}

TEST_F(GameSetTimingTest, RubysRotationNotesNameTheStepOffsetPerPlace)
{
    Prepare(Ruby);
    Install(TGameTiming::Table);
    ASSERT_FALSE(notes.isEmpty());
    QStringList rotations;
    QList<TTimingNote> mauville;
    for (const TTimingNote& note : notes) {
        const std::string text = (note.Reason + QLatin1String(" | ") + note.Effect).toStdString();
        EXPECT_FALSE(note.Reason.contains(QLatin1String("timer % 1 "))) << text;
        EXPECT_FALSE(note.Reason.contains(QLatin1String("% "))) << "no remainder: the game tests timer AND 7 " << text;
        EXPECT_FALSE(note.Effect.contains(QLatin1String("instead of every frame"))) << text;
        if (note.Reason.contains(QLatin1String("one step behind the one before")))
            rotations << QString::number(note.Tileset);
        if (note.Tileset == 3)
            mauville << note;
    }
    // Rustboro (2) and Ever Grande (5) rotate over eight places.
    EXPECT_EQ(rotations, QStringList({ "2", "5" }));
    // Mauville's two tables by __umodsi3 give no header here: its note says what the game animates.
    ASSERT_EQ(mauville.size(), 1);
    EXPECT_TRUE(mauville[0].Reason.contains(QLatin1String("to tiles 608 to 668 (16 places) that no header")))
        << mauville[0].Reason.toStdString();
    EXPECT_TRUE(mauville[0].Effect.contains(QLatin1String("In the game each gets 16 to 17 new pictures in 256 "
                                                          "frames; the routine leaves them as they are.")))
        << mauville[0].Effect.toStdString();
}

// Each counter form of the start-up routines: a small constant, a shifted
// constant, a copy of the primary's maximum, and of its counter.
TEST_F(GameSetTimingTest, RunningTheStartupRoutinesGivesEachTilesetsCounter)
{
    const struct {
        const TGame* game;
        qint32 tileset;
        quint32 length;
        bool followsPrimary;
        bool animated;
    } cases[] = {
        { &FireRed, 0, 640, false, true },
        { &FireRed, 1, 120, false, true },
        { &FireRed, 3, 256, false, true },
        { &FireRed, 4, 160, false, true },
        { &FireRed, 6, 0, false, false },
        { &Ruby, 0, 256, false, true },
        { &Ruby, 2, 256, false, true },
        { &Ruby, 3, 256, true, true },
        { &Ruby, 6, 256, true, true },
        { &Ruby, 9, 128, false, true },
        { &Ruby, 10, 240, false, true },
        { &Ruby, 13, 256, false, false },
        { &Emerald, 0, 256, false, true },
        { &Emerald, 1, 256, false, false },
        { &Emerald, 5, 256, true, true },
        { &Emerald, 13, 256, false, true },
        { &Emerald, 44, 128, false, true },
        { &Emerald, 46, 240, false, true },
        { &Emerald, 58, 128, false, true },
        { &Emerald, 65, 256, false, true },
        { &Emerald, 74, 0, false, false },
    };
    const TGame* prepared = nullptr;
    QList<TTilesetSchedule> schedules;
    for (const auto& c : cases) {
        if (prepared != c.game) {
            Prepare(*c.game);
            schedules = RecordSchedules(rom, *config);
            prepared = c.game;
        }
        SCOPED_TRACE(std::string(c.game->name) + " tileset " + std::to_string(c.tileset));
        const TTilesetSchedule& s = schedules[c.tileset];
        EXPECT_TRUE(s.Recorded) << s.Problem.toStdString();
        EXPECT_EQ(s.Length, c.length);
        EXPECT_EQ(s.FollowsPrimaryCounter, c.followsPrimary);
        EXPECT_EQ(s.Frames.isEmpty(), !c.animated);
    }
    // The Battle Dome's per-frame routine writes the palette buffers.
    EXPECT_FALSE(schedules[BattleDome].Recorded);
    EXPECT_TRUE(schedules[BattleDome].Problem.contains(QLatin1String("writes memory itself")))
        << schedules[BattleDome].Problem.toStdString();
    EXPECT_EQ(FileBytes(), gameRom) << "running the code leaves the ROM as it was";
}
// A ROM map editors have changed: the table stays where the other maps
// find it, the two copies are numbered after it (ascending offset), and
// Insert Routine gives each copy its own table. Run on the emulated GBA, the
// copied secondary header gives the game's copies under the extended routine
// and the original header's under the table routine; the copied general
// header as primary does the same. In each game's set.
TEST_F(GameSetTimingTest, HeadersMapEditorsAddedRunAsTheOriginals)
{
    const struct {
        const TGame* game;
        qint32 secondary; // an animated one, paired with tileset 0
    } games[] = { { &FireRed, 1 }, { &Ruby, 2 }, { &Emerald, 2 } };
    for (const auto& g : games) {
        SCOPED_TRACE(g.game->name);
        Prepare(*g.game);
        const auto [copyOf0, copyOf1] = AddMapEditorsHeaders(g.secondary);
        const QByteArray exact = Install(TGameTiming::Exact); // Open() checks FirstTilesetHeader
        const qint32 count = qint32(g.game->tilesets.size());
        ASSERT_EQ(config->TilesetCount(), count + 2);
        EXPECT_EQ(config->TilesetHeaderAt(count), copyOf0);
        EXPECT_EQ(config->TilesetHeaderAt(count + 1), copyOf1);
        const qint32 field = AnimPtrPosition(romType);
        const qint32 general = TilesetHeaderOffset(chain.tilesetTable, romType, 0);
        const qint32 original = TilesetHeaderOffset(chain.tilesetTable, romType, g.secondary);
        for (const auto& [copy, of] : { std::pair { copyOf0, general }, std::pair { copyOf1, original } }) {
            const quint32 animPtr = WordAt(exact, copy + field);
            EXPECT_NE(animPtr, 0u);
            EXPECT_EQ(animPtr & 1, 0u) << "a table, not the start-up routine";
            EXPECT_NE(animPtr, WordAt(exact, of + field)) << "a table of its own";
        }
        for (const TTimingNote& note : notes)
            EXPECT_LT(note.Tileset, count) << note.Reason.toStdString();

        const auto game = RunGame(0, g.secondary, g.secondary);
        int copies = 0;
        for (const TFrame& f : game)
            copies += int(f.copies.size());
        EXPECT_GT(copies, 500);
        EXPECT_EQ(RunInstalledAt(exact, general, copyOf1, copyOf1), game);
        EXPECT_EQ(RunInstalledAt(exact, copyOf0, copyOf1, copyOf1), game);
        std::cout << "[figures] " << g.game->name << " set with copied headers, extended routine: tilesets 0/"
                  << g.secondary << " through the copies queue " << copies << " copies over " << Frames
                  << " frames, the same as the game's code on the original headers\n";

        const QByteArray table = Install(TGameTiming::Table);
        const auto originals = RunInstalledAt(table, general, original, original);
        EXPECT_EQ(RunInstalledAt(table, general, copyOf1, copyOf1), originals);
        EXPECT_EQ(RunInstalledAt(table, copyOf0, copyOf1, copyOf1), originals);
    }
}

// A header a map editor adds after Insert Routine, a copy of the game's own
// with its start-up routine: Load Rom names it, the repair gives it a table
// of its own, and it then runs as the original (under the extended routine
// as the game's code). A field that is no start-up routine stops the repair
// before anything is written.
TEST_F(GameSetTimingTest, AHeaderAddedAfterInsertRoutineIsNamedAndConverted)
{
    constexpr qint32 Added = 0x1F030, NotCode = 0x1F048, MapHeader = 0x1400, Layout = 0x1600;
    for (TGameTiming timing : { TGameTiming::Table, TGameTiming::Exact }) {
        SCOPED_TRACE(timing == TGameTiming::Exact ? "exact" : "table");
        asker.Answers.clear(); // the refused repair below leaves its answer
        Prepare(FireRed);
        const qint32 general = TilesetHeaderOffset(chain.tilesetTable, romType, 0);
        const qint32 celadon = TilesetHeaderOffset(chain.tilesetTable, romType, 1);
        image.Image() = Install(timing);
        image.Bytes(Added, gameRom.mid(celadon, 24));
        image.Pointer(chain.bank0Maps + 4, MapHeader).Pointer(MapHeader, Layout);
        image.Pointer(Layout + 0x10, general).Pointer(Layout + 0x14, Added);
        Open();
        const qint32 count = qint32(FireRed.tilesets.size());
        const QList<TUnconvertedTileset> found = UnconvertedTilesets(rom, *config);
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found[0], (TUnconvertedTileset { count, Added, WordAt(gameRom, celadon + 16), true }));
        EXPECT_TRUE(UnconvertedText(found).startsWith(QStringLiteral("Tileset 7 ($01F030) holds")))
            << UnconvertedText(found).toStdString();

        // sorrel-cli names it at the open and its repair writes the same bytes.
        const QString copy = path + QStringLiteral(".cli.gba");
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(path, copy));
        QTemporaryDir home;
        const CliRun cli
            = RunCli({ QStringLiteral("repair"), copy, QStringLiteral("--at"), QStringLiteral("0xB800"),
                         QStringLiteral("--settings"), dir.Dir(), QStringLiteral("--no-backup") },
                home.path());
        ASSERT_EQ(cli.Status, 0) << cli.Err.toStdString();
        EXPECT_TRUE(cli.Err.contains(QStringLiteral("\"sorrel-cli repair\" converts it.")))
            << cli.Err.toStdString();

        asker.Answers << 0xB800;
        TTilesetRepair repair(rom, *config, asker);
        ASSERT_TRUE(repair.Convert(found));
        EXPECT_EQ(ReadWholeFile(copy), FileBytes());
        EXPECT_TRUE(UnconvertedTilesets(rom, *config).isEmpty());
        const QByteArray repaired = FileBytes();
        const qint32 originalTable = qint32(WordAt(repaired, celadon + 16) & 0x1FFFFFF);
        EXPECT_EQ(repair.Counts(), QList<qint32> { quint8(repaired[originalTable + 15]) });
        const auto original = RunInstalledAt(repaired, general, celadon, celadon);
        EXPECT_EQ(RunInstalledAt(repaired, general, Added, Added), original);
        if (timing == TGameTiming::Exact) {
            EXPECT_EQ(original, RunGame(0, 1, 1));
        }

        // A second added header whose field is neither code nor a table.
        image.Image() = repaired;
        image.Bytes(NotCode, gameRom.mid(celadon, 24)).Word(NotCode + 16, 0x08001234);
        image.Pointer(Layout + 0x14, NotCode);
        image.Pointer(chain.bank0Maps + 8, MapHeader + 0x20).Pointer(MapHeader + 0x20, Layout + 0x20);
        image.Pointer(Layout + 0x30, general).Pointer(Layout + 0x34, Added);
        Open();
        const QList<TUnconvertedTileset> mixed = UnconvertedTilesets(rom, *config);
        ASSERT_EQ(mixed.size(), 1);
        EXPECT_FALSE(mixed[0].StartupRoutine);
        const QByteArray before = FileBytes();
        asker.Answers << 0xBC00;
        EXPECT_THROW(TTilesetRepair(rom, *config, asker).Convert(mixed), EDataError);
        EXPECT_EQ(FileBytes(), before);
    }
}
// sorrel-cli on the image map editors changed: the install report names the
// two headers outside the table with their tables, and repair finds nothing
// left to do.
TEST_F(GameSetTimingTest, TheCliInstallReportNamesTheHeadersOutsideTheTable)
{
    Prepare(FireRed);
    const auto [copyOf0, copyOf1] = AddMapEditorsHeaders();
    Open();
    QTemporaryDir home;
    const QStringList common { QStringLiteral("--settings"), dir.Dir(), QStringLiteral("--no-backup") };
    const CliRun info = RunCli(
        { QStringLiteral("info"), path, QStringLiteral("--json"), QStringLiteral("--settings"), dir.Dir() },
        home.path());
    ASSERT_EQ(info.Status, 0) << info.Err.toStdString();
    EXPECT_EQ(info.Json["firstTilesetHeader"].toInt(), chain.tilesetTable);
    const QJsonArray added = info.Json["addedTilesetHeaders"].toArray();
    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(added[1].toObject()["tileset"].toInt(), qint32(FireRed.tilesets.size()) + 1);
    EXPECT_EQ(added[1].toObject()["header"].toInt(), copyOf1);
    const CliRun install
        = RunCli(QStringList { QStringLiteral("install"), path, QStringLiteral("--at"),
                     QStringLiteral("0xA000"), QStringLiteral("--timing"), QStringLiteral("exact") }
                + common,
            home.path());
    ASSERT_EQ(install.Status, 0) << install.Err.toStdString();
    std::cout << "[figures] sorrel-cli install --timing exact on the FireRed set with copied headers:\n"
              << install.Out.toStdString();
    for (qint32 copy : { copyOf0, copyOf1 })
        EXPECT_TRUE(install.Out.contains(
            QStringLiteral("(header at $%1, outside the table)")
                .arg(QString::number(copy, 16).toUpper().rightJustified(6, QLatin1Char('0')))
                .toLatin1()))
            << copy;
    const CliRun repair = RunCli(
        QStringList { QStringLiteral("repair"), path, QStringLiteral("--auto"), QStringLiteral("--json") }
            + common,
        home.path());
    ASSERT_EQ(repair.Status, 0) << repair.Err.toStdString();
    EXPECT_TRUE(repair.Json["converted"].toArray().isEmpty());
}
} // namespace GameSetTiming
