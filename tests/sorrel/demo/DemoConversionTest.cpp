// SPDX-License-Identifier: GPL-2.0-or-later
// Insert Routine's conversion reads the demo's own animation code into the
// headers that make the table-driven routine run the same animations.
#include "DemoLayout.h"
#include "DemoRomImage.h"
#include "RomBuilder.h"
#include "SorrelTestSupport.h"
#include "anim/RoutineConversion.h"
#include "anim/TimingNotes.h"
#include "config/Configuration.h"
#include "rom/Rom.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Prints every header field; the int() casts make byte-sized fields print as numbers rather than
// characters.
void PrintTo(const TAnimHeader& h, std::ostream* os)
{
    *os << std::hex << "{frames 0x" << h.FramesPtr << std::dec << ", speed " << int(h.Speed) << ", special "
        << int(h.SpecialStep) << ", mask " << int(h.SpeedMask) << ", slot " << int(h.Slot) << ", tile "
        << h.StartTile << ", steps " << h.Steps << ", tiles " << h.TileAmount << ", flags " << int(h.Flags)
        << ", amount " << int(h.AnimAmount) << "}";
}

namespace {
// Writes the demo ROM to a temporary file, opens it and loads the configuration from the program
// directory, then runs the conversion on all tilesets.
TEST(DemoConversion, ReadsTheAnimationsOfTheDemoTilesets)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("demo.gba"));
    WriteWholeFile(path, DemoRom());
    TRom rom;
    rom.FileName = path;
    rom.OpenFile();
    ASSERT_TRUE(rom.Opened);
    // Records any messages shown during loading and conversion; the test expects none.
    MessageRecorder messages;
    TConfiguration config(rom, QStringLiteral(SORREL_PROGRAM_DIR));
    config.LoadConfiguration();

    auto state = std::make_unique<TTilesetAnimData>();
    QList<qint32> counts;
    TRoutineConversion conversion(rom, config);
    conversion.ConvertTilesetRoutines(*state, counts);

    // Tileset 0 has three animations, tileset 1 has two plus one per bloom bed, and every other
    // demo tileset has none.
    QList<qint32> expectedCounts(DEMO_TILESET_COUNT, 0);
    expectedCounts[0] = 3;
    expectedCounts[1] = 2 + DEMO_BLOOM_BEDS;
    EXPECT_EQ(counts, expectedCounts);

    // The secondary's headers sorted by slot: the fountain and bed 0, the
    // jet (its divisor taken for a mask), beds 1..7.
    constexpr quint8 secondary = 2 + DEMO_BLOOM_BEDS;
    // Bed n uses slot n and starts DEMO_BLOOM_TILES * n tiles after the first bed, all beds
    // sharing one frame table and the rotation flag.
    const auto bed = [](quint8 n) {
        return TAnimHeader { DEMO_FRAMES_BLOOM, 3, 0, 7, n, quint16(DEMO_BLOOM_TILE + DEMO_BLOOM_TILES * n),
            DEMO_BLOOM_STEPS - 1, DEMO_BLOOM_TILES, AnimFlag::isRotation, secondary };
    };
    // The modular headers (shore and jet) carry the full step count in Steps, while the others
    // carry one less.
    TAnimHeaderArray expected = {
        { DEMO_FRAMES_FLOWER, 4, 0, 15, 0, DEMO_FLOWER_TILE, DEMO_FLOWER_STEPS - 1, DEMO_FLOWER_TILES, 0, 3 },
        { DEMO_FRAMES_WATER, 4, 0, 15, 1, DEMO_WATER_TILE, DEMO_WATER_STEPS - 1, DEMO_WATER_TILES, 0, 3 },
        { DEMO_FRAMES_SHORE, 4, 0, 15, 2, DEMO_SHORE_TILE, DEMO_SHORE_STEPS, DEMO_SHORE_TILES,
            AnimFlag::isModular, 3 },
        { DEMO_FRAMES_FOUNTAIN, 3, 0, 7, 0, DEMO_FOUNTAIN_TILE, DEMO_FOUNTAIN_STEPS - 1, DEMO_FOUNTAIN_TILES,
            0, secondary },
        bed(0),
        { DEMO_FRAMES_JET, 4, 0, DEMO_JET_PHASE, 0, DEMO_JET_TILE, DEMO_JET_STEPS, DEMO_JET_TILES,
            AnimFlag::isModular, secondary },
    };
    for (quint8 n = 1; n < DEMO_BLOOM_BEDS; ++n)
        expected << bed(n);
    // Last is the index of the last converted header, so Last + 1 is their number.
    ASSERT_EQ(state->Last + 1, expected.size());
    EXPECT_EQ(state->Headers.mid(0, expected.size()), expected);
    EXPECT_TRUE(messages.Messages.isEmpty());

    // The two animations the table routine cannot time like the demo's code.
    const QList<TTimingNote> notes = TimingNotes(state->Headers.mid(0, expected.size()), conversion.Shapes());
    ASSERT_EQ(notes.size(), 2);
    EXPECT_EQ(notes[0].Tileset, 1);
    // In the secondary's order (fountain 0, bed 0 at 1, jet 2, beds 1 to 7 at 3 to 9), the
    // rotation note covers every bed and the remainder note covers the jet.
    EXPECT_EQ(notes[0].Animations, QList<qint32>({ 1, 3, 4, 5, 6, 7, 8, 9 }));
    EXPECT_EQ(notes[0].Effect, QStringLiteral("The 8 places change together instead of one after another."));
    EXPECT_EQ(notes[1].Tileset, 1);
    EXPECT_EQ(notes[1].Animations, QList<qint32>({ 2 }));
    EXPECT_EQ(notes[1].Reason,
        QStringLiteral(
            "The game runs it when timer % 12 = 0; the routine can only test (timer AND 12) = 0."));
}
} // namespace
