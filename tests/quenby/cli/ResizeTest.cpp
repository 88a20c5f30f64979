// SPDX-License-Identifier: GPL-2.0-or-later
// resize: the window's Edit Door Amount from the command line, with its checks.
#include "CliFixture.h"
#include "DemoRom.h"
#include "ui/frmRepoint.h"

#include <QTest>

using namespace quenby_test;

namespace {
// Fixture comparing resize with the window's Edit Door Amount dialog. A test resizes one copy from
// the command line and the fixture ROM in the window, then compares the files byte for byte.
class CliResize : public QuenbyCliTest {
protected:
    // Edit Door Amount in the window on the ROM at RomPath(), Yes to every question.
    void ResizeInWindow(int amount, qint64 offset)
    {
        OpenRomPath(RomPath());
        // Two queued answers, both Yes, for the questions the window asks during the resize.
        answers = { true, true };
        frmRepoint dialog(&Window());
        dialog.show();
        dialog.findChild<QLineEdit*>("txtNewAmount")->setText(QString::number(amount));
        // The offset is typed key by key as lower-case hex without a prefix, for example "98000"
        // for 0x98000.
        QTest::keyClicks(dialog.findChild<QLineEdit*>("txtNewOffset"), QString::number(offset, 16));
        dialog.findChild<QPushButton*>("cmdOK")->click();
        // Only an accepted dialog wrote the resize; otherwise the test stops here.
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }
};

TEST_F(CliResize, AutoWritesWhatTheWindowWritesAtTheSamePlace)
{
    // The old table's place is taken by the 12 zero bytes after it; free space begins at 0x98000.
    const RomBuilder rom = DoorRom("BPRE", 10);
    rom.WriteTo(Path("cli.gba"));
    const CliRun run
        = Cli({ "resize", Path("cli.gba"), "12", "--auto", "--from", "0", "--no-backup", "--json" });
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    const QJsonObject json = run.Json();
    EXPECT_EQ(json["newOffset"].toInteger(), FreeSpaceOffset);
    EXPECT_EQ(json["oldAmount"].toInt(), 10);
    EXPECT_EQ(json["newAmount"].toInt(), 12);
    // nonFreeBytes 0 means the new place held only free bytes, so no --force was needed.
    EXPECT_EQ(json["nonFreeBytes"].toInt(), 0);

    rom.WriteTo(RomPath());
    ResizeInWindow(12, json["newOffset"].toInteger());
    // The window is given the offset the command line chose, so any difference in what they write
    // shows as a byte mismatch.
    EXPECT_EQ(ReadWholeFile(Path("cli.gba")), Rom());
}

TEST_F(CliResize, AutoOnTheDemoRomTakesTheGamesFreeSpaceAsTheWindowWouldWrite)
{
    // Without --from, the search starts at the demo ROM's own free space, reported as searchFrom,
    // and the table lands there.
    const QByteArray demo = MakeDemoRom();
    WriteWholeFile(Path("cli.gba"), demo);
    const CliRun run = Cli({ "resize", Path("cli.gba"), "8", "--auto", "--no-backup", "--json" });
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    const QJsonObject json = run.Json();
    EXPECT_EQ(json["searchFrom"].toInteger(), 0x72C000);
    EXPECT_EQ(json["newOffset"].toInteger(), 0x72C000);
    const QJsonObject info = Cli({ "info", Path("cli.gba"), "--json" }).Json();
    // A later info call finds the moved table and its new count, so the pointer sites were
    // rewritten.
    EXPECT_EQ(info["doorTableOffset"].toInteger(), 0x72C000);
    EXPECT_EQ(info["doorCount"].toInt(), 8);

    WriteWholeFile(RomPath(), demo);
    ResizeInWindow(8, 0x72C000);
    EXPECT_EQ(ReadWholeFile(Path("cli.gba")), Rom());
}

// "Find free space" in Edit Door Amount finds the place --auto takes, for
// more doors and for fewer, and says so when there is none.
TEST_F(CliResize, FindFreeSpaceInTheDialogGivesAutosPlace)
{
    WriteWholeFile(RomPath(), MakeDemoRom());
    // Each amount is first run as a dry run for its offset. The dialog's Find free space must then
    // give the same place.
    for (int amount : { 8, 40, 2 }) {
        SCOPED_TRACE(amount);
        const CliRun run
            = Cli({ "resize", RomPath(), QString::number(amount), "--auto", "--dry-run", "--json" });
        ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
        OpenRomPath(RomPath());
        frmRepoint dialog(&Window());
        dialog.show();
        dialog.findChild<QLineEdit*>("txtNewAmount")->setText(QString::number(amount));
        dialog.findChild<QPushButton*>("cmdFindFreeSpace")->click();
        // `boxes` collects the message boxes shown. None appears when a place is found.
        EXPECT_TRUE(boxes.isEmpty());
        EXPECT_EQ(dialog.findChild<QLineEdit*>("txtNewOffset")->text(),
            QString::number(run.Json()["newOffset"].toInteger(), 16).toUpper());
        EXPECT_TRUE(dialog.findChild<QPushButton*>("cmdOK")->isEnabled());
        // lblDec shows amount × 12, for example 480 for 40 doors.
        EXPECT_EQ(dialog.findChild<QLabel*>("lblDec")->text(), QString::number(amount * 12));
    }

    // The fixture ends before the game's free space begins; 4 doors and the end entry are 60 bytes.
    DoorRom("BPRE", 3).WriteTo(RomPath());
    // The dry run already refuses with 1. The dialog below must report the same lack of space in a
    // message box.
    EXPECT_EQ(Cli({ "resize", RomPath(), "4", "--auto", "--dry-run" }).Status, 1);
    OpenRomPath(RomPath());
    frmRepoint dialog(&Window());
    dialog.findChild<QLineEdit*>("txtNewAmount")->setText("4");
    dialog.findChild<QPushButton*>("cmdFindFreeSpace")->click();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(
        boxes[0].Text.startsWith("No free place of 60 bytes (0xFF) for the door table was found from 0x"))
        << boxes[0].Text.toStdString();
    // When no place is found, the offset stays empty and OK stays disabled, so nothing can be
    // written.
    EXPECT_EQ(dialog.findChild<QLineEdit*>("txtNewOffset")->text(), "");
    EXPECT_FALSE(dialog.findChild<QPushButton*>("cmdOK")->isEnabled());
}

TEST_F(CliResize, AutoSkipsPlacesThatAreNotFreeOrNotOnAMultipleOf4)
{
    RomBuilder rom = DoorRom("AXVE", 2);
    // 0x98000 and 0x98025 are taken: the free run from 0x98026 starts off a multiple of 4.
    rom.Byte(FreeSpaceOffset, 0x00);
    rom.Byte(FreeSpaceOffset + 0x25, 0x00);
    rom.WriteTo(RomPath());
    const CliRun run = Cli({ "resize", RomPath(), "3", "--auto", "--from", "98000", "--dry-run", "--json" });
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Json()["newOffset"].toInteger(), FreeSpaceOffset + 0x28);

