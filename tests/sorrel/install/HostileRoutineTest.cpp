// SPDX-License-Identifier: GPL-2.0-or-later
// Tileset code that never returns, runs into zero-filled space or stores
// outside RAM is stopped within its bounds: the tileset gets no schedule and
// a reason, and the ROM is not touched.
#include "InstallFixture.h"
#include "anim/TilesetHeader.h"
#include "anim/TilesetSchedule.h"
#include "anim/TimingMeasure.h"
#include "gameview/GameCodeSchedule.h"

#include <QElapsedTimer>
#include <iostream>

namespace HostileRoutines {
using namespace InstallLayout;

constexpr qint32 Code = 0x9000;
constexpr qint32 ZeroFilled = 0xF000; // zeros up to the end of the 64 KiB image

// THUMB BL from `at` to `target` (both ROM offsets).
QByteArray Bl(qint32 at, qint32 target)
{
    const qint32 offset = (target - (at + 4)) >> 1;
    const quint16 hi = quint16(0xF000 | ((offset >> 11) & 0x7FF)), lo = quint16(0xF800 | (offset & 0x7FF));
    const char bytes[] = { char(hi & 0xFF), char(hi >> 8), char(lo & 0xFF), char(lo >> 8) };
    return QByteArray(bytes, 4);
}

class HostileRoutine : public InstallFixture {
protected:
    QString Record(const QByteArray& code)
    {
        Build("BPRE", 2);
        const qint32 E = entries.animateTiles;
        image.Word(E + 0x58, 0x03000FAE).Word(E + 0x5C, 0x03000FB0).Word(E + 0x60, 0x03000FB2);
        image.Word(E + 0x64, 0x03000FB4).Word(E + 0x68, 0x03000FB8).Word(E + 0x6C, 0x03000FBC);
        image.Fill(ZeroFilled, RomSize - ZeroFilled, '\0');
        image.Bytes(Code, code);
        data->TilesetHeader(TilesetHeaderOffset(chain.tilesetTable, romType, 0),
            { .tiles = Graphics,
                .palettes = Graphics,
                .blocks = Graphics,
                .anim = 0,
                .attr = Graphics + 0x100 });
        data->TilesetHeader(TilesetHeaderOffset(chain.tilesetTable, romType, 1),
            { .secondary = 1,
                .tiles = Graphics,
                .palettes = Graphics,
                .blocks = Graphics,
                .anim = Code + 1,
                .attr = Graphics + 0x100 });
        Open();
        const QByteArray before = FileBytes();
        const QList<TTilesetSchedule> schedules = RecordSchedules(rom, *config);
        EXPECT_EQ(FileBytes(), before);
        EXPECT_EQ(schedules.size(), 2);
        EXPECT_FALSE(schedules[1].Recorded);
        return schedules[1].Problem;
    }
};

TEST_F(HostileRoutine, AnEndlessLoopIsStoppedAfterItsInstructions)
{
    const QString why = Record(QByteArray::fromHex("FEE7")); // b .
    EXPECT_TRUE(why.contains(QStringLiteral("longer than"))) << why.toStdString();
}

TEST_F(HostileRoutine, ACallIntoZeroFilledSpaceIsStopped)
{
    const QString why = Record(Bl(Code, ZeroFilled) + QByteArray::fromHex("7047"));
    EXPECT_FALSE(why.isEmpty());
}

TEST_F(HostileRoutine, AStoreIntoTheRomOrIoIsAFault)
{
    // movs r0, #1; lsls r0, r0, #27 (0x08000000); str r0, [r0]; bx lr
    EXPECT_TRUE(Record(QByteArray::fromHex("0120C00600607047")).contains(QStringLiteral("faults")));
    // movs r0, #1; lsls r0, r0, #26 (0x04000000, I/O); str r0, [r0]; bx lr
    EXPECT_TRUE(Record(QByteArray::fromHex("0120800600607047")).contains(QStringLiteral("faults")));
}

// A per-frame routine that writes memory itself is not taken for a schedule.
TEST_F(HostileRoutine, APerFrameRoutineThatWritesRamIsNotRecorded)
{
    // Start-up: callback = Code + 0x20, maximum 16. Per frame at +0x20: movs r1, #1;
    // lsls r1, r1, #25 (0x02000000); str r1, [r1]; bx lr.
    const QByteArray code = QByteArray::fromHex(
        "03490448086004491020088070470000bc0f000321900008b40f0003000000000121490609607047");
    const QString why = Record(code);
    EXPECT_TRUE(why.contains(QStringLiteral("writes memory"))) << why.toStdString();
}
// Each call within its bound, but the longest counter times thousands of
// instructions: the tileset's budget stops it.
TEST_F(HostileRoutine, ALongCycleOfLongCallsIsStoppedByTheTilesetsBudget)
{
    // Start-up: callback = Code + 0x20, maximum 65535. Per frame: a loop of 4352 rounds.
    const QByteArray code = QByteArray::fromHex(
        "03490448086004490448088070470000bc0f000321900008b40f0003ffff0000112000020138fdd17047c046");
    const QString why = Record(code);
    EXPECT_TRUE(why.contains(QStringLiteral("over its cycle"), Qt::CaseInsensitive)) << why.toStdString();
}

// Insert Routine with exact timing still installs; the tileset is named in a
// note with the reason.
TEST_F(HostileRoutine, InsertRoutineNotesATilesetWhoseCodeWasStopped)
{
    Record(QByteArray::fromHex("FEE7"));
    asker.Answers << FreeSpace;
    TRoutineInstallation installation(rom, *config, asker);
    ASSERT_EQ(installation.InsertRoutineCommand(*state, TGameTiming::Exact), TInsertRoutineResult::Installed);
    const QList<TTimingNote> notes = installation.TimingNotes();
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0].Tileset, 1);
    EXPECT_TRUE(notes[0].Reason.contains(QStringLiteral("longer than"))) << notes[0].Reason.toStdString();
}

