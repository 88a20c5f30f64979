// Insert Routine's conversion reads the demo's own animation code into the
// headers that make the table-driven routine run the same animations.
#include "DemoLayout.h"
#include "DemoRomImage.h"
#include "RomBuilder.h"
#include "SorrelTestSupport.h"
#include "anim/RoutineConversion.h"
#include "config/Configuration.h"
#include "rom/Rom.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

void PrintTo(const TAnimHeader& h, std::ostream* os)
{
    *os << std::hex << "{frames 0x" << h.FramesPtr << std::dec << ", speed " << int(h.Speed) << ", special "
        << int(h.SpecialStep) << ", mask " << int(h.SpeedMask) << ", slot " << int(h.Slot) << ", tile "
        << h.StartTile << ", steps " << h.Steps << ", tiles " << h.TileAmount << ", flags " << int(h.Flags)
        << ", amount " << int(h.AnimAmount) << "}";
}

namespace {
TEST(DemoConversion, ReadsTheFourAnimationsOfTheDemoTilesets)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("demo.gba"));
    WriteWholeFile(path, DemoRom());
    TRom rom;
    rom.FileName = path;
    rom.OpenFile();
    ASSERT_TRUE(rom.Opened);
    MessageRecorder messages;
    TConfiguration config(rom, QStringLiteral(SORREL_PROGRAM_DIR));
    config.LoadConfiguration();

    auto state = std::make_unique<TTilesetAnimData>();
    QList<qint32> counts;
    TRoutineConversion(rom, config).ConvertTilesetRoutines(*state, counts);

    QList<qint32> expectedCounts(DEMO_TILESET_COUNT, 0);
    expectedCounts[0] = 3;
    expectedCounts[1] = 1;
    EXPECT_EQ(counts, expectedCounts);

    const TAnimHeaderArray expected = {
        { DEMO_FRAMES_FLOWER, 4, 0, 15, 0, DEMO_FLOWER_TILE, DEMO_FLOWER_STEPS - 1, DEMO_FLOWER_TILES, 0, 3 },
        { DEMO_FRAMES_WATER, 4, 0, 15, 1, DEMO_WATER_TILE, DEMO_WATER_STEPS - 1, DEMO_WATER_TILES, 0, 3 },
        { DEMO_FRAMES_SHORE, 4, 0, 15, 2, DEMO_SHORE_TILE, DEMO_SHORE_STEPS, DEMO_SHORE_TILES,
            AnimFlag::isModular, 3 },
        { DEMO_FRAMES_FOUNTAIN, 3, 0, 7, 0, DEMO_FOUNTAIN_TILE, DEMO_FOUNTAIN_STEPS - 1, DEMO_FOUNTAIN_TILES,
            0, 1 },
    };
    ASSERT_EQ(state->Last + 1, expected.size());
    EXPECT_EQ(state->Headers.mid(0, expected.size()), expected);
    EXPECT_TRUE(messages.Messages.isEmpty());
}
} // namespace
