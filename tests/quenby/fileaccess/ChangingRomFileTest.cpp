// SPDX-License-Identifier: GPL-2.0-or-later
// Another program shortens, rewrites, replaces or removes the ROM while
// Quenby has it open, or between two commands: every read still answers (no
// crash, no hang), every write is refused with the reason and writes nothing.
#include "CliFixture.h"
#include "doors/RomFile.h"
#include "edits/RomSession.h"
#include "support/FileErrors.h"

#include <QFile>
#include <atomic>
#include <sys/stat.h>
#include <thread>

using namespace quenby_test;

namespace {
void Truncate(const QString& path, qint64 size)
{
    QFile file(path);
    ASSERT_TRUE(file.resize(size));
}

std::string WriteRefusal(RomFile& rom, qint64 offset)
{
    try {
        rom.Write(offset, QByteArray(4, char(0x77)));
    } catch (const EQuenbyFileError& e) {
        return e.Message().toStdString();
    }
    return "written";
}

class ChangingRomFile : public QuenbyCliTest { };

TEST_F(ChangingRomFile, AnOpenRomKeepsItsBytesAndRefusesWritesWhenTheFileChangesUnderIt)
{
    const QByteArray image = DoorRom("BPEE", 3).Image();
    struct Change {
        const char* what;
        std::function<void(const QString&)> make;
        const char* reason;
    } changes[] = {
        { "shortened", [](const QString& path) { Truncate(path, 0x1000); }, "was changed outside Quenby" },
        { "rewritten where the write goes",
            [&](const QString& path) {
                QByteArray other = image;
                other[TableOffset] = char(0x42);
                WriteWholeFile(path, other);
            },
            "was changed outside Quenby" },
        { "removed", [](const QString& path) { QFile::remove(path); }, "was removed or replaced" },
        { "replaced by another file",
            [&](const QString& path) {
                WriteWholeFile(path + ".new", image);
                QFile::remove(path);
                QFile::rename(path + ".new", path);
            },
            "was removed or replaced" },
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        WriteWholeFile(RomPath(), image);
        RomFile rom(RomPath());
        change.make(RomPath());
        EXPECT_EQ(rom.Read(0, image.size()), image) << "reads give the bytes read at open";
        EXPECT_EQ(rom.ReadWord(EntryOffset(1) + 4), 0x08000000u + DoorGraphics(1));
        const std::string refusal = WriteRefusal(rom, TableOffset);
        EXPECT_NE(refusal.find(change.reason), std::string::npos) << refusal;
        const QByteArray after = QFile::exists(RomPath()) ? ReadWholeFile(RomPath()) : QByteArray();
        EXPECT_EQ(after.mid(TableOffset, 4).contains(QByteArray(4, char(0x77))), false) << "nothing written";
    }
}

// The window between commands: door selection, Save, export and import on
// a ROM shortened after it was opened answer with a message, never a crash,
// and the file stays as the other program left it.
TEST_F(ChangingRomFile, TheWindowRefusesOnAShortenedRomAndWritesNothing)
{
    WriteWholeFile(SettingsPath(), "[Settings]\nEditorMode=1\n");
    OpenRom(DoorRom("BPEE", 3));
    SelectDoor(1);
    Truncate(RomPath(), TableOffset + 16);
    const QByteArray shortened = Rom();

    SelectDoor(2);
    Click("cmdNext");
    Trigger("mnuSave");
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes.last().Text.contains("outside the ROM file")) << boxes.last().Text.toStdString();
    WriteWholeFile(Path("in.bin"), QByteArray(768, char(0x11)));
    SelectDoor(0);
    Answer(Path("in.bin"));
    Trigger("mnuImport");
    Answer(Path("out.bin"));
    Trigger("mnuExport");
    EXPECT_EQ(Rom(), shortened);
    QFile::remove(RomPath());
    SelectDoor(1);
    Trigger("mnuSave");
    EXPECT_TRUE(boxes.last().Text.contains("does not exist")) << boxes.last().Text.toStdString();
    EXPECT_FALSE(QFile::exists(RomPath())) << "a removed ROM is not made again";
}

// During a command: the ROM shortened between two writes of one Save.
TEST_F(ChangingRomFile, AFileShortenedBetweenTwoWritesOfOneCommandStopsIt)
{
    const QByteArray image = DoorRom("BPEE", 3).Image();
    WriteWholeFile(RomPath(), image);
    RomSession session;
    session.SetAutoBackup(false);
    session.Open(RomPath());
    int writes = 0;
    session.SetBeforeEachWrite([&](qint64, qint64) {
        if (++writes == 2)
            Truncate(RomPath(), 0x2000);
    });
    EXPECT_THROW(session.Run("Save door #01",
                     [](RomFile& rom) {
                         rom.Write(DoorGraphics(0), QByteArray(32, char(0x11)));
                         rom.Write(EntryOffset(0), QByteArray(12, char(0x22)));
                     }),
        EQuenbyFileError);
    EXPECT_EQ(Rom(), image.left(0x2000)) << "the shortened file got none of the writes";
    EXPECT_EQ(session.History().NextUndo(), nullptr);
}

// quenby-cli info, list and export over and over while another program
// shortens and rewrites the ROM: each run ends normally, with its answer or a
// refusal (a read through a mapping of the file died of SIGBUS here).
TEST_F(ChangingRomFile, TheCliNeverCrashesWhileAnotherProgramRewritesTheRom)
{
    const QByteArray image = DoorRom("BPRE", 3).Image();
    WriteWholeFile(RomPath(), image);
    std::atomic<bool> stop = false;
    std::thread writer([&] {
        for (int round = 0; !stop; ++round) {
            QFile file(RomPath());
            if (!file.open(QIODevice::ReadWrite))
                continue;
            file.resize(round % 2 ? 0x100 : 0);
            file.write(image);
        }
    });
    const QStringList commands[] = {
        { "info", RomPath() },
        { "list", RomPath() },
        { "export", RomPath(), "1", Path("door.bin") },
    };
    int answered = 0;
    for (int run = 0; run < 60; ++run) {
        const CliRun result = RunCliProcess(commands[run % 3]);
        EXPECT_TRUE(result.Status == 0 || result.Status == 1) << result.Status << result.Err.toStdString();
        answered += result.Status == 0;
    }
    stop = true;
    writer.join();
    EXPECT_GT(answered, 0);
}

// A pipe (which a read would wait on for ever) or a folder where the ROM was.
TEST_F(ChangingRomFile, APipeOrAFolderInTheRomsPlaceIsRefusedAtOnce)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("pipe.gba")).constData(), 0600), 0);
    for (const QString& path : { Path("pipe.gba"), dir.path() }) {
        const CliRun run = Cli({ "info", path });
        EXPECT_EQ(run.Status, 1);
        EXPECT_TRUE(run.Err.contains("is not a ROM file (it is a folder, a pipe or a device)."))
            << run.Err.toStdString();
    }
}
} // namespace
