// SPDX-License-Identifier: GPL-2.0-or-later
// import: all-or-nothing, backed up as the window does, and --dry-run.
#include "CliFixture.h"

using namespace quenby_test;

namespace {
// Shared fixture for import. CliImportBackup derives from it, so both use the same ROM and file
// helpers.
class CliImport : public QuenbyCliTest { };

// Byte i is seed + 7·i, wrapping at 256. With seed 5 the bytes run 5, 12, 19, and so on. Because 7
// and 256 share no factor, each run of 256 bytes holds every value once. A shifted copy or another
// seed's block therefore shows up as a mismatch.
QByteArray Pattern(char seed)
{
    QByteArray block(768, '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char(seed + i * 7);
    return block;
}

TEST_F(CliImport, BinAndPngRoundTripThroughExport)
{
    // The whole 768-byte pattern lands on this Emerald door, as the comparison below checks.
    DoorRom("BPEE", 3).WriteTo(RomPath());
    WriteWholeFile(Path("new.bin"), Pattern(5));
    const CliRun run = Cli({ "import", RomPath(), "1", Path("new.bin"), "--no-backup", "--json" });
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_EQ(Rom().mid(DoorGraphics(0), 768), Pattern(5));
    const QJsonObject json = run.Json();
    EXPECT_FALSE(json["dryRun"].toBool());
    // A single change record describes the write: its offset is door 1's graphics, and "after" is
    // the new bytes as lower-case hex.
    ASSERT_EQ(json["changes"].toArray().size(), 1);
    EXPECT_EQ(json["changes"][0]["offset"].toInteger(), DoorGraphics(0));
    EXPECT_EQ(json["changes"][0]["after"].toString(), QString::fromLatin1(Pattern(5).toHex()));

    // Door 1 through a sheet into door 3: the same 768 bytes arrive.
    ASSERT_EQ(Cli({ "export", RomPath(), "1", Path("door1.png") }).Status, 0);
    // Door 1 is exported as a PNG sheet and imported into door 3. This only matches if decoding
    // the sheet gives back exactly the bytes it was drawn from.
    ASSERT_EQ(Cli({ "import", RomPath(), "3", Path("door1.png"), "--no-backup" }).Status, 0);
    EXPECT_EQ(Rom().mid(DoorGraphics(2), 768), Pattern(5));
    // Exporting door 3 to .bin returns the pattern, closing the round trip.
    ASSERT_EQ(Cli({ "export", RomPath(), "3", Path("door3.bin") }).Status, 0);
    EXPECT_EQ(ReadWholeFile(Path("door3.bin")), Pattern(5));
}

TEST_F(CliImport, RefusedImportsLeaveTheRomByteIdenticalAndMakeNoBackup)
{
    RomBuilder rom = DoorRom("BPRE", 3);
    // The graphics pointer's four little-endian bytes point at the start of the ROM, with nothing
    // after it.
    rom.Bytes(EntryOffset(1) + 4, QByteArray::fromHex("00000008")); // door 2 has no animation
    rom.Pointer(EntryOffset(2) + 4, RomSize - 0x100); // door 3's block reaches past the end
    rom.WriteTo(RomPath());
    const QByteArray before = Rom();
    // The 100-byte file is shorter than a door's block, and the refusal names its size.
    WriteWholeFile(Path("short.bin"), QByteArray(100, char(0x11)));
    WriteWholeFile(Path("door.bin"), Pattern(1));
    // The .png that is not an image has an empty message, which every error contains, so that case
    // checks only the status and the untouched ROM.
    WriteWholeFile(Path("text.png"), "not a picture");
    struct Case {
        QStringList arguments;
        const char* message;
    };
    const QList<Case> cases {
        { { "import", RomPath(), "1", Path("short.bin") }, "holds 100 bytes" },
        { { "import", RomPath(), "1", Path("missing.bin") }, "does not exist" },
        { { "import", RomPath(), "1", Path("text.png") }, "" },
        { { "import", RomPath(), "2", Path("door.bin") }, "Door #02 has no animation" },
        { { "import", RomPath(), "9", Path("door.bin") }, "has no door #09" },
        { { "import", RomPath(), "3", Path("door.bin") }, "outside the ROM file" },
    };
    // Each case must exit with 1 and leave the ROM identical. No case may leave a backup behind,
    // which is checked once after all have run.
    for (const Case& c : cases) {
        const CliRun run = Cli(c.arguments);
        EXPECT_EQ(run.Status, 1) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.Err.contains(c.message)) << run.Err.toStdString();
        EXPECT_EQ(Rom(), before) << c.arguments.join(' ').toStdString();
    }
    EXPECT_TRUE(Backups().isEmpty());
}

TEST_F(CliImport, DryRunPrintsWhatWouldChangeAndWritesNothing)
{
    // A Ruby ROM, where door 2's graphics sit at 0x91300, as ReadingCommandsTest's list row also
    // shows.
    DoorRom("AXVE", 3).WriteTo(RomPath());
    const QByteArray before = Rom();
    WriteWholeFile(Path("door.bin"), Pattern(9));
    const CliRun run = Cli({ "import", RomPath(), "2", Path("door.bin"), "--dry-run", "--json" });
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    const QJsonObject json = run.Json();
    EXPECT_TRUE(json["dryRun"].toBool());
    // A dry run makes no backup, so "backup" is null, not a path.
    EXPECT_TRUE(json["backup"].isNull());
    ASSERT_EQ(json["changes"].toArray().size(), 1);
    EXPECT_EQ(json["changes"][0]["offset"].toInteger(), DoorGraphics(1));
    EXPECT_EQ(json["changes"][0]["length"].toInt(), 768);
    EXPECT_EQ(Rom(), before);
    EXPECT_TRUE(Backups().isEmpty());

    const CliRun text = Cli({ "import", RomPath(), "2", Path("door.bin"), "--dry-run" });
    EXPECT_TRUE(text.Out.contains("Dry run, nothing was written")) << text.Out.toStdString();
    // The range is inclusive: 0x915FF − 0x91300 + 1 = 0x300 = 768 bytes.
    EXPECT_TRUE(text.Out.contains("0x91300-0x915FF  768 bytes")) << text.Out.toStdString();
    EXPECT_EQ(Rom(), before);
}

// One backup setting and option pair. `backup` says whether exactly one copy of the ROM must
// appear.
struct BackupCase {
    const char* setting; // the settings file's text, "" for none
    const char* option; // "" for none
    bool backup;
};

// Names the case in a failure instead of its bytes.
void PrintTo(const BackupCase& c, std::ostream* os)
{
    *os << "settings \"" << c.setting << "\", option \"" << c.option << '"';
}

// Reuses CliImport's fixture. Each BackupCase below selects the settings text and the extra
// option.
class CliImportBackup : public CliImport, public testing::WithParamInterface<BackupCase> { };

TEST_P(CliImportBackup, FollowsTheSettingUnlessAnOptionSaysOtherwise)
{
    DoorRom("BPRE", 2).WriteTo(RomPath());
    const QByteArray before = Rom();
    WriteCliSettings(GetParam().setting);
    WriteWholeFile(Path("door.bin"), Pattern(3));
    QStringList arguments { "import", RomPath(), "1", Path("door.bin"), "--json" };
    // An empty option string starts with its terminating zero, so no argument is added.
    if (*GetParam().option)
        arguments << GetParam().option;
    const CliRun run = Cli(arguments);
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    const QStringList backups = Backups();
    // When a backup is made, it holds the ROM as it was before the import. Its path is reported
    // both in the JSON and on standard error.
    ASSERT_EQ(backups.size(), GetParam().backup ? 1 : 0);
    if (GetParam().backup) {
        EXPECT_EQ(ReadWholeFile(Path("backups/" + backups[0])), before);
        EXPECT_EQ(run.Json()["backup"].toString(), Path("backups/" + backups[0]));
        EXPECT_TRUE(run.Err.contains("a copy of the ROM was saved as")) << run.Err.toStdString();
    } else {
        EXPECT_TRUE(run.Json()["backup"].isNull());
    }
    // The settings are read, never written.
    EXPECT_EQ(
        ReadWholeFile(QDir(cliSettings.path()).filePath("Settings.ini")), QByteArray(GetParam().setting));
}

// With no settings a backup is made. --no-backup and --backup each override AutoBackup in either
// direction.
INSTANTIATE_TEST_SUITE_P(Cases, CliImportBackup,
    testing::Values(BackupCase { "", "", true }, BackupCase { "", "--no-backup", false },
        BackupCase { "[Settings]\nAutoBackup=0\n", "", false },
        BackupCase { "[Settings]\nAutoBackup=0\n", "--backup", true },
        BackupCase { "[Settings]\nAutoBackup=1\n", "--no-backup", false }));

TEST_F(CliImport, ABackupThatCannotBeWrittenRefusesTheChange)
{
    DoorRom("BPRE", 2).WriteTo(RomPath());
    const QByteArray before = Rom();
    // A plain file named "backups" stops the backup folder from being created. Without a backup,
    // the import is refused with status 1.
    WriteWholeFile(Path("backups"), "a file where the backup folder would be");
    WriteWholeFile(Path("door.bin"), Pattern(4));
    const CliRun run = Cli({ "import", RomPath(), "1", Path("door.bin") });
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(run.Err.contains("The automatic backup of the ROM could not be written"))
        << run.Err.toStdString();
    EXPECT_EQ(Rom(), before);
    // The same import with --no-backup succeeds, so the earlier refusal came only from the backup.
    EXPECT_EQ(Cli({ "import", RomPath(), "1", Path("door.bin"), "--no-backup" }).Status, 0);
    // FireRed's door 1 is 1 × 1 (size byte 0): the first 384 bytes of the 768-byte file, no more.
    EXPECT_EQ(Rom().mid(DoorGraphics(0), 384), Pattern(4).left(384));
    // Every byte after the 384-byte block is unchanged, so the rest of the 768-byte file was not
    // written anywhere.
    EXPECT_EQ(Rom().mid(DoorGraphics(0) + 384), before.mid(DoorGraphics(0) + 384));
}
} // namespace
