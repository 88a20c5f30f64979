// SPDX-License-Identifier: GPL-2.0-or-later
#include "AnimLoadTestSupport.h"
#include "rom/Errors.h"

namespace {

class AnimLoading : public AnimRomTest {
protected:
    // Tileset 0 of a FireRed ROM with the given animation table (0 = none).
    void PlaceTileset(qint32 animTable)
    {
        fixture->TilesetHeader(HeaderAt(0),
            { .tiles = fixture->Tiles(PatternBytes(0x4000, 1), false),
                .palettes = fixture->PaletteBlock(),
                .blocks = 0x1000,
                .anim = animTable });
    }

    // An animation of tileAmount-tile frames at the given frame offsets.
    FixtureAnim Anim(const QList<qint32>& frames, quint16 tileAmount = 4)
    {
        // A frame table with n entries gives steps = n - 1.
        return { .framesTable = fixture->FramePointerTable(frames),
            .steps = quint16(frames.size() - 1),
            .tileAmount = tileAmount };
    }
};

// With an animation pointer of 0, ReadAnimHeaders returns 0 and leaves the header list alone. With
// Count 0, LoadAnimData leaves Anims empty and clears CountChanged.
TEST_F(AnimLoading, TilesetWithoutAnimations)
{
    Begin("BPRE");
    PlaceTileset(0);
    Open();
    state->Headers = { TAnimHeader { .Speed = 9 } };
    LoadTileset(*config, 0, state->Tileset, state->Palette);
    EXPECT_EQ(state->Tileset.AnimOffset, 0);
    EXPECT_EQ(ReadAnimHeaders(rom, state->Headers, state->Tileset), 0);
    EXPECT_EQ(state->Headers.size(), 1);
    EXPECT_EQ(state->Headers[0].Speed, 9) << "headers are left as they were";
    state->Count = 0;
    state->CountChanged = true;
    LoadAnimData(rom, *state);
    EXPECT_TRUE(state->Anims.isEmpty());
    EXPECT_FALSE(state->CountChanged);
}

TEST_F(AnimLoading, OneHeaderReadsSixteenBytes)
{
    Begin("BPRE");
    const qint32 frame = NewFrame(4, 2);
    const FixtureAnim anim = Anim({ frame, frame });
    // The table is the last 16 bytes of the file: reading more would fail.
    const qint32 table = image.Size() - 16;
    AnimFixtureBuilder(image, TRomType::FireRedLeafGreen, table).AnimTable({ anim });
    PlaceTileset(table);
    Open();
    LoadAll(0);
    EXPECT_EQ(state->Count, 1);
    EXPECT_EQ(state->Headers.size(), 1);
    EXPECT_EQ(state->Headers[0].AnimAmount, 1);
    // FramesPtr holds the table offset as a ROM address, 0x08000000 plus the offset.
    EXPECT_EQ(state->Headers[0].FramesPtr, 0x08000000u + quint32(anim.framesTable));
}

// Three 16-byte headers take the last 48 bytes of the file. The header list gets one more entry
// than Count, and that extra entry is zero.
TEST_F(AnimLoading, ThreeHeadersGiveFourEntries)
{
    Begin("BPRE");
    const qint32 f0 = NewFrame(4, 1), f1 = NewFrame(8, 2), f2 = NewFrame(12, 3);
    QList<FixtureAnim> anims = { Anim({ f0 }, 4), Anim({ f1, f1 }, 8), Anim({ f2, f2, f2, f2 }, 12) };
    anims[1].speed = 3;
    anims[1].startTile = 0x1F0;
    const qint32 table = image.Size() - 48;
    AnimFixtureBuilder(image, TRomType::FireRedLeafGreen, table).AnimTable(anims);
    PlaceTileset(table);
    Open();
    LoadAll(0);
    EXPECT_EQ(state->Count, 3);
    ASSERT_EQ(state->Headers.size(), 4);
    EXPECT_EQ(state->Headers[3], TAnimHeader {}) << "the extra element is zero";
    EXPECT_EQ(state->Headers[1].Speed, 3);
    ASSERT_EQ(state->Anims.size(), 3);
    const TAnimData& d = state->Anims[1];
    // startTile 0x1F0 gives VRAM 0x06000000 + 0x1F0*32. Eight tiles of 32 bytes give 256 bytes,
    // laid out 8 by 1, while twelve tiles are laid out 4 by 3.
    EXPECT_EQ(d.VramAddress, 0x06000000u + 0x1F0 * 32);
    EXPECT_EQ(d.FrameSize, 256);
    EXPECT_EQ(d.Width, 8);
    EXPECT_EQ(d.Height, 1);
    EXPECT_EQ(state->Anims[2].Width, 4);
    EXPECT_EQ(state->Anims[2].Height, 3);
    EXPECT_EQ(*state->Anims[2].Frames[3], PatternBytes(12 * 32, 3));
    EXPECT_EQ(state->Anims[0].FramePtrs, QList<quint32>({ 0x08000000u + quint32(f0) }));
}

// A header is still read, but AnimAmount 0 makes Count 0 and no animation data is loaded.
TEST_F(AnimLoading, AnimAmountZeroMeansNoAnimations)
{
    Begin("BPRE");
    FixtureAnim anim = Anim({ NewFrame(4, 1) });
    anim.animAmount = 0;
    PlaceTileset(fixture->AnimTable({ anim }));
    Open();
    LoadAll(0);
    EXPECT_EQ(state->Count, 0);
    EXPECT_EQ(state->Headers.size(), 1);
    EXPECT_TRUE(state->Anims.isEmpty());
}

// With steps 7, an animation without flag 0x01 loads steps + 1 = 8 frames, and the same animation
// with the flag loads 7.
TEST_F(AnimLoading, StepsWithAndWithoutIsModular)
{
    Begin("BPRE");
    QList<qint32> frames;
    for (int i = 0; i < 8; ++i)
        frames << NewFrame(4, 10 + i);
    FixtureAnim masked = Anim(frames);
    masked.steps = 7;
    FixtureAnim modular = masked;
    modular.flags = 0x01;
    PlaceTileset(fixture->AnimTable({ masked, modular }));
    Open();
    LoadAll(0);
    EXPECT_EQ(state->Anims[0].FramePtrs.size(), 8);
    EXPECT_EQ(state->Anims[0].Frames.size(), 8);
    EXPECT_EQ(state->Anims[1].FramePtrs.size(), 7);
    EXPECT_EQ(state->Anims[1].Frames.size(), 7);
    // Frame 7 is the one made with seed 17, so the eighth frame really comes from the eighth
    // pointer.
    EXPECT_EQ(*state->Anims[0].Frames[7], PatternBytes(128, 17));
}

// Equal frame pointers give one shared array, both within an animation and across animations. With
// the flag set and steps 3, animation 0 loads p0, p1, p0.
TEST_F(AnimLoading, EqualPointersShareOneFrame)
{
    Begin("BPRE");
    const qint32 p0 = NewFrame(4, 1), p1 = NewFrame(4, 2), p3 = NewFrame(4, 3);
    FixtureAnim a = Anim({ p0, p1, p0 });
    a.flags = 0x01;
    a.steps = 3;
    PlaceTileset(fixture->AnimTable({ a, Anim({ p3, p1 }), Anim({ p1, p1 }) }));
    Open();
    LoadAll(0);
    const auto& anims = state->Anims;
    EXPECT_EQ(anims[0].Frames[0].get(), anims[0].Frames[2].get()) << "within an animation";
    EXPECT_NE(anims[0].Frames[0].get(), anims[0].Frames[1].get());
    EXPECT_EQ(anims[1].Frames[1].get(), anims[0].Frames[1].get()) << "across animations";
    EXPECT_EQ(anims[2].Frames[0].get(), anims[0].Frames[1].get());
    EXPECT_EQ(anims[2].Frames[1].get(), anims[0].Frames[1].get());

    (*state->Anims[1].Frames[1])[5] = '\x7E';
    EXPECT_EQ(anims[0].Frames[1]->at(5), '\x7E') << "an edit through one step shows in the others";
    // Four tiles of 32 bytes make a 128-byte frame.
    EXPECT_EQ(anims[0].Frames[0]->size(), 128);
}

// A frame shared with an earlier animation of fewer tiles still holds all of
// this animation's tiles: a shorter array would lose them, and saving would
// write zeros over them.
TEST_F(AnimLoading, SharedFrameHoldsTheLargerTileAmount)
{
    Begin("BPRE");
    const qint32 frame = NewFrame(4, 5);
    // Animation 0 uses 1-tile frames and animation 1 uses 4-tile frames of the same data. The
    // shared array holds all 128 bytes, while animation 0's FrameSize stays 32.
    PlaceTileset(fixture->AnimTable({ Anim({ frame, frame }, 1), Anim({ frame, frame }, 4) }));
    Open();
    LoadAll(0);
    const auto& anims = state->Anims;
    EXPECT_EQ(anims[1].Frames[0].get(), anims[0].Frames[0].get());
    EXPECT_EQ(*anims[1].Frames[0], PatternBytes(128, 5));
    EXPECT_EQ(anims[0].FrameSize, 32);
}

// The second LoadAll reads the animation table and the frames again, but keeps the tileset header,
// palettes and tiles from the first load.
TEST_F(AnimLoading, SecondLoadReadsOnlyTableAndFrames)
{
    Begin("BPRE");
    const qint32 frame = NewFrame(4, 1);
    const qint32 table = fixture->AnimTable({ Anim({ frame, frame }) });
    PlaceTileset(table);
    Open();
    LoadAll(0);
    const TTilesetHeader header = state->Tileset.Header;
    const auto palettes = state->Palette.Colors;
    const QByteArray tiles = Bytes(state->Tileset.Tiles, 0x4000);

    // Change everything in the file: header, palettes, tiles, table and frame.
    rom.WriteBlock(header.PalettesPtr, PatternBytes(512, 8));
    rom.WriteBlock(header.TilesPtr, PatternBytes(0x4000, 9));
    // This rewrites the word at offset 12 of the tileset header; the second load must not see it.
    rom.WriteWord(HeaderAt(0) + 12, 0x08001234);
    // Byte 4 of the first animation header is its speed, which is checked below as 5.
    rom.WriteBlock(table + 4, QByteArray("\x05", 1));
    rom.WriteBlock(frame, PatternBytes(128, 10));
    state->Anims[0].ImagesChanged = true;

    LoadAll(0);
    EXPECT_EQ(state->Tileset.Header, header);
    EXPECT_EQ(state->Palette.Colors, palettes);
    EXPECT_EQ(Bytes(state->Tileset.Tiles, 0x4000), tiles);
    EXPECT_EQ(state->Headers[0].Speed, 5);
    EXPECT_EQ(*state->Anims[0].Frames[0], PatternBytes(128, 10));
    EXPECT_FALSE(state->Anims[0].ImagesChanged) << "unsaved edits are thrown away";
}

TEST_F(AnimLoading, FramePointerThatIsNoPointerRaises)
{
    Begin("BPRE");
    FixtureAnim anim = Anim({ NewFrame(4, 1) });
    // The one-entry frame table holds 0x01010101, which is not a ROM pointer.
    const qint32 badTable = fixture->Place(QByteArray(4, '\x01'));
    FixtureAnim bad = { .framesTable = badTable, .steps = 0, .tileAmount = 4 };
    FixtureAnim noTable = { .framesTable = 0, .steps = 0, .tileAmount = 4 };
    PlaceTileset(fixture->AnimTable({ anim, bad, noTable }));
    Open();
    LoadTileset(*config, 0, state->Tileset, state->Palette);
    state->Count = ReadAnimHeaders(rom, state->Headers, state->Tileset);
    EXPECT_THROW(LoadAnimData(rom, *state), ENotAPointer);
    // With the bad header removed and Count 2, the animation whose FramesPtr is 0 comes second and
    // raises the same error.
    state->Headers.removeAt(1);
    state->Count = 2;
    EXPECT_THROW(LoadAnimData(rom, *state), ENotAPointer) << "FramesPtr 0";
}

// The sizes come from the ROM: a frame larger than VRAM or more steps than
// the file can hold a frame table for would take gigabytes.
TEST_F(AnimLoading, HeadersThatCannotBeWhatTheySayAreRefusedBeforeLoading)
{
    // The limits are at most 1024 tiles per frame, and steps + 1 table entries of 4 bytes each
    // that fit before the end of the file. A table in the last word holds exactly one step. The
    // message shows the table address in uppercase hex padded to six digits.
    Begin("BPRE");
    const qint32 frame = NewFrame(4, 1);
    const qint32 table = fixture->FramePointerTable({ frame, frame });
    const qint32 lastWord = image.Size() - 4;
    const auto tableMessage = [](int steps, qint32 at) {
        return QStringLiteral(
            "Animation 1 cannot be loaded: its frame table of %1 steps at $%2 runs past the end of the file.")
            .arg(steps)
            .arg(QString::number(at, 16).toUpper().rightJustified(6, u'0'));
    };
    const struct {
        const char* what;
        FixtureAnim anim;
        QString message; // empty: loads
    } cases[] = {
        { "1024 tiles fill VRAM", { .framesTable = table, .steps = 1, .tileAmount = 1024 }, QString() },
        { "1025 tiles", { .framesTable = table, .steps = 1, .tileAmount = 1025 },
            QStringLiteral("Animation 1 cannot be loaded: its frames have 1025 tiles, more than the 1024 "
                           "tiles of VRAM.") },
        { "65535 tiles", { .framesTable = table, .steps = 1, .tileAmount = 0xFFFF },
            QStringLiteral("Animation 1 cannot be loaded: its frames have 65535 tiles, more than the 1024 "
                           "tiles of VRAM.") },
        { "65536 steps", { .framesTable = table, .steps = 0xFFFF, .tileAmount = 4 },
            tableMessage(65536, table) },
        { "a table in the last word of the file holds one step",
            { .framesTable = lastWord, .steps = 0, .tileAmount = 4 }, QString() },
        { "two steps from the last word", { .framesTable = lastWord, .steps = 1, .tileAmount = 4 },
            tableMessage(2, lastWord) },
    };
    // The last word points to a real frame, so the one-step case there can load.
    image.Pointer(lastWord, frame);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceTileset(fixture->AnimTable({ Anim({ frame }), c.anim }));
        Open();
        // Each case starts from an empty state and a configuration opened again on the rewritten
        // image.
        state = std::make_unique<TTilesetAnimData>();
        LoadTileset(*config, 0, state->Tileset, state->Palette);
        state->Count = ReadAnimHeaders(rom, state->Headers, state->Tileset);
        if (c.message.isEmpty()) {
            LoadAnimData(rom, *state);
            EXPECT_EQ(state->Anims.size(), 2);
            continue;
        }
        try {
            LoadAnimData(rom, *state);
            ADD_FAILURE() << "loaded";
        } catch (const EDataError& e) {
            EXPECT_EQ(e.Message().toStdString(), c.message.toStdString());
        }
        // The sizes are checked before any frame is read, so even the valid animation 0 is not
        // loaded.
        EXPECT_TRUE(state->Anims.isEmpty()) << "nothing loaded, not even the first animation";
    }
}

} // namespace
