// SPDX-License-Identifier: GPL-2.0-or-later
// sorrel-cli add on the installed demo ROM: a new animation on secondary
// tileset 3, which has none, its frames from a folder of numbered pictures;
// then the game's code with the installed routine runs on the emulated GBA
// and the new tiles change on the schedule asked for. A refused add leaves
// the ROM byte-identical.
#include "CliDemoFixture.h"
#include "DemoLayout.h"
#include "GbaMachine.h"

#include <QDir>

namespace {

constexpr int NewTileset = 3; // secondary, no animations
constexpr int NewStart = 640; // FireRed's secondary tiles start here
// RAM address where the test puts the map layout that the routine reads.
constexpr quint32 LayoutInRam = 0x02030000;

class CliAdd : public CliDemoTest {
protected:
    // Installs the routine, keeps the installed bytes to compare against, and exports the four
    // steps of tileset 0's animation 0 as 0.png to 3.png.
    void SetUp() override
    {
        CliDemoTest::SetUp();
        Install(rom);
        installed = ReadWholeFile(rom);
        // Four steps of four tiles: the demo's flower frames, exported as indexed PNGs.
        frames = Path("anim/new_flower");
        QDir().mkpath(frames);
        for (int step = 0; step < 4; ++step)
            ASSERT_EQ(Run({ "export", rom, "0", "0", "--step", QString::number(step),
                          QDir(frames).filePath(QStringLiteral("%1.png").arg(step)) })
                          .Status,
                0);
    }
    // Headers in the demo table are 24 bytes apart.
    quint32 TilesetHeaderAddress(int n) const { return DEMO_TILESET_TABLE + 24 * quint32(n); }

    // The copies the installed routine queues for the new tiles in each of
    // `count` frames, with tileset 0 and tileset 3 on the current map.
    std::vector<std::vector<TQueuedCopy>> RunNewTiles(const QByteArray& bytes, int count) const
    {
        // Builds a zeroed 24-byte layout in RAM holding the primary header's address at +0x10 and
        // tileset 3's at +0x14, then points the map header slot at it.
        TGbaMachine machine(bytes);
        QByteArray layout(24, '\0');
        machine.Write(LayoutInRam, layout);
        machine.WriteWord(LayoutInRam + 0x10, TilesetHeaderAddress(0));
        machine.WriteWord(LayoutInRam + 0x14, TilesetHeaderAddress(NewTileset));
        machine.WriteWord(DEMO_RAM_MAP_HEADER, LayoutInRam);
        std::vector<std::vector<TQueuedCopy>> result;
        // Each call of the update routine is one game frame. Each queue entry is 12 bytes of
        // source, destination and size, and only copies aimed at tile 640, 0x06000000 + 640 * 32,
        // are kept.
        for (int frame = 1; frame <= count; ++frame) {
            machine.Call(DEMO_UPDATE_TILESET_ANIMS);
            std::vector<TQueuedCopy> mine;
            for (quint32 i = 0; i < machine.ReadByte(DEMO_RAM_QUEUE_COUNT); ++i) {
                const quint32 at = DEMO_RAM_QUEUE + 12 * i;
                const TQueuedCopy c { machine.ReadWord(at), machine.ReadWord(at + 4), machine.ReadWord(at + 8) };
                if (c.Destination == 0x06000000u + NewStart * 32)
                    mine.push_back(c);
            }
            result.push_back(mine);
        }
        return result;
    }

    QByteArray installed;
    QString frames;
};

TEST_F(CliAdd, ANewAnimationFromAFolderChangesItsTilesEveryFramesAsked)
{
    // Eight frames per step is speed 3 with mask 7, and slot 3 sets which frame within each period
    // of eight copies.
    const CliRun run = Run({ "add", rom, QString::number(NewTileset), "--start", QString::number(NewStart),
        "--tiles", "4", "--frames", frames, "--speed", "8", "--slot", "3", "--auto", "--no-backup", "--json" });
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Json["anim"].toInt(), 0);
    EXPECT_EQ(run.Json["framesPerStep"].toInt(), 8);
    const QJsonObject anim = run.Json["animation"].toObject();
    EXPECT_EQ(anim["startTile"].toInt(), NewStart);
    EXPECT_EQ(anim["tileAmount"].toInt(), 4);
    EXPECT_EQ(anim["stepCount"].toInt(), 4);
    EXPECT_EQ(anim["speed"].toInt(), 3);
    EXPECT_EQ(anim["speedMask"].toInt(), 7);
    EXPECT_EQ(anim["slot"].toInt(), 3);
    ASSERT_EQ(run.Json["placed"].toArray().size(), 1) << "one place for the frames and the new table";

    // The frames in the ROM are the pictures' tiles.
    const QByteArray bytes = ReadWholeFile(rom);
    // Each step is 4 tiles, 128 bytes. Masking with 0x01FFFFFF turns a GBA ROM address such as
    // 0x08xxxxxx into a file offset.
    const QJsonArray pointers = anim["framePtrs"].toArray();
    ASSERT_EQ(pointers.size(), 4);
    const CliRun flowers = Run({ "list", rom, "0", "--json" });
    const QJsonArray flowerPointers = flowers.Json["animations"][0]["framePtrs"].toArray();
    for (int step = 0; step < 4; ++step)
        EXPECT_EQ(bytes.mid(qint32(pointers[step].toInteger() & 0x01FFFFFF), 128),
            bytes.mid(qint32(flowerPointers[step].toInteger() & 0x01FFFFFF), 128))
            << "step " << step;

