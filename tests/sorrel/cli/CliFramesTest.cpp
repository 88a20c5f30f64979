// SPDX-License-Identifier: GPL-2.0-or-later
// import --frames on the installed demo ROM, and exports that cannot be
// written whole (a full file system, a folder that cannot be written).
#include "CliDemoFixture.h"
#include "gfx/IndexedPng.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Every test starts from the demo ROM with the routine installed; its bytes are kept to check
// refused runs against.
class CliFrames : public CliDemoTest {
protected:
    void SetUp() override
    {
        CliDemoTest::SetUp();
        Install(rom);
        installed = ReadWholeFile(rom);
    }
    QByteArray installed;
};

TEST_F(CliFrames, AFolderOfNumberedPicturesGivesTheAnimationItsSteps)
{
    // Anim 0 of tileset 0 has four steps; a folder of six exported frames makes it six.
    const QString folder = Path("anim/water");
    QDir().mkpath(folder);
    for (int step = 0; step < 4; ++step)
        ASSERT_EQ(Run({ "export", rom, "0", "0", "--step", QString::number(step),
                      QDir(folder).filePath(QStringLiteral("%1.png").arg(step)) })
                      .Status,
            0);
    // Steps 4 and 5 are copies of steps 0 and 1, so the imported animation's frames can be checked
    // against the exported ones.
    QFile::copy(QDir(folder).filePath("0.png"), QDir(folder).filePath("4.png"));
    QFile::copy(QDir(folder).filePath("1.png"), QDir(folder).filePath("5.png"));

    // Six steps do not fit in the four-step frames' place, so without --at or --auto the import is
    // refused and the ROM left as installed.
    const CliRun refused = Run({ "import", rom, "0", "0", folder, "--frames" });
    EXPECT_EQ(refused.Status, 1) << "six steps need a new place: --at or --auto";
    EXPECT_TRUE(ReadWholeFile(rom) == installed);

    const CliRun run = Run({ "import", rom, "0", "0", folder, "--frames", "--auto", "--no-backup", "--json" });
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Json["steps"].toInt(), 6);
    EXPECT_EQ(run.Json["approximatedPixels"].toInt(), 0);
    const CliRun list = Run({ "list", rom, "0", "--json" });
    const QJsonObject anim = list.Json["animations"][0].toObject();
    EXPECT_EQ(anim["stepCount"].toInt(), 6);
    // Bit 0 of the flags must be set, because six is not a power of two.
    EXPECT_EQ(anim["flags"].toInt() & 1, 1) << "six steps run modular";
    const QJsonArray pointers = anim["framePtrs"].toArray();
    const QByteArray now = ReadWholeFile(rom);
    const auto frame = [&](int step) { return now.mid(qint32(pointers[step].toInteger() & 0x01FFFFFF), 128); };
    EXPECT_EQ(frame(4), frame(0));
    EXPECT_EQ(frame(5), frame(1));
    // Frames 0 and 1 must differ, or the two equalities above would prove nothing.
    EXPECT_NE(frame(1), frame(0));
}

TEST_F(CliFrames, AnExportThatDoesNotFitFailsAndLeavesNoFile)
{
    // A file system of 16 KiB, filled up, in a mount namespace of its own.
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        GTEST_SKIP() << "no unshare";
    const QString mount = Path("small");
    QDir().mkpath(mount);
    // unshare -r -m gives the script its own mount namespace as a mapped root. The script mounts a
    // 16 KiB tmpfs at $1, exiting with 77 if it cannot, and fills it with 16384 zero bytes. After
    // shift, the remaining arguments are the CLI and its export arguments; it lists what is left
    // in $0/small and exits with the CLI's status.
    const QString script = QStringLiteral(
        "mount -t tmpfs -o size=16k tmpfs \"$1\" || exit 77\n"
        "head -c 16384 /dev/zero > \"$1/fill\" 2>/dev/null\n"
        "shift\n"
        "\"$@\"; status=$?\n"
        "ls \"$0\"/small\n"
        "exit $status\n");
    // HOME and XDG_CONFIG_HOME point at the test's config folder, so the child process uses the
    // test's settings.
    const auto runFull = [&](const QStringList& exportArguments, QString& listing, QString& err) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), Path("config"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), Path("config"));
        process.setProcessEnvironment(env);
        process.start(unshare,
            QStringList { "-r", "-m", "sh", "-c", script, tmp.path(), mount, QStringLiteral(SORREL_CLI) }
                + exportArguments);
        process.waitForFinished(60000);
        listing = QString::fromUtf8(process.readAllStandardOutput());
        err = QString::fromUtf8(process.readAllStandardError());
        return process.exitCode();
    };
    const QStringList animationExport { "export", rom, "0", "1" };
    const QStringList mapExport { "map", rom, "0.0" };
    const struct {
        QStringList command;
        QStringList options;
        const char* file;
    } cases[] = { { animationExport, { "--sheet" }, "sheet.png" }, { animationExport, {}, "frame.bmp" },
        { animationExport, { "--gif" }, "anim.gif" }, { mapExport, {}, "map.png" },
        { mapExport, { "--frames", "8" }, "map.gif" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QString listing, err;
        const int status = runFull(
            c.command + QStringList { QDir(mount).filePath(QLatin1String(c.file)) } + c.options, listing, err);
        // Status 77 means the tmpfs could not be mounted, so the whole test is skipped rather than
        // failed.
        if (status == 77)
            GTEST_SKIP() << "cannot mount a tmpfs here: " << err.toStdString();
        EXPECT_EQ(status, 1) << err.toStdString();
        EXPECT_TRUE(err.contains(QLatin1String("No space left on device"))) << err.toStdString();
        // No partial picture or palette file may be left in the full file system.
        EXPECT_FALSE(listing.contains(QLatin1String(".png")) || listing.contains(QLatin1String(".bmp"))
            || listing.contains(QLatin1String(".gif")) || listing.contains(QLatin1String(".pal")))
            << "left behind: " << listing.toStdString();
    }
}

TEST_F(CliFrames, AnExportIntoAFolderThatCannotBeWrittenSaysWhy)
{
    // None of the three nested folders exists, so the sheet cannot be opened for writing; the run
    // must fail with a reason on stderr and report nothing as written.
    const CliRun run = Run({ "export", rom, "0", "1", "--sheet", Path("no/such/folder/sheet.png") });
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(run.Err.contains(QLatin1String("could not be written"))) << run.Err.toStdString();
    EXPECT_FALSE(run.Out.contains("written to"));
}

} // namespace
