// SPDX-License-Identifier: GPL-2.0-or-later
// install: the same bytes as the window's Insert Routine, the place checked
// as a repoint answer, all or nothing, the backup, and --dry-run.
#include "CliDemoFixture.h"
#include "DialogScript.h"
#include "ScriptedFreeOffsetAsker.h"
#include "SorrelTestSupport.h"
#include "anim/AnimModel.h"
#include "anim/RoutineInstall.h"
#include "anim/TimingNotes.h"
#include "config/Configuration.h"
#include "freespace/NumberText.h"
#include "rom/Rom.h"
#include "rom/RomBackup.h"
#include "ui/CommandGuard.h"
#include "ui/RepointForm.h"
#include "ui/SorrelMainForm.h"

#include <QListWidget>
#include <QPushButton>
#include <memory>

namespace {

// The core's Insert Routine on a ROM image in memory, part 2 at the given place.
struct CoreInstall {
    // Members are built in declaration order, so rom and asker exist before config and
    // installation take references to them; the body then opens the image, loads the
    // configuration, queues the one answer and runs Insert Routine.
    CoreInstall(const QByteArray& image, qint32 part2, TGameTiming timing)
        : config(rom, QStringLiteral(SORREL_PROGRAM_DIR))
        , installation(rom, config, asker)
    {
        rom.OpenInMemory(image);
        config.LoadConfiguration();
        // The single queued answer is the offset handed back when the installation asks where part
        // 2 goes.
        asker.Answers << part2;
        // state is already built by its default member initializer when the body runs, so
        // dereferencing it here is valid.
        result = installation.InsertRoutineCommand(*state, timing);
    }
    // Declared first, so it is built before and destroyed after every other member.
    MessageRecorder quiet;
    TRom rom;
    TConfiguration config;
    ScriptedFreeOffsetAsker asker;
    TRoutineInstallation installation;
    std::unique_ptr<TTilesetAnimData> state = std::make_unique<TTilesetAnimData>();
    TInsertRoutineResult result = TInsertRoutineResult::Aborted;
};

// Load Rom and Insert Routine in the window; the user searches in the
// repoint dialog as it opens and takes the first place it lists.
QString InsertRoutineInTheWindow(const QString& path)
{
    MessageRecorder messages;
    QStringList errorBoxes;
    // Error boxes are collected instead of shown, and the previous handler is put back at the end;
    // only EXPECT is used in this function, so nothing returns early before it is restored.
    const ErrorBoxHandler previous = SetErrorBoxHandler([&](QWidget*, const QString& m) { errorBoxes << m; });
    TRom rom;
    TConfiguration config(rom, QStringLiteral(SORREL_PROGRAM_DIR));
    const auto state = std::make_unique<TTilesetAnimData>();
    ScriptedChooser chooser;
    // The chooser's one answer is the file that Load Rom opens.
    chooser.Answers << path;
    QString chosen;
    {
        TSorrelMainForm window(rom, config, *state, chooser);
        TRepointForm repoint(rom, config, &window);
        window.SetFreeOffsetAsker(repoint);
        DialogScript user(repoint);
        // The step runs while the repoint dialog is open: OK searches, the current result's text
        // is read, then Repoint takes that place. The text must be read before Repoint closes the
        // dialog.
        user.Steps = { [&] {
            repoint.findChild<QPushButton*>(QStringLiteral("Cmd_OK"))->click();
            chosen = repoint.findChild<QListWidget*>(QStringLiteral("Lst_Result"))->currentItem()->text();
            repoint.findChild<QPushButton*>(QStringLiteral("Cmd_Repoint"))->click();
        } };
        // Load Rom has to come before Insert Routine, which works on the loaded ROM.
        window.findChild<QPushButton*>(QStringLiteral("Cmd_LoadRom"))->click();
        window.findChild<QPushButton*>(QStringLiteral("Cmd_InsertRoutine"))->click();
        // The dialog must open exactly once, so the step ran once.
        EXPECT_EQ(user.Shown, 1);
    }
    SetErrorBoxHandler(previous);
    EXPECT_TRUE(errorBoxes.isEmpty()) << errorBoxes.join('\n').toStdString();
    rom.CloseFile();
    return chosen;
}

TEST_F(CliDemoTest, InstallAutoWritesWhatTheWindowWritesAtTheSamePlace)
{
    // The window works on its own copy so the two results can be compared byte for byte.
    const QString windowRom = Copy(QStringLiteral("window.gba"));
    const CliRun run = Run({ "install", rom, "--auto", "--no-backup", "--json" });
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    const QString chosen = InsertRoutineInTheWindow(windowRom);

    const qint32 part2 = run.Json["part2"]["offset"].toInt();
    // The CLI's --auto place must be the first place the repoint dialog lists, written the same
    // way.
    EXPECT_EQ(OffsetText(part2), chosen);
    EXPECT_EQ(part2, 0x72C000) << "SuchBeginn of FireRed, free in the demo";
    const QByteArray installed = ReadWholeFile(rom);
    EXPECT_FALSE(installed == Demo());
    EXPECT_TRUE(installed == ReadWholeFile(windowRom)) << "the same bytes as the window";

    // Where everything went, as the ROM now holds it.
    const QJsonObject headers = run.Json["headers"].toObject();
    // The headers start 316 bytes past part 2, rounded up to a multiple of 16: 0x72C000 + 316 =
    // 0x72C13C, plus 15 is 0x72C14B, and clearing the low four bits gives 0x72C140.
    EXPECT_EQ(headers["offset"].toInt(), (part2 + 316 + 15) & ~15);
    EXPECT_EQ(run.Json["part1"]["size"].toInt(), 88);
    int animations = 0;
    for (const QJsonValue& t : run.Json["tilesets"].toArray())
        animations += t["animations"].toInt();
    EXPECT_GT(animations, 0);
    // One header per animation: the header count must equal the sum of every tileset's animations.
    EXPECT_EQ(headers["count"].toInt(), animations);
    // The first tileset's table begins where the headers begin.
    EXPECT_EQ(run.Json["tilesets"][0]["table"].toInt(), headers["offset"].toInt());

    // The timing notes are the installation's own.
    const CoreInstall core(Demo(), part2, TGameTiming::Table);
    ASSERT_EQ(core.result, TInsertRoutineResult::Installed);
    const TRoutineInstallation& installation = core.installation;
    EXPECT_TRUE(core.rom.View() == installed);
    ASSERT_FALSE(installation.TimingNotes().isEmpty()) << "the demo has animations timed unlike the routine";
    QList<TTimingNote> reported;
    for (const QJsonValue& n : run.Json["timingNotes"].toArray()) {
        // The aggregate order is tileset, animations, reason, effect; animations starts empty and
        // is filled from the JSON array below.
        TTimingNote note { n["tileset"].toInt(), {}, n["reason"].toString(), n["effect"].toString() };
        for (const QJsonValue& a : n["animations"].toArray())
            note.Animations << a.toInt();
        reported << note;
    }
    // List equality checks the notes in the installation's order, each field included.
    EXPECT_EQ(reported, installation.TimingNotes());
    // A fresh copy is used because rom is already installed and a second install is refused.
    const CliRun text = Run({ "install", Copy(QStringLiteral("text.gba")), "--auto", "--no-backup" });
    EXPECT_TRUE(text.Out.contains("timing notes:\n  tileset 1, ")) << text.Out.toStdString();
    // --no-backup leaves backup null and creates no backup file at all.
    EXPECT_TRUE(run.Json["backup"].isNull());
    EXPECT_FALSE(HasBackups());
}

TEST_F(CliDemoTest, ADryRunPredictsTheWritesAndChangesNothing)
{
    const CliRun dry = Run({ "install", rom, "--auto", "--dry-run", "--json" });
    ASSERT_EQ(dry.Status, 0) << dry.Err.toStdString();
    EXPECT_TRUE(dry.Json["dryRun"].toBool());
    // The dry run must leave the file equal to the demo and create nothing.
    EXPECT_TRUE(ReadWholeFile(rom) == Demo());
    EXPECT_FALSE(HasBackups()) << "no backup either";

    const CliRun real = Run({ "install", rom, "--auto", "--json" });
    ASSERT_EQ(real.Status, 0) << real.Err.toStdString();
    EXPECT_FALSE(real.Json["writes"].toArray().isEmpty());
    // The dry run's predicted writes and part 2 must equal the real ones; the non-empty check
    // above keeps this from passing on two empty lists.
    EXPECT_EQ(dry.Json["writes"], real.Json["writes"]);
    EXPECT_EQ(dry.Json["part2"], real.Json["part2"]);

    // The backup is the ROM as it was before the change.
    const QStringList backups = TRomBackup::BackupsOf(rom);
    // Exactly one backup comes from the one real install; the dry run added none.
    ASSERT_EQ(backups.size(), 1);
    EXPECT_EQ(real.Json["backup"].toString(), backups[0]);
    EXPECT_TRUE(ReadWholeFile(backups[0]) == Demo());
}

// Refusals leave the file as it was and make no backup. The questions of the
// core get their safe answer, No.
TEST_F(CliDemoTest, RefusedInstallationsLeaveTheRomByteIdentical)
{
    // Each case gives a place through --at and the text Err must contain; all four fail with the
    // same JSON error, and only Err says why.
    const struct {
        const char* what;
        QStringList options;
        const char* said;
    } cases[] = {
        { "at or below 1024", { "--at", "$100" }, "does not write at or below" },
        { "outside the file", { "--at", "$2000000" }, "outside the file" },
        { "over the game's data", { "--at", "$1000" }, "answered: No" },
        { "over a place the command writes", { "--at", "$2D4A94" }, "which this command writes" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun run = Run(QStringList { "install", rom, "--json" } + c.options);
        EXPECT_EQ(run.Status, 1);
        ASSERT_TRUE(run.IsJson);
        EXPECT_FALSE(run.Json["ok"].toBool());
        EXPECT_EQ(run.Json["error"].toString(), "Inserting Routine aborted.");
        EXPECT_TRUE(run.Err.contains(c.said)) << run.Err.toStdString();
        // Each refusal is checked against the demo bytes and the absence of backups inside the
        // loop, so a later case cannot hide an earlier write.
        EXPECT_TRUE(ReadWholeFile(rom) == Demo());
        EXPECT_FALSE(HasBackups());
    }

    // A second install on an installed ROM is refused with status 1 and leaves its bytes as they
    // were.
    Install(rom);
    const QByteArray installed = ReadWholeFile(rom);
    const CliRun again = Run({ "install", rom, "--auto" });
    EXPECT_EQ(again.Status, 1);
    EXPECT_TRUE(again.Err.contains("Routine is allready inserted.")) << again.Err.toStdString();
    EXPECT_TRUE(ReadWholeFile(rom) == installed);
}

// Where the backup cannot be written, the window asks whether to go on
// without one; sorrel-cli answers No and writes nothing.
TEST_F(CliDemoTest, NoBackupNoChange)
{
    // A plain file takes the path the backup folder would need, so the backup cannot be written.
    WriteWholeFile(Path("backups"), "a file where the folder would go");
    const CliRun run = Run({ "install", rom, "--auto" });
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(run.Err.contains("Change the ROM without a backup?")) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains("answered: No"));
    EXPECT_TRUE(ReadWholeFile(rom) == Demo());

    // With --no-backup no backup is needed, so the same command then goes through and changes the
    // ROM.
    EXPECT_EQ(Run({ "install", rom, "--auto", "--no-backup" }).Status, 0);
    EXPECT_FALSE(ReadWholeFile(rom) == Demo());
}

} // namespace

