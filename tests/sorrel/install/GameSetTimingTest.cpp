// A game's whole set of animated tilesets in the forms its compiled code has
// (tests/support/thumb/games: FireRed's and Ruby's), converted and installed
// by Insert Routine with exact timing; the game's code and the installed
// routine then run side by side on the emulated GBA for 4096 frames with a
// connection crossing, for every secondary tileset.
#include "GameSets.h"
#include "GbaMachine.h"
#include "InstallFixture.h"
#include "anim/InstalledRoutine.h"
#include "anim/TilesetHeader.h"
#include "anim/TilesetLoading.h"
#include "anim/TilesetSchedule.h"

#include <iostream>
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

struct TSide {
    quint32 counter, max, callback;
};
struct TTileset {
    qint32 startup; // 0 = none
    bool secondary;
};
struct TGame {
    const char* name;
    const char* code;
    TSide primary, secondary;
    std::vector<TTileset> tilesets;
};

const TGame FireRed { "FireRed", "BPRE", { 0x03000FAE, 0x03000FB0, 0x03000FB8 },
    { 0x03000FB2, 0x03000FB4, 0x03000FBC },
    { { fr_init_general, false }, { fr_init_celadon, true }, { fr_init_vermilion_gym, true },
        { fr_init_celadon_gym, true }, { fr_init_silph, true }, { fr_init_mt_ember, true }, { 0, true } } };
const TGame Ruby { "Ruby", "AXVE", { 0x030006C2, 0x030006C4, 0x030006CC },
    { 0x030006C6, 0x030006C8, 0x030006D0 },
    { { rs_init_general, false }, { rs_init_building, false }, { rs_init_rustboro, true },
        { rs_init_mauville, true }, { rs_init_lavaridge, true }, { rs_init_ever_grande, true },
        { rs_init_pacifidlog, true }, { rs_init_cave, true }, { rs_init_bike_shop, true },
        { rs_init_underwater, true }, { rs_init_sootopolis_gym, true }, { rs_init_mauville_gym, true },
        { rs_init_elite_four, true }, { rs_init_petalburg, true }, { 0, true } } };

using TFrame = std::vector<TQueuedCopy>;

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
            count(game->primary);
            count(game->secondary);
            call(game->primary);
            call(game->secondary);
            frames.push_back(m.Queued);
        }
        return frames;
    }

    // The game's start-up code still clears the counters at the same moments.
    std::vector<TFrame> RunInstalled(
        const QByteArray& bytes, qint32 primary, qint32 first, qint32 second) const
    {
        TGbaMachine m(bytes);
        m.HookQueueRoutine(GameSymbol::AppendTilesetAnimToBuffer);
        m.WriteWord(MapHeaderRam, Layout);
        const auto header = [this](qint32 n) {
            return RomAddress + quint32(TilesetHeaderOffset(chain.tilesetTable, romType, n));
        };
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
            m.Call(RomAddress + quint32(entries.animateTiles));
            frames.push_back(m.Queued);
        }
        return frames;
    }

    // Every secondary tileset, crossing into the next one.
    int DifferingFrames(const QByteArray& installed, int& copies)
    {
        std::vector<qint32> secondaries;
        for (qint32 n = 0; n < qint32(game->tilesets.size()); ++n)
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
                copies += int(expected[size_t(n)].size());
                if (expected[size_t(n)] != actual[size_t(n)]) {
                    if (here == 0)
                        std::cout << "  " << game->name << " tilesets " << primary << "/" << first << "->"
                                  << second << ": first difference in frame " << n + 1 << "\n";
                    ++here;
                }
            }
            differing += here;
        }
        return differing;
    }

    const TGame* game = nullptr;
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
// Load Animations reads every installed table back, with the tileset's own
// counter length.
TEST_F(GameSetTimingTest, TheEditorLoadsEveryTilesetOfTheInstalledSet)
{
    Prepare(Ruby);
    Install(TGameTiming::Exact);
    const TAnimHeaderArray installed = state->Headers.mid(0, state->Last + 1);
    const auto exact = FindExactRoutine(rom, *config);
    ASSERT_TRUE(exact);
    EXPECT_FALSE(exact->FirstVersion);
    const quint16 lengths[] = { 256, 256, 256, 256, 256, 256, 256, 256, 256, 128, 240, 256, 128, 256, 256 };
    qint32 first = 0;
    for (qint32 n = 0; n < qint32(Ruby.tilesets.size()); ++n) {
        SCOPED_TRACE(n);
        TTilesetAnimData loaded;
        LoadTileset(*config, n, loaded.Tileset, loaded.Palette);
        loaded.Count = ReadAnimHeaders(rom, loaded.Headers, loaded.Tileset);
        EXPECT_NO_THROW(LoadAnimData(rom, loaded));
        EXPECT_EQ(loaded.Headers.mid(0, loaded.Count), installed.mid(first, loaded.Count));
        first += loaded.Count;
        EXPECT_EQ(TilesetCounterLength(*exact, loaded.Tileset.Header), lengths[n]);
    }
    EXPECT_EQ(first, installed.size());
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
    EXPECT_EQ(FileBytes(), gameRom) << "running the code leaves the ROM as it was";
}
} // namespace GameSetTiming