    // 999 doors plus the end entry need (999 + 1) × 12 = 12000 bytes, and no such run exists from
    // 0x9F000.
    const CliRun none = Cli({ "resize", RomPath(), "999", "--auto", "--from", "9F000" });
    EXPECT_EQ(none.Status, 1);
    EXPECT_TRUE(none.Err.contains("No free place of 12000 bytes")) << none.Err.toStdString();
}

TEST_F(CliResize, PlacesTheWindowRefusesAreRefusedWithTheRomByteIdentical)
{
    const GameFixture& game = Game("BPEE");
    DoorRom("BPEE", 10).WriteTo(RomPath());
    const QByteArray before = Rom();
    struct Case {
        QString at;
        const char* message;
    };
    // For 12 doors the new table is 13 × 12 = 156 bytes, so starting 8 bytes before a pointer site
    // covers it. At RomSize − 12 only 12 bytes are left, and GraphicsOffset holds door graphics,
    // which are not free.
    const QList<Case> cases {
        { "A0", "cartridge header" },
        { QString::number(game.PointerSites[2] - 8, 16), "would cover the door table pointer" },
        { QString::number(RomSize - 12, 16), "does not fit inside the ROM file" },
        { QString::number(GraphicsOffset, 16), "that are not free space" },
    };
    for (const Case& c : cases) {
        const CliRun run = Cli({ "resize", RomPath(), "12", "--at", c.at, "--json" });
        EXPECT_EQ(run.Status, 1) << c.message;
        EXPECT_TRUE(run.Err.contains(c.message)) << run.Err.toStdString();
        EXPECT_TRUE(run.Json()["error"].toString().contains(QString::fromLatin1(c.message)));
        EXPECT_EQ(Rom(), before) << c.message;
    }
    EXPECT_TRUE(Backups().isEmpty());
    // The text output, not only the JSON, states that nothing was written.
    EXPECT_TRUE(Cli({ "resize", RomPath(), "12", "--at", "A0" }).Err.contains("Nothing was written"));
}

// FireRed revision 1 keeps its sites 0x14 bytes after revision 0's; an image
// whose header says revision 1 with revision 0's sites is refused untouched.
TEST_F(CliResize, ARevisionWithAnothersSitesIsRefusedByteIdentical)
{
    RomBuilder rom = DoorRom("BPRE", 10);
    rom.Byte(0xBC, 1);
    for (qint32 site : { 0x5B2AC, 0x5B2E0, 0x5B314, 0x5B354, 0x5B390 })
        rom.Word(site, 0xD0012800); // cmp r0, #0; beq
    rom.WriteTo(RomPath());
    const QByteArray before = Rom();
    // The image is refused whether the place is searched for or forced, because the sites are
    // checked before the place.
    for (const QStringList& how : { QStringList { "--auto" }, QStringList { "--at", "98000", "--force" } }) {
        const CliRun run = Cli(QStringList { "resize", RomPath(), "12" } + how + QStringList { "--json" });
        EXPECT_EQ(run.Status, 1);
        EXPECT_TRUE(
            run.Err.contains("Pokémon Fire Red (BPRE), revision 1, English: the door table pointer at "
                             "0x5B2AC holds 0xD0012800"))
            << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains("Nothing was written.")) << run.Err.toStdString();
        EXPECT_EQ(Rom(), before);
    }
    EXPECT_TRUE(Backups().isEmpty());
}

