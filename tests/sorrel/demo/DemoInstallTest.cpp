// SPDX-License-Identifier: GPL-2.0-or-later
// Insert Routine on the demo ROM, end to end: the installed table-driven
// routine must animate exactly what the demo's own code animated, and Load
// Animations must then find the tables.
#include "DemoDrawings.h"
#include "DemoLayout.h"
#include "DemoQueue.h"
#include "DemoRomImage.h"
#include "GbaMachine.h"
#include "RomBuilder.h"
#include "ScriptedFreeOffsetAsker.h"
#include "SorrelTestSupport.h"
#include "anim/RoutineInstall.h"
#include "anim/TilesetLoading.h"
#include "config/Configuration.h"
#include "gameview/TilesetScene.h"
#include "rom/Rom.h"

#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>

namespace {
class DemoInstall : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        path = tmp.filePath(QStringLiteral("demo.gba"));
        WriteWholeFile(path, DemoRom());
        rom.FileName = path;
        rom.OpenFile();
        ASSERT_TRUE(rom.Opened);
        config = std::make_unique<TConfiguration>(rom, QStringLiteral(SORREL_PROGRAM_DIR));
        config->LoadConfiguration();
    }

    TInsertRoutineResult Install(TGameTiming timing = TGameTiming::Table)
    {
        asker.Answers << config->SuchBeginn;
        TRoutineInstallation installation(rom, *config, asker);
        const TInsertRoutineResult result = installation.InsertRoutineCommand(*state, timing);
        notes = installation.TimingNotes();
        return result;
    }

    // The copies of 4096 frames after the full start-up of map 0.
    static std::vector<std::vector<TQueued>> Run(const QByteArray& bytes)
    {
        TGbaMachine machine(bytes);
        EnterFirstMap(machine, bytes);
        machine.Call(DEMO_INIT_TILESET_ANIMS);
        std::vector<std::vector<TQueued>> frames;
        for (int frame = 0; frame < 4096; ++frame) {
            machine.Call(DEMO_UPDATE_TILESET_ANIMS);
            // Copies to different places within one frame land in the same
            // vertical blank: their order does not matter.
            std::vector<TQueued> copies = QueuedCopies(machine);
            std::sort(copies.begin(), copies.end(), [](const TQueued& a, const TQueued& b) {
                return std::tie(a.Destination, a.Source, a.Size) < std::tie(b.Destination, b.Source, b.Size);
            });
            frames.push_back(copies);
        }
        return frames;
    }

    QList<TTimingNote> notes;

    QTemporaryDir tmp;
    QString path;
    TRom rom;
    MessageRecorder messages;
    std::unique_ptr<TConfiguration> config;
    std::unique_ptr<TTilesetAnimData> state = std::make_unique<TTilesetAnimData>();
    ScriptedFreeOffsetAsker asker;
};

// Every animation but the two the timing notes name runs as the demo's code
// ran it; those two run as the table routine can time them.
TEST_F(DemoInstall, TheInstalledRoutineAnimatesWhatTheDemoCodeDid)
{
    ASSERT_EQ(Install(), TInsertRoutineResult::Installed);
    ASSERT_EQ(asker.Asked.size(), 1);
    EXPECT_EQ(asker.Asked[0], qMakePair((5 + DEMO_BLOOM_BEDS) * 16 + 332, QStringLiteral("Change Routine")));
    EXPECT_EQ(rom.ReadHexString(config->animate_tiles + 16, 6), QStringLiteral("000001210902"));
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Errors().join(QStringLiteral(" | ")).toStdString();

    rom.CloseFile();
    const QByteArray installed = ReadWholeFile(path);
    TGbaMachine machine(installed);
    EnterFirstMap(machine, installed);
    for (quint32 frame = 1; frame <= 600; ++frame) {
        machine.Call(DEMO_UPDATE_TILESET_ANIMS);
        ASSERT_EQ(QueuedCopies(machine), ExpectedTableCopies(DemoRom(), frame % 256)) << "frame " << frame;
    }
}

// With exact game timing the converted tables, rotated beds and the % 12 jet
// included, animate in every frame what the demo's own code animates.
TEST_F(DemoInstall, WithExactTimingEveryFrameIsTheDemoCodes)
{
    ASSERT_EQ(Install(TGameTiming::Exact), TInsertRoutineResult::Installed);
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Errors().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(notes.isEmpty()) << notes.size() << " animations keep the table timing, the first: "
                                 << (notes.isEmpty() ? std::string() : notes[0].Reason.toStdString());
    rom.CloseFile();
    const auto game = Run(DemoRom()), exact = Run(ReadWholeFile(path));
    int differing = 0, first = -1;
    for (size_t n = 0; n < game.size(); ++n)
        if (game[n] != exact[n]) {
            ++differing;
            first = first < 0 ? int(n) + 1 : first;
        }
    EXPECT_EQ(differing, 0) << "first in frame " << first;
}

