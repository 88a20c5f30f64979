// SPDX-License-Identifier: GPL-2.0-or-later
// Help, version and usage errors: what scripts rely on before any ROM is read.
#include "CliFixture.h"

using namespace quenby_test;

namespace {
// One malformed command line, run against a real ROM. `why` labels the case in failure output, and
// every "ROM" argument becomes the ROM's path before the run.
struct UsageCase {
    const char* why;
    QStringList arguments; // "ROM" stands for an existing ROM
};

// Names the case in a failure instead of its bytes.
void PrintTo(const UsageCase& c, std::ostream* os)
{
    *os << c.why << ": quenby-cli " << c.arguments.join(QLatin1Char(' ')).toStdString();
}

// Each UsageCase listed at the end of the suite runs this fixture once, with a freshly written
// ROM.
class CliUsage : public QuenbyCliTest, public testing::WithParamInterface<UsageCase> { };

TEST_P(CliUsage, IsExitStatus2WithTheReasonOnStandardErrorAndTheRomUntouched)
{
    // A valid 4-door FireRed image is written first, so a failing case can only be refused for its
    // arguments, not for an unreadable ROM. Its bytes are kept so the run can be shown to leave
    // them as they were.
    DoorRom("BPRE", 4).WriteTo(RomPath());
    const QByteArray before = Rom();
    QStringList arguments = GetParam().arguments;
    // replaceInStrings replaces the substring in every argument. The cases use "ROM" only as a
    // whole argument, so only those become the path.
    arguments.replaceInStrings(QStringLiteral("ROM"), RomPath());
    const CliRun run = Cli(arguments);
    // Usage errors exit with 2. The refusal tests in the other files expect 1, so scripts can tell
    // a bad command line from a refused operation.
    EXPECT_EQ(run.Status, 2) << GetParam().why;
    EXPECT_TRUE(run.Out.isEmpty()) << run.Out.toStdString();
    // Nothing goes to standard output, so a script parsing it sees no partial result, and each
    // message on standard error carries the program's name as its prefix.
    EXPECT_TRUE(run.Err.startsWith("quenby-cli: ")) << run.Err.toStdString();
    // The ROM is compared byte for byte and the backup folder must stay empty, so argument checks
    // must finish before any write or backup.
    EXPECT_EQ(Rom(), before);
    EXPECT_TRUE(Backups().isEmpty());
}

// "amount above 999" uses 1000, the first value out of range. "resize with two places" gives both
// --auto and --at. "from without auto" passes --from with --at, where only --auto searches.
INSTANTIATE_TEST_SUITE_P(Cases, CliUsage,
    testing::Values(UsageCase { "no command", {} }, UsageCase { "unknown command", { "frobnicate", "ROM" } },
        UsageCase { "missing ROM", { "info" } }, UsageCase { "extra argument", { "list", "ROM", "more" } },
        UsageCase { "unknown option", { "info", "ROM", "--bogus" } },
        UsageCase { "option of another command", { "info", "ROM", "--dry-run" } },
        UsageCase { "resize without a place", { "resize", "ROM", "5" } },
        UsageCase { "resize with two places", { "resize", "ROM", "5", "--auto", "--at", "98000" } },
        UsageCase { "amount not a number", { "resize", "ROM", "five", "--auto" } },
        UsageCase { "amount above 999", { "resize", "ROM", "1000", "--auto" } },
        UsageCase { "offset not hexadecimal", { "resize", "ROM", "5", "--at", "98G00" } },
        UsageCase { "from without auto", { "resize", "ROM", "5", "--at", "98000", "--from", "100" } },
        UsageCase { "backup and no-backup", { "resize", "ROM", "5", "--auto", "--backup", "--no-backup" } },
        UsageCase { "door zero", { "export", "ROM", "0", "out.bin" } },
        UsageCase { "door not a number", { "import", "ROM", "one", "in.bin" } },
        UsageCase { "file neither bin nor png", { "import", "ROM", "1", "door.gif" } },
        UsageCase { "palette outside 1-13", { "export", "ROM", "1", "out.png", "--palette", "14" } }));

// Help and version need no ROM, so this plain test calls RunCliProcess directly instead of the
// parameterized fixture.
TEST(CliHelp, HelpAndVersionGoToStandardOutputWithStatus0)
{
    const CliRun help = RunCliProcess({ "--help" });
    EXPECT_EQ(help.Status, 0);
    EXPECT_TRUE(help.Out.startsWith("Usage: quenby-cli [options] COMMAND")) << help.Out.toStdString();
    // The general help must name each of the five commands with its argument placeholders.
    for (const char* command :
        { "info ROM", "list ROM", "export ROM DOOR OUT", "import ROM DOOR FILE", "resize ROM AMOUNT" })
        EXPECT_TRUE(help.Out.contains(command)) << command;
    EXPECT_TRUE(help.Err.isEmpty());

    // The per-command help for resize lists its options, with the value placeholders of those that
    // take one.
    const CliRun resizeHelp = RunCliProcess({ "resize", "--help" });
    EXPECT_EQ(resizeHelp.Status, 0);
    for (const char* option : { "--at <OFFSET>", "--auto", "--from <OFFSET>", "--force", "--dry-run",
             "--no-backup", "--backup", "--json", "--settings <DIR>" })
        EXPECT_TRUE(resizeHelp.Out.contains(option)) << option;

    const CliRun version = RunCliProcess({ "--version" });
    EXPECT_EQ(version.Status, 0);
    // The whole output is compared, newline included, so the program's version text must match the
    // QUENBY_VERSION the test was built with.
    EXPECT_EQ(version.Out, QByteArray("quenby-cli ") + QUENBY_VERSION + "\n");
}
} // namespace
