// SPDX-License-Identifier: GPL-2.0-or-later
#include "QuenbyWindowFixture.h"
#include "gfx/BuiltInPalettes.h"
#include "gfx/GbaGraphics.h"
#include "ui/PictureBox.h"

#include <QTest>

using namespace quenby_test;

namespace {
QColor PaletteColour(int id, int colour)
{
    return ToQColor(GBAToRGB(PaletteWords(LoadBuiltInPalette(id))[colour]));
}

class DoorView : public QuenbyWindowTest {
protected:
    QImage View() { return Find<PictureBox>("picDoorView")->Image(); }
    QImage Frame(int frame) { return Find<PictureBox>("picDoorFrames")->Image().copy(frame * 72, 0, 64, 64); }
    QColor Background() { return Find<PictureBox>("picDoorView")->Background(); }
    // Whether every pixel of the view's area is the background.
    bool Empty(QRect area)
    {
        const QImage view = View();
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (view.pixelColor(x, y) != Background())
                    return false;
        return true;
    }
};

// Door 0 of the fixtures: graphics byte k is k mod 256, byte 0 is 0x21. At
// twice the size, pixel (x, y) of the door covers (2x, 2y) to (2x+1, 2y+1),
// the door centred in the 64 × 64 view and standing on its floor.
TEST_F(DoorView, TheDoorIsDrawnInTheBlocksItsGameGivesIt)
{
    // Ruby: always 1 × 2 blocks. Tile 4 (the lower block's first) starts with byte 128: colours 0 and 8.
    OpenRom(DoorRom("AXVE", 2));
    EXPECT_EQ(View().pixelColor(16, 0), PaletteColour(1, 1));
    // Colour 0 shows the palette's first colour, as on the canvas and in sheets.
    EXPECT_EQ(View().pixelColor(16, 32), PaletteColour(1, 0));
    EXPECT_EQ(View().pixelColor(18, 33), PaletteColour(1, 8));
    EXPECT_TRUE(Empty({ 0, 0, 16, 64 }));
    EXPECT_TRUE(Empty({ 48, 0, 16, 64 }));
    EXPECT_EQ(Caption("lblDoorShape"), QStringLiteral("1 × 2 blocks"));

    // FireRed, size byte 0: one block, in the FRLG palette the game starts with.
    OpenRom(DoorRom("BPRE", 2));
    EXPECT_EQ(View().pixelColor(17, 33), PaletteColour(7, 1));
    EXPECT_FALSE(Empty({ 16, 32, 32, 32 }));
    EXPECT_TRUE(Empty({ 0, 0, 64, 32 }));
    EXPECT_TRUE(Empty({ 0, 32, 16, 32 }));
    EXPECT_TRUE(Empty({ 48, 32, 16, 32 }));
    EXPECT_EQ(Caption("lblDoorShape"), QStringLiteral("1 × 1 blocks"));

    // Emerald, size byte 2: 2 × 2 blocks; tile 8 (the upper right block) has byte 1 at its byte 1.
    RomBuilder emerald = DoorRom("BPEE", 2);
    emerald.Halfword(EntryOffset(0) + 2, 0x0200);
    OpenRom(emerald);
    EXPECT_EQ(View().pixelColor(36, 0), PaletteColour(1, 1));
    EXPECT_EQ(View().pixelColor(32, 0), PaletteColour(1, 0));
    EXPECT_FALSE(Empty({ 32, 32, 32, 32 }));
    EXPECT_EQ(Caption("lblDoorShape"), QStringLiteral("2 × 2 blocks"));

    // The frames stand side by side; the view starts with the first.
    EXPECT_EQ(View(), Frame(0));
    EXPECT_NE(Frame(1), Frame(0));
    EXPECT_NE(Frame(2), Frame(1));
}

TEST_F(DoorView, PlayRunsTheOpeningAndStopShowsTheFirstFrameAgain)
{
    OpenRom(DoorRom("AXVE", 2));
    auto* play = Find<QPushButton>("cmdPlay");
    ASSERT_TRUE(play->isEnabled());
    play->click();
    EXPECT_EQ(play->text(), "Stop");
    // The opening takes a fifth of a second; the open door then stays a second.
    bool opened = false;
    for (int waited = 0; waited < 3000 && !opened; waited += 10) {
        QTest::qWait(10);
        opened = View() == Frame(2);
    }
    EXPECT_TRUE(opened);
    play->click();
    EXPECT_EQ(play->text(), "Play");
    EXPECT_EQ(View(), Frame(0));
    // Opening another ROM ends the playback.
    play->click();
    OpenRom(DoorRom("BPRE", 2));
    EXPECT_EQ(play->text(), "Play");
    EXPECT_EQ(View(), Frame(0));
}

// A game starts with its family's palettes until the user chooses one for it;
// each family keeps its own choice, and "Palette" keeps the last one.
TEST_F(DoorView, EachGameFamilyStartsWithItsOwnPalettes)
{
    OpenRom(DoorRom("BPRE", 2));
    EXPECT_TRUE(Action("mnuPal(7)")->isChecked());
    EXPECT_EQ(Find<PictureBox>("picDoor")->Image().pixel(0, 0), PaletteColour(7, 1).rgb());
    EXPECT_TRUE(SettingsText().contains("Palette=0"));
    Trigger("mnuPal(9)");
    EXPECT_TRUE(SettingsText().contains("FRLGPalette=9"));

    OpenRom(DoorRom("AXVE", 2));
    EXPECT_TRUE(Action("mnuPal(1)")->isChecked());
    EXPECT_EQ(View().pixelColor(16, 0), PaletteColour(1, 1));
    Trigger("mnuPal(3)");
    EXPECT_EQ(View().pixelColor(16, 0), PaletteColour(3, 1));

    OpenRom(DoorRom("BPRE", 2));
    EXPECT_TRUE(Action("mnuPal(9)")->isChecked());
    EXPECT_EQ(View().pixelColor(17, 33), PaletteColour(9, 1));
    EXPECT_TRUE(SettingsText().contains("\nPalette=3"));
    EXPECT_TRUE(SettingsText().contains("RSEPalette=3"));
}
} // namespace
