// SPDX-License-Identifier: GPL-2.0-or-later
#include "anim/TimingNotes.h"
#include "AnimFixtures.h"
#include "ConfigFixtures.h"
#include "ThumbFixtures.h"
#include "anim/RoutineConversion.h"
#include "anim/TimingMeasure.h"
#include "config/Configuration.h"
#include "rom/Rom.h"

#include <gtest/gtest.h>
#include <ostream>

// Lets googletest print a whole note (tileset, its animation list, reason and effect) when an
// EXPECT_EQ on notes fails, instead of a byte dump; the QStrings go through toStdString because
// std::ostream cannot take them.
void PrintTo(const TTimingNote& n, std::ostream* os)
{
    *os << "{tileset " << n.Tileset << ", animations";
    for (qint32 a : n.Animations)
        *os << " " << a;
    *os << ", \"" << n.Reason.toStdString() << "\", \"" << n.Effect.toStdString() << "\"}";
}

// Prints a counter as its wrap value and, in hex, the address it was copied from; std::dec puts
// the stream back to decimal for whatever googletest writes next.
void PrintTo(const TTilesetCounter& c, std::ostream* os)
{
    *os << "{max " << c.Max << ", copied from 0x" << std::hex << c.CopiedFrom << std::dec << "}";
}

namespace {

using namespace ThumbSymbol;

// Offset of the tileset header table in the built image; the headers follow each other 24 bytes
// apart.
constexpr qint32 ShapesTableAt = 0x1000;
// One offset shared by the tiles, palettes, blocks and attributes pointers of every header, so
// that only the anim pointer differs between the five tilesets.
constexpr qint32 ShapesGraphics = 0x3000;

// Tilesets 0..4 of a FireRed-type ROM start the game-shaped routines of
// tests/support/thumb: the power-of-two general tileset, a % 12 phase, a
// rotation over eight places, a second copy two steps ahead, a counter to 640.
class GameShapedTilesets : public ::testing::Test {
protected:
    // Tileset numbers, in the same order as the startup routines written in SetUp, so each value
    // is both a header index and a tileset number.
    enum { General, Mod12, Rotation, CopyOffset, Wrap640 };

    // Builds the image once per test, writes one header per startup routine, points the
    // configuration at that table and runs the conversion, leaving state, counts, the converted
    // headers and the recorded shapes for the test.
    void SetUp() override
    {
        RomBuilder image(0x10000);
        image.GameCode("BPRE");
        ThumbFixtures::PlaceCode(image);
        AnimFixtureBuilder tilesets(image, TRomType::FireRedLeafGreen);
        const QList<qint32> startups { init_general, init_mod12, init_rotation, init_copy_offset,
            init_wrap640 };
        // Header n sits at ShapesTableAt + 24 * n, and only General is marked primary; anim gets
        // the routine's address plus one because a set low bit marks a Thumb entry point for an
        // ARM branch-and-exchange.
        for (qint32 n = 0; n < startups.size(); ++n)
            tilesets.TilesetHeader(ShapesTableAt + 24 * n,
                { .secondary = quint8(n == General ? 0 : 1),
                    .tiles = ShapesGraphics,
                    .palettes = ShapesGraphics,
                    .blocks = ShapesGraphics,
                    .anim = startups[n] + 1,
                    .attr = ShapesGraphics });
        dir.OpenRom(rom, image);
        config = std::make_unique<TConfiguration>(rom, dir.Dir());
        config->FirstTilesetHeader = ShapesTableAt;
        // Set to 4 for the five headers written, one less than their number.
        config->AnzTilesets = qint32(startups.size()) - 1;
        conversion = std::make_unique<TRoutineConversion>(rom, *config);
        // Fills state with the headers read from each tileset's routines and counts with one
        // header count per tileset.
        conversion->ConvertTilesetRoutines(state, counts);
        // Keeps only the converted headers, from index 0 through state.Last, which the other tests
        // index directly.
        headers = state.Headers.mid(0, state.Last + 1);
    }

    // The shapes of one tileset's headers, in table order.
    QList<TAnimTimingShape> ShapesOf(qint32 tileset) const
    {
        QList<TAnimTimingShape> result;
        for (const TAnimTimingShape& s : conversion->Shapes())
            if (s.Tileset == tileset)
                result << s;
        return result;
    }

