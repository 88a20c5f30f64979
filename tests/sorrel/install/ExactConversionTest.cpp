// The exact conversion: from the timing shapes read in the game's code to the
// extended routine's headers, frame lists and counter lengths.
#include "anim/ExactConversion.h"
#include "InstallFixture.h"

namespace {
using namespace InstallLayout;
using namespace AnimFlag;

// The address at which offset 0 of the file appears to the GBA, so that adding it to a file offset
// gives the pointer form stored in frame tables and lists.
constexpr quint32 Rom = 0x08000000;

class ExactConversion : public InstallFixture {
protected:
    void SetUp() override
    {
        Build("BPRE", 2);
        // Eight frames 0x20 bytes apart, kept as ROM pointers; table5 holds the first five of the
        // same pointers as table8, so frame[k] names the same frame in both tables.
        for (int k = 0; k < 8; ++k)
            frame[k] = Rom + quint32(FrameData + 0x800 + 0x20 * k);
        table8 = data->FramePointerTable(Offsets(8));
        table5 = data->FramePointerTable(Offsets(5));
        Open();
    }
    QList<qint32> Offsets(int n) const
    {
        // Offsets turns the pointers back into file offsets, which is what FramePointerTable
        // takes.
        QList<qint32> o;
        for (int k = 0; k < n; ++k)
            o << qint32(frame[k] - Rom);
        return o;
    }
    static TAnimTimingShape Shape(bool secondary, quint32 max)
    {
        // Tileset is 1 for a secondary shape and 0 for a primary one; every other field keeps its
        // default, so each test sets only what it checks.
        TAnimTimingShape s;
        s.Tileset = secondary ? 1 : 0;
        s.Secondary = secondary;
        s.Counter.Max = max;
        return s;
    }
    QList<quint32> Frames(std::initializer_list<int> ks) const
    {
        // Expected frame lists are built from indices into frame, in list order, so they compare
        // directly with t.Lists.
        QList<quint32> l;
        for (int k : ks)
            l << frame[k];
        return l;
    }
    TExactTables Make(const TAnimHeaderArray& h, const QList<TAnimTimingShape>& s)
    {
        // The header count passed is always the whole array, and the last argument is left empty.
        return MakeExactTables(rom, h, qint32(h.size()), s, {});
    }