TEST_F(CliResize, ForceOverwritesAsTheWindowDoesAfterYes)
{
    const RomBuilder rom = DoorRom("BPRE", 10);
    rom.WriteTo(Path("cli.gba"));
    const CliRun run
        = Cli({ "resize", Path("cli.gba"), "12", "--at", "0x91000", "--force", "--no-backup", "--json" });
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Json()["nonFreeBytes"].toInt(), 156);
    EXPECT_TRUE(run.Err.contains("would overwrite 156 bytes")) << run.Err.toStdString();

    rom.WriteTo(RomPath());
    ResizeInWindow(12, 0x91000);
    EXPECT_EQ(ReadWholeFile(Path("cli.gba")), Rom());
}

TEST_F(CliResize, ShrinkingInPlaceNamesTheRemovedDoors)
{
    const RomBuilder rom = DoorRom("AXVE", 10);
    rom.WriteTo(Path("cli.gba"));
    // Shrinking at the table's own offset (90000) keeps it in place. The removed doors are named
    // as a range with an en dash, #08–#10.
    const CliRun run = Cli({ "resize", Path("cli.gba"), "7", "--at", "90000", "--no-backup" });
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(QStringLiteral("Doors #08–#10 will be removed.").toUtf8()))
        << run.Err.toStdString();
    rom.WriteTo(RomPath());
    ResizeInWindow(7, TableOffset);
    EXPECT_EQ(ReadWholeFile(Path("cli.gba")), Rom());
}

TEST_F(CliResize, DryRunListsTheTableAndEveryPointerSiteAndWritesNothing)
{
    const GameFixture& game = Game("BPRE");
    DoorRom("BPRE", 10).WriteTo(RomPath());
    const QByteArray before = Rom();
    const CliRun run = Cli({ "resize", RomPath(), "12", "--at", "98000", "--dry-run", "--json" });
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    const QJsonObject json = run.Json();
    EXPECT_TRUE(json["dryRun"].toBool());
    QList<qint64> offsets;
    for (const QJsonValue& change : json["changes"].toArray())
        offsets << change["offset"].toInteger();
    QList<qint64> expected;
    for (qint32 site : game.PointerSites)
        expected << site;
    // The changes come in this order: every pointer site in the game's order, then the old table's
    // offset, then the new place.
    expected << TableOffset << FreeSpaceOffset;
    EXPECT_EQ(offsets, expected);
    EXPECT_EQ(Rom(), before);
    EXPECT_TRUE(Backups().isEmpty());
}
} // namespace

// German Emerald: a table Quenby finds only by searching the ROM for its doors
// is never given 0 doors, after which it could not be found again; any other
// amount leaves it where the next command finds it.
TEST_F(CliResize, ATableFoundBySearchKeepsADoorAndStaysFindable)
{
    // Emerald's fixture ROM is relabelled with the code BPED. Info reports that its sites were
    // found by searching, so this test rests on that search.
    DoorRom("BPEE", 3).GameCode("BPED").WriteTo(RomPath());
    const QByteArray before = Rom();
    ASSERT_TRUE(Cli({ "info", RomPath(), "--json" }).Json()["pointerSitesFound"].toBool());

    for (const QStringList& place : { QStringList { "--auto" }, QStringList { "--at", "98000" } }) {
        // An amount of 0 is refused whether the place comes from --auto or --at, and the ROM keeps
        // every byte.
        const CliRun refused = Cli(QStringList { "resize", RomPath(), "0", "--no-backup" } + place);
        EXPECT_EQ(refused.Status, 1);
        EXPECT_TRUE(refused.Err.contains("found this door table by searching the ROM for its doors"))
            << refused.Err.toStdString();
        EXPECT_TRUE(refused.Err.contains("Keep at least 1 door. Nothing was written."))
            << refused.Err.toStdString();
        EXPECT_EQ(Rom(), before);
    }

    // Shrinking to 1 moves the table to FreeSpaceOffset, and the next info call still finds it
    // with 1 door.
    const CliRun shrunk = Cli({ "resize", RomPath(), "1", "--auto", "--from", "98000", "--no-backup" });
    ASSERT_EQ(shrunk.Status, 0) << shrunk.Err.toStdString();
    const QJsonObject one = Cli({ "info", RomPath(), "--json" }).Json();
    EXPECT_EQ(one["doorCount"].toInt(), 1);
    EXPECT_EQ(one["doorTableOffset"].toInteger(), FreeSpaceOffset);
    // Growing back to 4 from that single door works because the table stayed findable.
    const CliRun grown = Cli({ "resize", RomPath(), "4", "--auto", "--from", "98000", "--no-backup" });
    ASSERT_EQ(grown.Status, 0) << grown.Err.toStdString();
    EXPECT_EQ(Cli({ "info", RomPath(), "--json" }).Json()["doorCount"].toInt(), 4);
}
