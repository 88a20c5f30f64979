// SPDX-License-Identifier: GPL-2.0-or-later
#include "gfx/DoorArrangement.h"
#include "gfx/PaletteChoice.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
struct ArrangementCase {
    const char* game;
    quint16 doorType;
    int wide;
    int high;
};

// The size byte is the high byte of the door type; Ruby and Sapphire have none.
TEST(DoorArrangementTest, TheSizeByteChoosesTheBlocksInEachGame)
{
    const ArrangementCase cases[] = {
        { "AXVE", 0x0000, 1, 2 },
        { "AXVE", 0x0200, 1, 2 },
        { "AXPE", 0x0101, 1, 2 },
        { "BPRE", 0x0000, 1, 1 },
        { "BPRE", 0x0001, 1, 1 },
        { "BPRE", 0x0100, 1, 2 },
        { "BPGE", 0x0000, 1, 1 },
        { "BPGE", 0x0101, 1, 2 },
        { "BPEE", 0x0100, 1, 2 },
        { "BPEE", 0x0200, 2, 2 },
        { "BPEE", 0x0201, 2, 2 },
        { "BPEE", 0x0000, 1, 2 },
    };
    for (const ArrangementCase& c : cases) {
        const DoorArrangement arrangement
            = DoorArrangementFor(*FindGame(QString::fromLatin1(c.game)), c.doorType);
        EXPECT_EQ(arrangement.BlocksWide, c.wide) << c.game << " " << c.doorType;
        EXPECT_EQ(arrangement.BlocksHigh, c.high) << c.game << " " << c.doorType;
        EXPECT_EQ(arrangement.AnimationBytes(), 3 * 128 * c.wide * c.high) << c.game << " " << c.doorType;
    }
}

// Tile t of frame f is filled with colour number 1 + (t + 5f) mod 15; tile 2
// of every frame stays colour 0 and shows the background.
QByteArray SolidTiles(int frames, int tilesPerFrame)
{
    QByteArray graphics;
    for (int f = 0; f < frames; ++f)
        for (int t = 0; t < tilesPerFrame; ++t) {
            const int colour = t == 2 ? 0 : 1 + (t + 5 * f) % 15;
            graphics.append(QByteArray(32, char(colour | colour << 4)));
        }
    return graphics;
}

// Colour number i shows as grey 8i.
ColorTable GreyRamp()
{
    std::vector<quint16> words;
    for (int i = 0; i < 16; ++i)
        words.push_back(quint16(i * 0x0421));
    return BuildColorTable(words);
}

// The reference: the 8 × 8 cells of the door row by row, each naming the
// frame's tile drawn there.
QImage Reference(const std::vector<std::vector<int>>& cells, int frame, const QColor& background)
{
    QImage image(int(cells[0].size()) * 8, int(cells.size()) * 8, QImage::Format_RGB32);
    for (size_t row = 0; row < cells.size(); ++row)
        for (size_t column = 0; column < cells[row].size(); ++column) {
            const int tile = cells[row][column];
            const int colour = tile == 2 ? 0 : 1 + (tile + 5 * frame) % 15;
            const QColor fill = colour == 0 ? background : QColor(8 * colour, 8 * colour, 8 * colour);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    image.setPixelColor(int(column) * 8 + x, int(row) * 8 + y, fill);
        }
    return image;
}

struct DrawCase {
    const char* name;
    DoorArrangement arrangement;
    std::vector<std::vector<int>> cells;
};

