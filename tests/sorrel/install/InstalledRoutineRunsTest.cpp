// SPDX-License-Identifier: GPL-2.0-or-later
// The installed routine run on an emulated ARM7TDMI: the THUMB code that Insert
// Routine writes must queue exactly the copies its header tables describe.
#include "GbaMachine.h"
#include "InstallFixture.h"

#include <vector>

namespace {
using namespace InstallLayout;

// PaletteBuffer is a work-RAM address. The palette test expects each palette copy there as well as
// in palette RAM.
constexpr quint32 Vram = 0x06000000;
constexpr quint32 PaletteRam = 0x05000000;
constexpr quint32 PaletteBuffer = 0x02037B14;
// Layout is the word left at MapHeaderRam. EnterMap puts the primary and secondary tileset header
// pointers at +0x10 and +0x14 of it.
constexpr quint32 Layout = 0x02000200; // the current map's layout, in work RAM

class InstalledRoutine : public InstallFixture {
protected:
    // Gives six tilesets. The frames are written into the image before Open writes the file, so
    // they are part of the ROM. Three tables are installed, for tilesets 1, 3 and 5 (counts 4, 2
    // and 2). The emulated machine then starts from the file as written, with the queue and modulo
    // routines hooked so their calls are recorded.
    void SetUp() override
    {
        Build("BPRE", 6);
        flower = Frames(4, 128, 1);
        water = Frames(5, 512, 2);
        shore = Frames(8, 64, 3);
        shoreHigh = Frames(4, 32, 4);
        fountain = Frames(2, 256, 5);
        palettes = Frames(4, 32, 6);
        hidden = Frames(1, 32, 7);
        shown = Frames(1, 32, 8);
        Open();

        using namespace AnimFlag;
        const TAnimHeaderArray headers = Table({ // tileset 1, primary: timer phases 0, 1 and 2 of 16
                                             Anim(Table_(flower), 4, 15, 0, 508, 3, 4),
                                             Anim(Table_(water), 4, 15, 1, 416, 5, 16, isModular),
                                             Anim(Table_(shore), 4, 15, 2, 464, 7, 2, hasSpezPart, 9),
                                             Anim(Table_(shoreHigh), 4, 15, 2, 470, 3, 1, isSpezPart) })
            + Table({ // tileset 3, secondary: tiles every 8th frame, a palette on phase 2 of 4
                Anim(Table_(fountain), 3, 7, 0, 672, 1, 8),
                Anim(Table_(palettes), 2, 3, 2, 8, 3, 1, isPalette) })
            + Table({ // tileset 5: a higher slot ahead of a lower one hides the lower one
                Anim(Table_(shown), 4, 15, 3, 100, 0, 1), Anim(Table_(hidden), 4, 15, 0, 101, 0, 1) });
        asker.Answers << FreeSpace;
        ASSERT_TRUE(InsertRoutine(headers, { 0, 4, 0, 2, 0, 2 }));
        rom.CloseFile();
        machine = std::make_unique<TGbaMachine>(FileBytes());
        machine->HookQueueRoutine(entries.addAnimStack);
        machine->HookModuloRoutine(entries.modR0R1);
        machine->WriteWord(MapHeaderRam, Layout);
    }

    // Frame images and their pointer table.
    struct TFrames {
        qint32 table = 0;
        std::vector<quint32> frames;
        std::vector<QByteArray> bytes;
    };
    // Every frame's bytes come from seed * 16 + i, so all frames in the test differ. The frame
    // pointers are GBA ROM addresses, and the table lists the frames in step order.
    TFrames Frames(int steps, int size, int seed)
    {
        TFrames f;
        QList<qint32> offsets;
        for (int i = 0; i < steps; ++i) {
            f.bytes.push_back(PatternBytes(size, seed * 16 + i));
            offsets << data->Frame(f.bytes.back());
            f.frames.push_back(0x08000000u + quint32(offsets.back()));
        }
        f.table = data->FramePointerTable(offsets);
        return f;
    }
    static qint32 Table_(const TFrames& f) { return f.table; }

    void EnterMap(qint32 primary, qint32 secondary)
    {
        // The headers are 24 bytes apart in the FireRed table. These GBA addresses are what the
        // routine reads from the layout.
        const auto header = [&](qint32 n) { return 0x08000000u + quint32(chain.tilesetTable + 24 * n); };
        machine->WriteWord(Layout + 0x10, header(primary));
        machine->WriteWord(Layout + 0x14, header(secondary));
    }