// --timing exact installs the extended routine: the bytes the core writes at
// the same place, and afterwards the shipped settings still read the ROM.
TEST_F(CliDemoTest, TimingExactInstallsTheExtendedRoutineAndTheRomStillLoads)
{
    // The test's own copy shadows the fixture's rom, so the exact install does not touch it.
    const QString rom = Copy(QStringLiteral("exact.gba"));
    const CliRun run = Run({ "install", rom, "--auto", "--timing", "exact", "--no-backup", "--json" });
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Json["timing"].toString(), QStringLiteral("exact"));
    EXPECT_EQ(run.Json["counterLengths"]["primary"].toInt(), 256);
    // Each animated tileset's own counter length, as its start-up routine set it.
    for (const QJsonValue entry : run.Json["tilesets"].toArray())
        if (entry["animations"].toInt() > 0)
            EXPECT_EQ(entry["counterLength"].toInt(), 256) << entry["tileset"].toInt();
    const QByteArray installed = ReadWholeFile(rom);

    // The core with Exact timing at the CLI's place must write the same bytes.
    const CoreInstall core(Demo(), run.Json["part2"]["offset"].toInt(), TGameTiming::Exact);
    ASSERT_EQ(core.result, TInsertRoutineResult::Installed);
    EXPECT_TRUE(core.rom.View() == installed);

    const CliRun info = Run({ "info", rom, "--json" });
    ASSERT_EQ(info.Status, 0) << info.Err.toStdString();
    EXPECT_EQ(info.Json["routineTiming"].toString(), QStringLiteral("exact"));
    EXPECT_EQ(Run({ "list", rom, "0" }).Status, 0);
    // Asking for another timing on an exact install ends with status 2, while repeating the same
    // timing ends with status 1.
    EXPECT_EQ(Run({ "install", rom, "--auto", "--timing", "fast" }).Status, 2);
    EXPECT_EQ(Run({ "install", rom, "--auto", "--timing", "exact" }).Status, 1) << "installed once only";
}