TEST(DoorArrangementTest, EachFrameIsDrawnInItsBlocksAsTheGameComposesThem)
{
    const QColor background(1, 2, 3);
    const DrawCase cases[] = {
        { "1 x 1", { 1, 1 }, { { 0, 1 }, { 2, 3 } } },
        { "1 x 2", { 1, 2 }, { { 0, 1 }, { 2, 3 }, { 4, 5 }, { 6, 7 } } },
        // Blocks top to bottom, then left to right.
        { "2 x 2", { 2, 2 }, { { 0, 1, 8, 9 }, { 2, 3, 10, 11 }, { 4, 5, 12, 13 }, { 6, 7, 14, 15 } } },
    };
    for (const DrawCase& c : cases) {
        const QByteArray graphics = SolidTiles(3, c.arrangement.TilesPerFrame());
        for (int frame = 0; frame < 3; ++frame) {
            const QImage drawn = DrawDoorFrame(graphics, c.arrangement, frame, GreyRamp(), background);
            EXPECT_EQ(drawn, Reference(c.cells, frame, background)) << c.name << " frame " << frame;
        }
    }
    // Graphics that end early (the end of the ROM file) draw the rest as colour 0.
    const QImage cut = DrawDoorFrame(SolidTiles(1, 4), { 1, 2 }, 0, GreyRamp(), background);
    EXPECT_EQ(cut.pixelColor(0, 0), QColor(8, 8, 8));
    EXPECT_EQ(cut.pixelColor(0, 16), background);
    EXPECT_EQ(
        DrawDoorFrame(QByteArray(), { 2, 2 }, 2, GreyRamp(), background).pixelColor(31, 31), background);
}

TEST(DoorArrangementTest, PlaybackShowsEachFrameForFourScreenFramesThenTheOpenDoorForASecond)
{
    // One frame lasts 4 / 59.7275 s = 66.97 ms; the loop, 3 frames and a second.
    const std::pair<qint64, int> times[] = { { 0, 0 }, { 66, 0 }, { 67, 1 }, { 133, 1 }, { 134, 2 },
        { 200, 2 }, { 1200, 2 }, { 1201, 0 }, { 1268, 1 }, { -5, 0 } };
    for (const auto& [ms, frame] : times)
        EXPECT_EQ(DoorPlaybackFrame(ms), frame) << ms << " ms";
}

struct PaletteCase {
    const char* game;
    const char* palette; // "Palette", the last choice of all
    const char* family; // the game family's own choice
    int id;
};

TEST(PaletteChoiceTest, AGameStartsWithItsFamilysPaletteUntilTheUserChoosesOne)
{
    const PaletteCase cases[] = {
        { "BPRE", "0", "", 7 },
        { "BPGE", "", "", 7 },
        { "AXVE", "0", "", 1 },
        { "BPEE", "0", "", 1 },
        // A choice made for the other family does not carry over, "RGB Standard" does.
        { "BPRE", "3", "", 7 },
        { "BPRE", "9", "", 9 },
        { "AXPE", "9", "", 1 },
        { "AXVE", "13", "", 13 },
        // The family's own choice wins, whatever it is.
        { "BPRE", "9", "2", 2 },
        { "AXVE", "1", "12", 12 },
        { "BPRE", "0", "14", 7 },
        { "BPRE", "x", "abc", 7 },
    };
    for (const PaletteCase& c : cases)
        EXPECT_EQ(PaletteIdForGame(*FindGame(QString::fromLatin1(c.game)), QString::fromLatin1(c.palette),
                      QString::fromLatin1(c.family)),
            c.id)
            << c.game << " " << c.palette << " " << c.family;
}
} // namespace

// Versions the list does not have take their family's palettes and shapes from the same game code test.
TEST(PaletteChoiceTest, EveryLanguageOfAGameTakesItsFamilysPalettesAndShapes)
{
    const struct {
        const char* code;
        PaletteFamily palettes;
        int wideForSize2;
        int highForSize0;
    } cases[] = {
        { "BPRJ", PaletteFamily::FRLG, 1, 1 },
        { "BPGD", PaletteFamily::FRLG, 1, 1 },
        { "AXVF", PaletteFamily::RSE, 1, 2 },
        { "BPES", PaletteFamily::RSE, 2, 2 },
    };
    for (const auto& c : cases) {
        const std::optional<GameInfo> game = UnlistedVersion(QString::fromLatin1(c.code), 0);
        ASSERT_TRUE(game) << c.code;
        EXPECT_EQ(PaletteFamilyOf(*game), c.palettes) << c.code;
        EXPECT_EQ(DoorArrangementFor(*game, 0x0200).BlocksWide, c.wideForSize2) << c.code;
        EXPECT_EQ(DoorArrangementFor(*game, 0x0000).BlocksHigh, c.highForSize0) << c.code;
    }
    EXPECT_FALSE(UnlistedVersion(QStringLiteral("AGBE"), 0));
}