    TestProgramDir dir;
    TRom rom;
    std::unique_ptr<TConfiguration> config;
    std::unique_ptr<TRoutineConversion> conversion;
    TTilesetAnimData state;
    QList<qint32> counts;
    TAnimHeaderArray headers;
};

TEST_F(GameShapedTilesets, TheConversionRecordsWhatItReadOfEachShape)
{
    // 5 + 1 + 8 + 2 + 2 = 18 headers; the next line checks that there is exactly one shape per
    // converted header.
    ASSERT_EQ(counts, QList<qint32>({ 5, 1, 8, 2, 2 }));
    ASSERT_EQ(conversion->Shapes().size(), headers.size());
    // One counter per tileset; Rotation's reads no maximum of its own (0) and records the address
    // it is copied from instead.
    EXPECT_EQ(conversion->Counters(),
        QList<TTilesetCounter>({ { 256, 0 }, { 120, 0 }, { 0, 0x03000F38 }, { 256, 0 }, { 640, 0 } }));

    // Every animation of the primary tileset has no divisor, rotation or offset, which is why no
    // note names General later.
    for (const TAnimTimingShape& s : ShapesOf(General)) {
        SCOPED_TRACE(s.Animation);
        EXPECT_EQ(s.PhaseDivisor, 0u);
        EXPECT_FALSE(s.Rotation);
        EXPECT_EQ(s.FrameOffset, 0);
        EXPECT_FALSE(s.Secondary);
    }

    const QList<TAnimTimingShape> mod12 = ShapesOf(Mod12);
    ASSERT_EQ(mod12.size(), 1);
    EXPECT_EQ(mod12[0].PhaseDivisor, 12u);
    EXPECT_EQ(mod12[0].QueueRoutine, ThumbFixtures::DataPointer(q_mod12_fountain));
    EXPECT_TRUE(mod12[0].Secondary);
    // General's five headers take indexes 0 to 4, so Mod12's single header is headers[5].
    EXPECT_EQ(headers[5].SpeedMask, 12) << "the routine masks with the divisor";

    const QList<TAnimTimingShape> rotation = ShapesOf(Rotation);
    ASSERT_EQ(rotation.size(), 8);
    for (qint32 i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(rotation[i].Rotation);
        EXPECT_EQ(rotation[i].RotationSlot, i);
        EXPECT_EQ(rotation[i].Animation, i);
        // Extra parentheses keep the comma inside the braces from splitting the macro's arguments.
        EXPECT_EQ(rotation[i].Counter, (TTilesetCounter { 0, 0x03000F38 }));
    }

    const QList<TAnimTimingShape> copies = ShapesOf(CopyOffset);
    ASSERT_EQ(copies.size(), 2);
    EXPECT_EQ(copies[0].Copy, 0);
    EXPECT_EQ(copies[0].FrameOffset, 0);
    EXPECT_EQ(copies[1].Copy, 1);
    EXPECT_EQ(copies[1].FrameOffset, 2);

    const QList<TAnimTimingShape> wrap = ShapesOf(Wrap640);
    ASSERT_EQ(wrap.size(), 2);
    // Shapes come in header order, and headers are sorted by slot, so q_steps7's shape comes
    // before the land-edge routine's.
    EXPECT_EQ(wrap[0].QueueRoutine, ThumbFixtures::DataPointer(q_steps7)) << "sorted by slot with its header";
    EXPECT_EQ(wrap[1].QueueRoutine, ThumbFixtures::DataPointer(q_general_land_edge));
    EXPECT_EQ(wrap[1].Counter.Max, 640u);
}

TEST_F(GameShapedTilesets, NotesOnTheShapesTheRoutineCannotTime)
{
    // One note per tileset that differs, in tileset order, with its animations, a reason and an
    // effect; the split string literals are joined by the compiler. For Mod12, (timer AND 12) = 0
    // needs bits 2 and 3 clear, a pattern that repeats every 16 frames where % 12 repeats every
    // 12.
    const QList<TTimingNote> expected {
        { Mod12, { 0 }, "The game runs it when timer % 12 = 0; the routine can only test (timer AND 12) = 0.",
            "It changes picture every 16 frames instead of every 12 frames: slower than in the game." },
        { Rotation, { 0, 1, 2, 3, 4, 5, 6, 7 },
            "The game shows each of its 8 places one step behind the one before (a rotation); the routine "
            "shows "
            "the same step on all of them.",
            "The 8 places change together instead of one after another." },
        { CopyOffset, { 1 },
            "The game shows this copy 2 steps ahead of the first one; the routine shows every copy at the "
            "same "
            "step.",
            "This copy shows the same picture as the first one instead of one 2 steps ahead." },
        { Wrap640, { 1 }, "The game counts this tileset's timer to 640; the routine counts to 256.",
            "It jumps to another picture every 256 frames (about every 4 seconds)." },
    };
    // Notes are built from the converted headers and the shapes recorded beside them.
    const QList<TTimingNote> notes = TimingNotes(headers, conversion->Shapes());
    EXPECT_EQ(notes, expected);
    for (const TTimingNote& note : notes)
        EXPECT_NE(note.Tileset, General) << "every power-of-two animation of a 256 counter is timed exactly";

    // The text for an animation is its note's Effect, a space, then its Reason; animation 5 is one
    // of Rotation's eight, so it gets the shared note.
    EXPECT_EQ(TimingNoteText(notes, Rotation, 5), expected[1].Effect + " " + expected[1].Reason);
    // Wrap640's animation 0 is not listed in its tileset's note: 640 = 10 * 64 and 256 = 4 * 64,
    // so the counter's different wrap never shows.
    EXPECT_EQ(TimingNoteText(notes, Wrap640, 0), "") << "64 frames fit both 640 and 256";
    EXPECT_EQ(TimingNoteText(notes, General, 0), "");
}

// The routine tests (timer AND SpeedMask) = Slot and steps by timer >> Speed:
// what each difference from the game looks like, from the header the
// conversion made.
TEST(TimingNoteTexts, FollowTheConvertedHeader)
{
    // One shape for tileset 3, animation 0, whose timing fields are changed step by step below.
    TAnimTimingShape s;
    s.Tileset = 3;
    s.Animation = 0;
    // Runs TimingNotes on a single header and this shape and returns the first note's Effect, or
    // an empty string when nothing differs.
    const auto effect = [&](TAnimHeader h) {
        const QList<TTimingNote> notes = TimingNotes({ h }, { s });
        return notes.isEmpty() ? QString() : notes[0].Effect;
    };
    TAnimHeader h;
    // Mask 10 (binary 1010) with speed 4: the picture steps every 2^4 = 16 frames, where the
    // game's % 10 steps every 10.
    h.SpeedMask = 10;
    h.Speed = 4;
    h.Steps = 3;
    s.PhaseDivisor = 10;
    EXPECT_EQ(
        effect(h), "It changes picture every 16 frames instead of every 10 frames: slower than in the game.");
    // Slot 1 sets bit 0, which mask 10 clears, so the AND can never equal the slot.
    h.Slot = 1;
    EXPECT_EQ(effect(h), "It never changes picture.") << "(timer AND 10) is never 1";
    // Mask 20 with speed 2 steps every 2^2 = 4 frames, against the game's 20.
    h = {};
    h.SpeedMask = 20;
    h.Speed = 2;
    s.PhaseDivisor = 20;
    EXPECT_EQ(
        effect(h), "It changes picture every 4 frames instead of every 20 frames: faster than in the game.");

    s = {};
    s.Tileset = 3;
    s.Animation = 0;
    h = {};
    h.SpeedMask = 7;
    h.Speed = 3;
    h.Steps = 3; // 4 steps of 8 frames: 32
    // The routine's cycle of 32 frames fits evenly into 256, 128 and 32, so no note; 0 means the
    // game's counter was not read; 240 / 32 = 7.5, so the game's wrap cuts a cycle short.
    const struct {
        quint32 max;
        QString effect;
    } counters[] = {
        { 256, "" },
        { 128, "" },
        { 32, "" },
        { 0, "" }, // not read
        { 240, "It runs on smoothly where the game breaks off its sequence every 240 frames." },
    };
    for (const auto& c : counters) {
        s.Counter.Max = c.max;
        EXPECT_EQ(effect(h), c.effect) << c.max;
    }
    h.Steps = 3;
    // With isModular the three steps make a 24-frame cycle: 240 = 10 * 24 fits the game, but the
    // routine's own 256 does not, so it jumps at each 256 wrap.
    h.Flags = AnimFlag::isModular; // 3 steps of 8 frames: 24
    s.Counter.Max = 240;
    EXPECT_EQ(effect(h), "It jumps to another picture every 256 frames (about every 4 seconds).");
    // A counter with no maximum but a source address is taken to run in step with the primary's,
    // so nothing differs.
    s.Counter = { 0, 0x03000F38 };
    EXPECT_EQ(effect(h), "") << "a counter copied from the primary runs with it";

    s = {};
    s.Tileset = 3;
    s.Animation = 0;
    h = {};
    h.Steps = 3;
    // Steps 3 gives four pictures, so an offset of 4 on copy 1 lands on the same picture as offset
    // 0.
    s.FrameOffset = 4;
    s.Copy = 1;
    EXPECT_EQ(effect(h), "") << "four steps ahead of four is the same picture";
    s.FrameOffset = -1;
    s.Copy = 0;
    EXPECT_EQ(effect(h), "It shows each picture earlier than in the game.");
    s.FrameOffset = 0;
    // A lone rotation shape at slot 3 yields the same effect as the negative frame offset above.
    s.Rotation = true;
    s.RotationSlot = 3;
    EXPECT_EQ(effect(h), "It shows each picture earlier than in the game.") << "a rotation of one place";

    // Two copies at each of two places (as a rotation with two destinations has).
    QList<TAnimTimingShape> shapes(4, s);
    for (int i = 0; i < 4; ++i) {
        shapes[i].Animation = i;
        shapes[i].RotationSlot = quint8(i / 2);
    }
    const QList<TTimingNote> notes = TimingNotes(TAnimHeaderArray(4, h), shapes);
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0].Effect, "The 2 places change together instead of one after another.");
    EXPECT_EQ(notes[0].Animations, QList<qint32>({ 0, 1, 2, 3 }));
}