// Code that stays within every call's bounds but makes the work grow with
// what it queues: each command stays within its budgets (ScheduleBounds,
// TimingMeasure, TRecordedSchedule) and says so where one was reached.
class HostileWork : public InstallFixture {
protected:
    // Tilesets 1..secondaries run code at Code (their start-up; the per-frame
    // routine at Code + 0x20); tileset 0 runs primaryStartup (0 = none).
    void Prepare(const QByteArray& code, qint32 primaryStartup = 0, qint32 secondaries = 1)
    {
        Build("BPRE", secondaries + 1);
        const qint32 E = entries.animateTiles;
        image.Word(E + 0x58, 0x03000FAE).Word(E + 0x5C, 0x03000FB0).Word(E + 0x60, 0x03000FB2);
        image.Word(E + 0x64, 0x03000FB4).Word(E + 0x68, 0x03000FB8).Word(E + 0x6C, 0x03000FBC);
        image.Bytes(Code, code);
        for (qint32 n = 0; n <= secondaries; ++n)
            data->TilesetHeader(TilesetHeaderOffset(chain.tilesetTable, romType, n),
                { .secondary = quint8(n == 0 ? 0 : 1),
                    .tiles = Graphics,
                    .palettes = Graphics,
                    .blocks = Graphics,
                    .anim = n == 0 ? (primaryStartup ? Code + primaryStartup + 1 : 0) : Code + 1,
                    .attr = Graphics + 0x100 });
        entries.addAnimStack = 0x4000;
        Open();
    }
    QList<TTimingNote> Install(TGameTiming timing, qint64& milliseconds)
    {
        state = std::make_unique<TTilesetAnimData>();
        asker.Answers << FreeSpace;
        TRoutineInstallation installation(rom, *config, asker);
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(installation.InsertRoutineCommand(*state, timing), TInsertRoutineResult::Installed);
        milliseconds = timer.elapsed();
        return installation.TimingNotes();
    }
};