// The tileset view plays the demo's own code (run on the emulated GBA) before
// Insert Routine and the extended routine's tables after it: the same picture
// in every frame, both tilesets of the pair animated.
TEST_F(DemoInstall, TheTilesetViewShowsTheGameCodesFramesBeforeAndAfterExactInstallation)
{
    const auto playback = [&](qint32 tileset, bool installed) {
        auto data = std::make_unique<TTilesetAnimData>();
        LoadTileset(*config, tileset, data->Tileset, data->Palette);
        if (installed) {
            data->Count = ReadAnimHeaders(rom, data->Headers, data->Tileset);
            LoadAnimData(rom, *data);
        }
        return BuildTilesetPlayback(*config, *data, 1 - tileset, RoutineTimingOf(rom, *config));
    };
    const auto game = playback(0, false);
    ASSERT_EQ(Install(TGameTiming::Exact), TInsertRoutineResult::Installed);
    const auto exact = playback(1, true);
    int changed = 0;
    QImage last = game->Sheet().Image();
    for (qint64 frame = 1; frame <= 1024; ++frame) {
        game->AdvanceTo(frame);
        exact->AdvanceTo(frame);
        ASSERT_EQ(game->Sheet().Image(), exact->Sheet().Image()) << "frame " << frame;
        changed += game->Sheet().Image() != last;
        last = game->Sheet().Image();
    }
    EXPECT_GT(changed, 100) << "the game's code animates the pair";
}

// The model of the table routine differs from the demo's code only in the
// blooming beds and the jet.
TEST(DemoTableModel, DiffersFromTheDemoCodeOnlyWhereTheNotesSay)
{
    const quint32 jet = DEMO_VRAM + DEMO_JET_TILE * 32;
    const auto noted = [&](const TQueued& q) { return q.Destination >= BedVram(0) && q.Destination <= jet; };
    int bedFrames = 0, jetFrames = 0;
    for (quint32 t = 0; t < 256; ++t) {
        std::vector<TQueued> game = ExpectedCopies(DemoRom(), t), table = ExpectedTableCopies(DemoRom(), t);
        const auto differs = [&](quint32 from, quint32 to) {
            const auto pick = [&](const std::vector<TQueued>& all) {
                std::vector<TQueued> some;
                std::copy_if(all.begin(), all.end(), std::back_inserter(some),
                    [&](const TQueued& q) { return q.Destination >= from && q.Destination <= to; });
                return some;
            };
            return pick(game) != pick(table);
        };
        bedFrames += differs(BedVram(0), BedVram(DEMO_BLOOM_BEDS - 1));
        jetFrames += differs(jet, jet);
        std::erase_if(game, noted);
        std::erase_if(table, noted);
        ASSERT_EQ(game, table) << "timer " << t;
    }
    EXPECT_EQ(bedFrames, 7 * 32) << "every bed but bed 0, on each of its frames";
    EXPECT_GT(jetFrames, 0);
}

TEST_F(DemoInstall, AfterwardsTheSettingsStillResolveAndTheAnimationsLoad)
{
    ASSERT_EQ(Install(), TInsertRoutineResult::Installed);
    TConfiguration reloaded(rom, QStringLiteral(SORREL_PROGRAM_DIR));
    reloaded.LoadConfiguration();
    EXPECT_EQ(reloaded.animate_tiles, config->animate_tiles);
    EXPECT_EQ(reloaded.MOD_R0_R1, config->MOD_R0_R1);
    EXPECT_EQ(reloaded.FirstTilesetHeader, config->FirstTilesetHeader);

    const struct {
        int tileset;
        int count;
        QByteArray firstFrame;
    } cases[]
        = { { 0, 3, DemoFlowerFrame(0) }, { 1, 2 + DEMO_BLOOM_BEDS, DemoFountainFrame(0) }, { 2, 0, {} } };
    for (const auto& c : cases) {
        LoadTileset(reloaded, c.tileset, state->Tileset, state->Palette);
        state->Count = ReadAnimHeaders(rom, state->Headers, state->Tileset);
        ASSERT_EQ(state->Count, c.count) << c.tileset;
        LoadAnimData(rom, *state);
        if (c.count > 0) {
            EXPECT_EQ(*state->Anims[0].Frames[0], c.firstFrame) << c.tileset;
        }
    }
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Errors().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(DemoInstall, ASecondInsertRoutineIsRefused)
{
    ASSERT_EQ(Install(), TInsertRoutineResult::Installed);
    rom.CloseFile();
    const QByteArray once = ReadWholeFile(path);
    rom.OpenFile();
    EXPECT_EQ(Install(), TInsertRoutineResult::NotOwnRoutine);
    EXPECT_EQ(messages.Errors(), QStringList { QStringLiteral("Routine is allready inserted.") });
    rom.CloseFile();
    EXPECT_EQ(ReadWholeFile(path), once);
}
} // namespace