    quint32 frame[8] {};
    qint32 table8 = 0, table5 = 0;
};

TEST_F(ExactConversion, RotationsAndOffsetsBecomeRotatedLists)
{
    TAnimTimingShape rotated = Shape(true, 256), ahead = Shape(true, 256);
    rotated.Rotation = true;
    rotated.RotationSlot = 3;
    ahead.FrameOffset = 2;
    // In the Anim calls, the second and third numbers are a shift and the mask 2^shift - 1, and a
    // non-modular header's Steps is one less than its step count: header 0 changes every 8 frames
    // over 8 steps and header 1 every 16 frames over 4 steps, so both cycle in 64 frames.
    const TExactTables t
        = Make({ Anim(table8, 3, 7, 3, 700, 7, 4, isRotation), Anim(table8, 4, 15, 0, 800, 3, 4) },
            { rotated, ahead });
    EXPECT_TRUE(t.Notes.isEmpty());
    ASSERT_EQ(t.Lists.size(), 2);
    EXPECT_EQ(t.ListOf, (QList<qint32> { 0, 1 }));
    // List entry q is frame (q - 3) mod 8, so entry 0 is frame 5.
    EXPECT_EQ(t.Lists[0], Frames({ 5, 6, 7, 0, 1, 2, 3, 4 })) << "slot 3 shows step - 3";
    // Four steps offset by two: entry q is frame (q + 2) mod 4.
    EXPECT_EQ(t.Lists[1], Frames({ 2, 3, 0, 1 })) << "two steps ahead";
    EXPECT_EQ(t.Headers[0].Steps, 7);
    EXPECT_EQ(t.Headers[0].Flags & (hasModuloPhase | usesPrimaryTimer), 0);
    EXPECT_EQ(t.Lengths, (TCounterLengths { 256, 64 })) << "the secondary cycles: 64 and 64";
}

TEST_F(ExactConversion, APhaseByDivisionGetsTheModuloPhaseTest)
{
    TAnimTimingShape celadon = Shape(true, 120);
    celadon.PhaseDivisor = 12;
    // Modular with 5 steps: the phase divisor 12 becomes the speed mask, one step every 12 frames,
    // so the cycle is 12 × 5 = 60, which divides the counter's 120.
    const TExactTables t = Make({ Anim(table5, 4, 15, 0, 744, 5, 8, isModular) }, { celadon });
    EXPECT_TRUE(t.Notes.isEmpty());
    EXPECT_TRUE(t.Lists.isEmpty());
    EXPECT_EQ(t.Headers[0].SpeedMask, 12);
    EXPECT_EQ(t.Headers[0].Speed, 0);
    EXPECT_EQ(t.Headers[0].Flags, isModular | hasModuloPhase);
    EXPECT_EQ(t.Lengths.Secondary, 60);
}

TEST_F(ExactConversion, TheSidesCounterIsTheLeastCommonMultipleOfTheCycles)
{
    // FireRed General: 64, 128 and 80 frames under the game's 640.
    const TExactTables t = Make({ Anim(table8, 3, 7, 0, 464, 7, 18), Anim(table8, 4, 15, 1, 416, 7, 48),
                                    Anim(table5, 4, 15, 2, 508, 5, 4, isModular) },
        { Shape(false, 640), Shape(false, 640), Shape(false, 640) });
    EXPECT_TRUE(t.Notes.isEmpty());
    EXPECT_EQ(t.Lengths, (TCounterLengths { 640, 256 }));
    EXPECT_EQ(t.Headers[2], Anim(table5, 4, 15, 2, 508, 5, 4, isModular)) << "unchanged";
}

TEST_F(ExactConversion, ACycleTheGameCutsAtItsWrapIsExpanded)
{
    // Three steps every 8 frames under 256: the game skips a step at its wrap.
    const TExactTables t = Make({ Anim(table5, 3, 7, 0, 663, 3, 8, isModular) }, { Shape(true, 256) });
    EXPECT_TRUE(t.Notes.isEmpty());
    ASSERT_EQ(t.Lists.size(), 1);
    // The list covers the whole counter: 256 / 8 = 32 entries, entry q being frame q mod 3; the
    // header then holds 31 steps and is no longer modular.
    ASSERT_EQ(t.Lists[0].size(), 32);
    for (int q = 0; q < 32; ++q)
        EXPECT_EQ(t.Lists[0][q], frame[q % 3]) << q;
    EXPECT_EQ(t.Headers[0].Steps, 31);
    EXPECT_FALSE(t.Headers[0].Has(isModular));
    EXPECT_EQ(t.Lengths.Secondary, 256);
}

TEST_F(ExactConversion, APhaseTheWrapCutsNeedsTheGamesOwnLengthOrKeepsTheTableTiming)
{
    TAnimTimingShape jet = Shape(true, 256);
    jet.PhaseDivisor = 12;
    const TAnimHeader jetHeader = Anim(table5, 4, 15, 0, 900, 5, 4, isModular);
    // The jet's 5 steps every 12 frames make a 60-frame cycle that does not divide 256, so the
    // phase test only matches the game if the side's counter keeps the game's 256; the other
    // header's 64 divides it.
    TExactTables t = Make({ jetHeader, Anim(table8, 3, 7, 0, 700, 7, 4) }, { jet, Shape(true, 256) });
    EXPECT_TRUE(t.Notes.isEmpty());
    EXPECT_EQ(t.Lengths.Secondary, 256);
    EXPECT_TRUE(t.Headers[0].Has(hasModuloPhase));

    // A second tileset whose cycle does not fit into 256: the jet keeps the table timing.
    t = Make({ jetHeader, Anim(table5, 3, 7, 0, 700, 5, 4, isModular) }, { jet, Shape(true, 120) });
    ASSERT_EQ(t.Notes.size(), 1);
    EXPECT_TRUE(t.Notes[0].Reason.contains(QStringLiteral("256")));
    EXPECT_EQ(t.Headers[0], jetHeader);
    EXPECT_EQ(t.Lengths.Secondary, 40);
}

TEST_F(ExactConversion, WhatIsNotUnderstoodKeepsItsHeaderAndIsNoted)
{
    const TAnimHeader odd = Anim(table8, 2, 5, 0, 700, 7, 4); // mask 5 is not 2^k - 1
    // A table that starts 8 bytes before the end of the file cannot hold the 8 frame pointers read
    // from it.
    const TAnimHeader unreadable = Anim(RomSize - 8, 3, 7, 0, 710, 7, 4);
    const TAnimHeader noCounter = Anim(table8, 3, 7, 0, 720, 7, 4);
    // There are four headers but only three shapes, so the fourth has no shape at all; the third
    // has a counter maximum of 0. That makes one note per header.
    const TExactTables t = Make({ odd, unreadable, noCounter, Anim(table8, 3, 7, 1, 730, 7, 4) },
        { Shape(true, 256), Shape(true, 256), Shape(true, 0) });
    ASSERT_EQ(t.Notes.size(), 4);
    EXPECT_EQ(t.Headers[0], odd);
    EXPECT_EQ(t.Headers[1], unreadable);
    EXPECT_EQ(t.Headers[2], noCounter);
    EXPECT_TRUE(t.Lists.isEmpty());
    for (const TTimingNote& n : t.Notes)
        EXPECT_FALSE(n.Reason.isEmpty());
}
} // namespace

