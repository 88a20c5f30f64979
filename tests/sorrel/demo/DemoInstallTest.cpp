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
#include "rom/Rom.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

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

    TInsertRoutineResult Install()
    {
        asker.Answers << config->SuchBeginn;
        return TRoutineInstallation(rom, *config, asker).InsertRoutineCommand(*state);
    }

    QTemporaryDir tmp;
    QString path;
    TRom rom;
    MessageRecorder messages;
    std::unique_ptr<TConfiguration> config;
    std::unique_ptr<TTilesetAnimData> state = std::make_unique<TTilesetAnimData>();
    ScriptedFreeOffsetAsker asker;
};

TEST_F(DemoInstall, TheInstalledRoutineAnimatesWhatTheDemoCodeDid)
{
    ASSERT_EQ(Install(), TInsertRoutineResult::Installed);
    ASSERT_EQ(asker.Asked.size(), 1);
    EXPECT_EQ(asker.Asked[0], qMakePair(4 * 16 + 332, QStringLiteral("Change Routine")));
    EXPECT_EQ(rom.ReadHexString(config->animate_tiles + 16, 6), QStringLiteral("000001210902"));
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Errors().join(QStringLiteral(" | ")).toStdString();

    rom.CloseFile();
    const QByteArray installed = ReadWholeFile(path);
    TGbaMachine machine(installed);
    EnterFirstMap(machine, installed);
    for (quint32 frame = 1; frame <= 600; ++frame) {
        machine.Call(DEMO_UPDATE_TILESET_ANIMS);
        ASSERT_EQ(QueuedCopies(machine), ExpectedCopies(DemoRom(), frame % 256)) << "frame " << frame;
    }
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
    } cases[] = { { 0, 3, DemoFlowerFrame(0) }, { 1, 1, DemoFountainFrame(0) }, { 2, 0, {} } };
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