// A note belongs to the header the conversion made: once the animation has
// another (edited, or another animation moved into its place), it is not shown.
TEST_F(GameShapedTilesets, TheNoteBookShowsANoteOnlyWithItsConvertedHeader)
{
    TTimingNoteBook book;
    // The book keeps the headers and shapes the notes were made from, so TextFor can compare the
    // header it is given against the converted one.
    book.Set(TimingNotes(headers, conversion->Shapes()), headers, conversion->Shapes());
    const TAnimHeader jet = headers[5]; // tileset Mod12, animation 0
    const QString note = TimingNoteText(book.Notes(), Mod12, 0);
    ASSERT_FALSE(note.isEmpty());
    EXPECT_EQ(book.TextFor(Mod12, 0, jet), note);

    TAnimHeader moved = jet;
    // Frame pointer and animation amount differ here, yet the note stays.
    moved.FramesPtr += 0x100;
    moved.AnimAmount = 2;
    EXPECT_EQ(book.TextFor(Mod12, 0, moved), note) << "saving moves frames, Add and Remove change the count";
    TAnimHeader edited = jet;
    // A changed speed mask no longer matches the converted timing, so no text.
    edited.SpeedMask = 15;
    EXPECT_EQ(book.TextFor(Mod12, 0, edited), "");
    EXPECT_EQ(book.TextFor(Rotation, 0, jet), "") << "another animation in its place";
    EXPECT_EQ(book.TextFor(Mod12, 1, jet), "") << "past the converted table";

    // Clear drops the notes, after which TextFor answers empty even for the converted header.
    book.Clear();
    EXPECT_TRUE(book.Notes().isEmpty());
    EXPECT_EQ(book.TextFor(Mod12, 0, jet), "");
}

} // namespace

