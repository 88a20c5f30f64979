// SPDX-License-Identifier: GPL-2.0-or-later
// Small games of the window tests with their own settings file (--settings).
#include "CliDemoFixture.h"
#include "MainWindowFixture.h"

namespace {

// The folder of programDir is passed as --settings, so the CLI reads the settings file written
// there.
class CliSmallGame : public CliDemoTest {
protected:
    QString Settings() const { return programDir.Dir(); }
    TestProgramDir programDir;
};

TEST_F(CliSmallGame, TheSettingsFolderNamedIsRead)
{
    // FireRed settings describe the small game, which already carries the installed routine's
    // signature.
    programDir.WriteSettings(FireRedSettings());
    const QString game = TestGame(InstalledSignature).WriteTo(Path("small.gba"));
    const QByteArray before = ReadWholeFile(game);
    const CliRun run = Run({ "info", game, "--settings", Settings(), "--json" });
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Json["offsetEntries"][0]["name"].toString(), "animate_tiles");
    EXPECT_EQ(run.Json["offsetEntries"][0]["offset"].toInt(), AnimateTiles);
    EXPECT_EQ(run.Json["mapBankTable"].toInt(), MapChainLayout().mapBankTable);
    EXPECT_TRUE(run.Json["routineInstalled"].toBool());

    // Without them, the shipped settings search patterns the small game does
    // not have, and the game cannot be loaded, as in the window.
    const CliRun shipped = Run({ "info", game, "--json" });
    EXPECT_EQ(shipped.Status, 1);
    EXPECT_TRUE(shipped.Err.contains("MapBankHeader")) << shipped.Err.toStdString();

    // Installing over an installed routine is refused with status 1, and the game's bytes stay as
    // they were.
    const CliRun install = Run({ "install", game, "--auto", "--settings", Settings() });
    EXPECT_EQ(install.Status, 1);
    EXPECT_TRUE(install.Err.contains("Routine is allready inserted."));
    EXPECT_TRUE(ReadWholeFile(game) == before);
}

// Game code "ABCD" is unknown, so both info and install fail with an error naming it in the JSON.
// A missing file also gives status 1, and no run writes to the game or leaves a backup.
TEST_F(CliSmallGame, AnUnknownGameIsRefused)
{
    programDir.WriteSettings(FireRedSettings());
    const QString game = TestGame(OwnRoutineSignature, "ABCD").WriteTo(Path("other.gba"));
    const QByteArray before = ReadWholeFile(game);
    for (const QStringList& arguments :
        QList<QStringList> { { "info", game }, { "install", game, "--auto" } }) {
        const CliRun run = Run(arguments + QStringList { "--settings", Settings(), "--json" });
        EXPECT_EQ(run.Status, 1);
        EXPECT_TRUE(run.Json["error"].toString().contains("Unknown Rom Type")) << run.Err.toStdString();
    }
    EXPECT_EQ(Run({ "info", Path("absent.gba") }).Status, 1);
    EXPECT_TRUE(ReadWholeFile(game) == before);
    EXPECT_FALSE(HasBackups());
}

} // namespace