// Per frame a copy to another tile: 1,024 places over a 65,535-frame cycle.
const QByteArray ManyDestinations = QByteArray::fromHex(
    "03490448086004490448088070470000bc0f000321900008b40f0003ffff000000b58105490c054a891805482022054b00f002f8"
    "01bc004718470000000000060080000801400008");
// Per frame 32 KiB from another place: 8,192 sources.
const QByteArray ManySources = QByteArray::fromHex(
    "03490448086004490448088070470000bc0f000321900008b40f0003ffff000000b5c004400c054a80180549054a064b00f002f8"
    "01bc00471847000000000008000000060080000001400008");
// A secondary that copies the primary's maximum (65,535 at +0x40) and copies every frame.
const QByteArray CopiedMaximum = QByteArray::fromHex(
    "03490448086004490888044908807047bc0f000321900008b00f0003b40f000300b5044804492022044b00f002f801bc00471847"
    "0080000800000006014000080149024808807047b00f0003ffff0000");
constexpr qint32 CopiedMaximumPrimary = 0x40;

TEST_F(HostileWork, ManyDestinationsKeepTheTableHeadersWithAFewNotes)
{
    Prepare(ManyDestinations);
    for (TGameTiming timing : { TGameTiming::Exact, TGameTiming::Table }) {
        Open();
        qint64 ms = 0;
        const QList<TTimingNote> notes = Install(timing, ms);
        std::cout << "[figures] 1,024 destinations over 65,535 frames, "
                  << (timing == TGameTiming::Exact ? "exact" : "table") << " install: " << ms << " ms, "
                  << notes.size() << " notes\n";
        EXPECT_LE(notes.size(), MaxNotedPlaces + 2);
        if (timing == TGameTiming::Exact) {
            ASSERT_FALSE(notes.isEmpty());
            EXPECT_TRUE(notes[0].Reason.contains(QStringLiteral("more than 255 places")))
                << notes[0].Reason.toStdString();
        }
    }
}

TEST_F(HostileWork, TheViewLeavesOutARecordingOfTooManySources)
{
    Prepare(ManySources);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(GameCodeSchedule(*config, 0, 1), nullptr);
    std::cout << "[figures] 8,192 sources of 32 KiB, the view's recording: " << timer.elapsed() << " ms\n";
}

// Three secondaries of 65,535 frames each are past the command's frames:
// the third is not recorded, with the reason, and the ROM is unchanged.
TEST_F(HostileWork, ACopiedMaximumOf65535IsRunWithinTheCommandsFrames)
{
    Prepare(CopiedMaximum, CopiedMaximumPrimary, 3);
    const QByteArray before = FileBytes();
    QElapsedTimer timer;
    timer.start();
    const QList<TTilesetSchedule> schedules = RecordSchedules(rom, *config);
    std::cout << "[figures] three secondaries copying a maximum of 65,535: recorded in " << timer.elapsed()
              << " ms\n";
    EXPECT_EQ(FileBytes(), before);
    ASSERT_EQ(schedules.size(), 4);
    EXPECT_TRUE(schedules[1].Recorded);
    EXPECT_EQ(schedules[1].Length, 65535u);
    EXPECT_TRUE(schedules[2].Recorded);
    EXPECT_FALSE(schedules[3].Recorded);
    EXPECT_TRUE(schedules[3].Problem.contains(QStringLiteral("past what one command runs")))
        << schedules[3].Problem.toStdString();

    Prepare(CopiedMaximum, CopiedMaximumPrimary, 1);
    qint64 ms = 0;
    const QList<TTimingNote> notes = Install(TGameTiming::Table, ms);
    std::cout << "[figures] a secondary copying a maximum of 65,535, table install: " << ms << " ms, "
              << notes.size() << " notes\n";
}
} // namespace HostileRoutines