// Where the game's code was run, an explanation keeps only the animations it
// really differs in, with the measured counts; a tileset not run keeps its own.
TEST(CombinedTimingNotes, KeepOnlyWhatTheMeasurementFindsDifferent)
{
    // A measured note carries the frames that differed and the frames run (here 256) after its
    // reason and effect.
    const auto measured = [](qint32 tileset, qint32 animation, qint64 frames) {
        return TTimingNote { tileset, { animation }, QStringLiteral("Run against ..."),
            QStringLiteral("It runs differently from the game."), frames, 256 };
    };
    const QList<TTimingNote> explained = {
        { 1, { 1, 3, 4 }, QStringLiteral("A rotation."), QStringLiteral("Together.") },
        { 1, { 2 }, QStringLiteral("A remainder."), QStringLiteral("Slower.") },
        { 2, { 0 }, QStringLiteral("Not run."), QStringLiteral("Differs.") },
    };
    // The third argument lists the tilesets whose code was run: only tileset 1, so tileset 2's
    // explanation is kept unchanged.
    const QList<TTimingNote> combined = CombineTimingNotes(
        explained, { measured(1, 3, 32), measured(1, 4, 30), measured(1, 6, 8) }, { 1 });
    ASSERT_EQ(combined.size(), 3);
    // Animation 1 was not measured as different, so it leaves the rotation note, and the counts
    // for 3 and 4 are appended to its reason.
    EXPECT_EQ(combined[0].Animations, QList<qint32>({ 3, 4 }));
    EXPECT_EQ(combined[0].Reason,
        QStringLiteral("A rotation. Run against the game's own code for 256 frames (one common cycle), the "
                       "copies differ in 32 (anim 3), 30 (anim 4) of them."));
    EXPECT_EQ(combined[0].Effect, QStringLiteral("Together."));
    // Tileset 1's remainder note (animation 2) has no measured difference, so it is dropped and
    // tileset 2's note moves up to index 1.
    EXPECT_EQ(combined[1].Tileset, 2) << "the remainder runs as the game's: its note goes";
    EXPECT_EQ(combined[2], measured(1, 6, 8)) << "a difference no explanation names stays";
}
