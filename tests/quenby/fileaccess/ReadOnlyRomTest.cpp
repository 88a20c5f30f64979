// SPDX-License-Identifier: GPL-2.0-or-later
// A ROM the user may not write is refused before anything happens: no
// automatic backup, no write, and a message that says the file is read-only.
#include "CliFixture.h"

#include <QFile>
#include <unistd.h>

using namespace quenby_test;

namespace {
class ReadOnlyRom : public QuenbyCliTest { };

// As a user without the right to write the file. Root may write any file, so
// the test runs quenby-cli as "nobody" then.
TEST_F(ReadOnlyRom, IsRefusedBeforeAnyBackupWithAMessageThatSaysSo)
{
    DoorRom("BPRE", 3).WriteTo(RomPath());
    const QByteArray before = Rom();
    WriteWholeFile(Path("door.bin"), QByteArray(384, char(0x11)));
    QFile::setPermissions(RomPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    for (const QString& path : { dir.path(), cliSettings.path() })
        QFile::setPermissions(path, QFile::Permissions(0x7777));
    QFile::setPermissions(Path("door.bin"), QFile::Permissions(0x4444));

    QStringList arguments { "import", RomPath(), "1", Path("door.bin"), "--backup", "--settings",
        cliSettings.path() };
    CliRun run;
    if (::geteuid() == 0)
        run = RunCliProcess(
            QStringList { "--reuid=65534", "--regid=65534", "--clear-groups", QUENBY_CLI } + arguments,
            "setpriv");
    else
        run = RunCliProcess(arguments);
    EXPECT_EQ(run.Status, 1) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains("is read-only")) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains("Nothing was written and no backup was made.")) << run.Err.toStdString();
    EXPECT_FALSE(run.Err.contains("could not be put back")) << run.Err.toStdString();
    EXPECT_FALSE(run.Err.contains("a copy of the ROM was saved")) << run.Err.toStdString();
    EXPECT_TRUE(Backups().isEmpty()) << Backups().join(' ').toStdString();
    EXPECT_EQ(Rom(), before);
}
} // namespace