namespace {
// Only a start-up routine that copies a counter together with the maximum in
// the halfword after it runs the tileset on that (the primary) timer.
TEST_F(ExactConversion, ACopiedPrimaryCounterMakesTheHeaderUseThePrimaryTimer)
{
    const struct {
        TTilesetCounter counter;
        bool onPrimary;
    } cases[] = {
        { { 0, 0x03000F38, 0x03000F36 }, true }, // counter and maximum copied
        { { 0, 0x03000F38, 0 }, false }, // only the maximum
        { { 0, 0x03000F38, 0x03000F30 }, false }, // a counter that is not the maximum's
        { { 256, 0, 0x03000F36 }, false }, // a maximum of its own
    };
    for (const auto& c : cases) {
        TAnimTimingShape s = Shape(true, 0);
        s.Counter = c.counter;
        s.Rotation = true;
        s.RotationSlot = 1;
        const TExactTables t = Make(
            { Anim(table8, 3, 7, 0, 600, 7, 4), Anim(table8, 3, 7, 1, 700, 7, 4) }, { Shape(false, 128), s });
        EXPECT_TRUE(t.Notes.isEmpty());
        EXPECT_EQ(t.Headers[1].Has(usesPrimaryTimer), c.onPrimary) << c.counter.StartCopiedFrom;
        EXPECT_FALSE(t.Headers[0].Has(usesPrimaryTimer)) << "a primary header needs no flag";
        EXPECT_EQ(t.Lists.size(), 1) << "the rotation is kept either way";
        // With the rotation on the primary timer, no header is left on the secondary side, which
        // keeps 256; otherwise the header's 8 frames × 8 steps give 64.
        EXPECT_EQ(t.Lengths.Secondary, c.onPrimary ? 256 : 64) << "nothing left on the secondary counter";
    }
}
} // namespace

namespace {
// The table conversion moves a copy shown ahead to slot 2; the exact one
// moves it back to the game's phase and keeps the tileset in Slot order.
TEST_F(ExactConversion, ACopyShownAheadRunsOnTheGamesPhase)
{
    TAnimTimingShape steam = Shape(true, 256), lava = Shape(true, 256), ahead = Shape(true, 256);
    steam.Phase = ahead.Phase = 0;
    lava.Phase = 1;
    ahead.FrameOffset = 2;
    lava.Animation = 1;
    ahead.Animation = 2;
    const TAnimHeader lavaHeader = Anim(table8, 4, 15, 1, 160, 3, 4);
    // Steam and the copy shown ahead share phase 0; lava has phase 1.
    const TExactTables t = Make(
        { Anim(table8, 4, 15, 0, 288, 3, 4), lavaHeader, Anim(table8, 4, 15, 2, 292, 3, 4, isRotation) },
        { steam, lava, ahead });
    // Order gives the input indices in output order: the copy shown ahead, input 2, now follows
    // steam, and lava moves last.
    EXPECT_EQ(t.Order, (QList<qint32> { 0, 2, 1 }));
    EXPECT_EQ(t.Headers[1].Slot, 0);
    EXPECT_EQ(t.Headers[1].StartTile, 292);
    EXPECT_EQ(t.ListOf, (QList<qint32> { -1, 0, -1 })) << "the list follows its header";
    EXPECT_EQ(t.Lists[0], Frames({ 2, 3, 0, 1 }));
    EXPECT_EQ(t.Headers[2], lavaHeader);
}
} // namespace
