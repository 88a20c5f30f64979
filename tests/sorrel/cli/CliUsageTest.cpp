// SPDX-License-Identifier: GPL-2.0-or-later
// The command line itself: help, version, and the usage errors (status 2),
// which never touch the ROM.
#include "CliDemoFixture.h"

namespace {

TEST_F(CliDemoTest, HelpAndVersionSucceedOnStandardOutput)
{
    // --version exits 0, prints text starting with the program name and a space on standard
    // output, and leaves standard error empty.
    const CliRun version = Run({ QStringLiteral("--version") });
    EXPECT_EQ(version.Status, 0);
    EXPECT_TRUE(version.Out.startsWith("sorrel-cli ")) << version.Out.toStdString();
    EXPECT_TRUE(version.Err.isEmpty());

    const CliRun help = Run({ QStringLiteral("--help") });
    EXPECT_EQ(help.Status, 0);
    // The general help must name every subcommand's synopsis, both write options and the exit
    // status section; the streamed name shows which text is missing.
    for (const char* command : { "info ROM", "install ROM", "list ROM TILESET", "export ROM", "import ROM",
             "--dry-run", "--no-backup", "Exit status" })
        EXPECT_TRUE(help.Out.contains(command)) << command;

    // Help after a subcommand gives that subcommand's usage line instead of the general help,
    // still with status 0.
    const CliRun installHelp = Run({ QStringLiteral("install"), QStringLiteral("--help") });
    EXPECT_EQ(installHelp.Status, 0);
    EXPECT_TRUE(installHelp.Out.startsWith("Usage: sorrel-cli install ROM (--at OFFSET | --auto)"));
}

TEST_F(CliDemoTest, UsageErrorsExitWithTwoAndWriteNothing)
{
    const QString r = rom;
    // Each case breaks the grammar in one way: no or unknown command, unknown option, missing or
    // extra operands, an option the subcommand does not accept, clashing or unparsable placements,
    // wrong file extensions, a bad export option combination, or a settings folder that does not
    // exist.
    const QList<QStringList> cases {
        {},
        { "bogus" },
        { "--frobnicate", "info", r },
        { "info" },
        { "info", r, "extra" },
        { "info", r, "--auto" }, // an option the subcommand does not take
        { "install", r }, // no place named
        { "install", r, "--at", "$800000", "--auto" },
        { "install", r, "--at", "somewhere" },
        { "install", r, "--at", "-5" },
        { "list", r, "many" },
        { "export", r, "0", "0", "out.txt" },
        { "export", r, "0", "0", "--sheet", "out.bmp" },
        { "export", r, "0", "0", "--gif", "out.png" },
        { "export", r, "0", "0", "--step", "1", "--sheet", "out.png" },
        { "export", r, "0", "0", "--palette", "16", "out.png" },
        { "export", r, "0", "0", "--zoom", "5", "out.gif" },
        { "export", r, "0", "0", "--zoom", "2", "out.png" },
        { "import", r, "0", "0", "in.png", "--step", "1", "--sheet" },
        { "import", r, "0", "0", "in.txt" },
        { "install", r, "--auto", "--settings", Path("nowhere") },
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        // --json is added to every case: even in JSON mode a usage error must leave standard
        // output empty and report a prefixed message on standard error.
        const CliRun run = Run(arguments + QStringList { "--json" });
        EXPECT_EQ(run.Status, 2) << run.Err.toStdString();
        EXPECT_TRUE(run.Out.isEmpty()) << run.Out.toStdString();
        EXPECT_TRUE(run.Err.startsWith("sorrel-cli: ")) << run.Err.toStdString();
    }
    // Checked once after the loop, so any case that had written to or backed up the ROM fails
    // here.
    EXPECT_TRUE(ReadWholeFile(rom) == Demo());
    EXPECT_FALSE(HasBackups());
}

} // namespace