    // One video frame: the game calls its per-frame routine, now part 1.
    std::vector<TQueuedCopy> RunFrame()
    {
        machine->Queued.clear();
        machine->Call(0x08000000u + quint32(entries.animateTiles));
        return machine->Queued;
    }

    TFrames flower, water, shore, shoreHigh, fountain, palettes, hidden, shown;
    std::unique_ptr<TGbaMachine> machine;
};

// t follows the timers, which wrap at 256. With mask 15 the phase is t & 15 and the step is t >>
// 4. Each copy goes to Vram + startTile * 32, one 32-byte tile at a time. Frame 18 gives t = 18, p
// = 2, s = 1 and queues shore frame 1. Frame 162 gives s = 10, more than the special step 9, so
// shoreHigh frame 2 replaces shore. The fountain copies whenever t % 8 is 0.
TEST_F(InstalledRoutine, QueuesTheTilesOfEachHeaderOnItsPhase)
{
    EnterMap(1, 3);
    int divisions = 0;
    for (quint32 frame = 1; frame <= 600; ++frame) {
        const quint32 t = frame % 256, p = t & 15, s = t >> 4;
        std::vector<TQueuedCopy> expected;
        if (p == 0)
            expected.push_back({ flower.frames[s & 3], Vram + 508 * 32, 128 });
        if (p == 1) {
            expected.push_back({ water.frames[s % 5], Vram + 416 * 32, 512 });
            ++divisions;
        }
        if (p == 2 && s > 9)
            expected.push_back({ shoreHigh.frames[s & 3], Vram + 470 * 32, 32 });
        else if (p == 2)
            expected.push_back({ shore.frames[s & 7], Vram + 464 * 32, 64 });
        if (t % 8 == 0)
            expected.push_back({ fountain.frames[(t >> 3) & 1], Vram + 672 * 32, 256 });

        ASSERT_EQ(RunFrame(), expected) << "frame " << frame;
        ASSERT_EQ(machine->ReadHalfword(Counter1), t) << "frame " << frame;
        ASSERT_EQ(machine->ReadHalfword(Counter2), t) << "frame " << frame;
    }
    // Only the modular water header divides, once on every phase-1 frame.
    EXPECT_EQ(machine->ModuloCalls, divisions);
}

TEST_F(InstalledRoutine, CopiesPaletteFramesToTheBufferAndPaletteMemory)
{
    EnterMap(1, 3);
    const QByteArray cleared(32, '\0');
    for (quint32 frame = 1; frame <= 300; ++frame) {
        // Clearing both palette places before each frame means a copy shows only on the frame that
        // makes it.
        machine->Write(PaletteRam + 8 * 32, cleared);
        machine->Write(PaletteBuffer + 8 * 32, cleared);
        RunFrame();
        const quint32 t = frame % 256;
        // The step counter of a palette animation is taken back by the phase.
        const QByteArray expected = t % 4 == 2 ? palettes.bytes[((t >> 2) - 2) & 3] : cleared;
        ASSERT_EQ(machine->Read(PaletteRam + 8 * 32, 32).toHex(), expected.toHex()) << "frame " << frame;
        ASSERT_EQ(machine->Read(PaletteBuffer + 8 * 32, 32).toHex(), expected.toHex()) << "frame " << frame;
        ASSERT_EQ(machine->Read(PaletteRam + 7 * 32, 32), cleared) << "palette 7 untouched";
    }
}

TEST_F(InstalledRoutine, AHigherSlotAheadStopsTheScanAndNoTableMeansNoCopies)
{
    // Tileset 5's table has "shown" in slot 3 ahead of "hidden" in slot 0, so only "shown" is
    // queued, on phase 3. Tileset 0's AnimPtr is zero and adds nothing.
    EnterMap(5, 0); // tileset 0 has no table
    for (quint32 frame = 1; frame <= 300; ++frame) {
        std::vector<TQueuedCopy> expected;
        if ((frame % 256) % 16 == 3)
            expected.push_back({ shown.frames[0], Vram + 100 * 32, 32 });
        ASSERT_EQ(RunFrame(), expected) << "frame " << frame;
    }
}
} // namespace