    // The installed routine copies step (timer >> 3) % 4 whenever timer AND 7 = 3.
    const auto copies = RunNewTiles(bytes, 600);
    int changes = 0;
    for (int frame = 1; frame <= 600; ++frame) {
        SCOPED_TRACE(frame);
        // The test models the timer as the frame number modulo 256; 256 is a multiple of 8, so the
        // wrap does not change timer & 7. Frame 11 gives 11 & 7 = 3 and step (11 >> 3) % 4 = 1.
        const quint32 timer = quint32(frame % 256);
        const auto& queued = copies[size_t(frame - 1)];
        if ((timer & 7) != 3) {
            EXPECT_TRUE(queued.empty());
            continue;
        }
        ASSERT_EQ(queued.size(), 1u);
        EXPECT_EQ(queued[0].Source, quint32(pointers[int((timer >> 3) % 4)].toInteger()));
        EXPECT_EQ(queued[0].Size, 128u);
        ++changes;
    }
    // Frames 3, 11, ... 595 within 1 to 600 give (595 - 3) / 8 + 1 = 75 copies.
    EXPECT_EQ(changes, 75) << "every 8 frames";

    // Before the add the tiles never changed.
    for (const auto& frame : RunNewTiles(installed, 64))
        EXPECT_TRUE(frame.empty());
}

TEST_F(CliAdd, CopyCurrentMakesStepsOfTheTilesAsTheyAre)
{
    // Two tiles starting at 648 get three steps copied from the tileset's own tiles, with no speed
    // given.
    const CliRun run = Run({ "add", rom, QString::number(NewTileset), "--start", QString::number(NewStart + 8),
        "--tiles", "2", "--copy-current", "--steps", "3", "--auto", "--no-backup", "--json" });
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    const QJsonObject anim = run.Json["animation"].toObject();
    EXPECT_EQ(anim["stepCount"].toInt(), 3);
    EXPECT_EQ(run.Json["framesPerStep"].toInt(), 16) << "the default speed";
    const QByteArray bytes = ReadWholeFile(rom);
    // Two tiles are 64 bytes; step 2 must equal step 0, since every step is a copy of the same
    // current tiles.
    const QByteArray first = bytes.mid(qint32(anim["framePtrs"][0].toInteger() & 0x01FFFFFF), 64);
    EXPECT_EQ(bytes.mid(qint32(anim["framePtrs"][2].toInteger() & 0x01FFFFFF), 64), first);
    EXPECT_NE(first, QByteArray(64, '\0')) << "the tileset's own tiles";
}

// The gap folder holds 0.png and 2.png but no 1.png.
TEST_F(CliAdd, ARefusedAddLeavesTheRomByteIdentical)
{
    const QString tileset = QString::number(NewTileset);
    const QString start = QString::number(NewStart);
    QDir().mkpath(Path("gap"));
    QFile::copy(QDir(frames).filePath("0.png"), Path("gap/0.png"));
    QFile::copy(QDir(frames).filePath("1.png"), Path("gap/2.png"));
    const struct {
        const char* why;
        QStringList arguments;
        int status;
    } cases[] = {
        { "no place named", { "add", rom, tileset, "--start", start, "--tiles", "4", "--frames", frames }, 1 },
        { "--at over the game's data (the question is answered No)",
            { "add", rom, tileset, "--start", start, "--tiles", "4", "--frames", frames, "--at", "$2D4A94" }, 1 },
        { "tiles of the primary tileset",
            { "add", rom, tileset, "--start", "100", "--tiles", "4", "--copy-current", "--auto" }, 1 },
        { "a gap in the numbered pictures",
            { "add", rom, tileset, "--start", start, "--tiles", "4", "--frames", Path("gap"), "--auto" }, 1 },
        { "a slot beyond the speed's period",
            { "add", rom, tileset, "--start", start, "--tiles", "4", "--copy-current", "--speed", "4", "--slot",
                "4", "--auto" },
            1 },
        { "a speed the routine cannot express",
            { "add", rom, tileset, "--start", start, "--tiles", "4", "--copy-current", "--speed", "12", "--auto" },
            2 },
        { "both sources", { "add", rom, tileset, "--start", start, "--tiles", "4", "--copy-current", "--frames",
                              frames, "--auto" },
            2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const CliRun run = Run(c.arguments);
        EXPECT_EQ(run.Status, c.status) << run.Err.toStdString();
        EXPECT_TRUE(ReadWholeFile(rom) == installed);
    }
    // No refused run leaves a backup, even though these runs do not pass --no-backup.
    EXPECT_FALSE(HasBackups());

    // A dry run says what would be written and writes nothing.
    const CliRun dry = Run({ "add", rom, tileset, "--start", start, "--tiles", "4", "--frames", frames, "--auto",
        "--dry-run", "--json" });
    ASSERT_EQ(dry.Status, 0) << dry.Err.toStdString();
    EXPECT_TRUE(dry.Json["dryRun"].toBool());
    // The dry run reports three writes but the ROM stays as installed.
    EXPECT_EQ(dry.Json["writes"].toArray().size(), 3) << "the new data, the table, the tileset header";
    EXPECT_TRUE(ReadWholeFile(rom) == installed);
}

} // namespace
