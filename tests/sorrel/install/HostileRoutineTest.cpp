// Tileset code that never returns, runs into zero-filled space or stores
// outside RAM is stopped within its bounds: the tileset gets no schedule and
// a reason, and the ROM is not touched.
#include "InstallFixture.h"
#include "anim/TilesetHeader.h"
#include "anim/TilesetSchedule.h"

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
} // namespace HostileRoutines
