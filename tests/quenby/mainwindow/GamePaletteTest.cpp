// SPDX-License-Identifier: GPL-2.0-or-later
// The window draws each door in its game's own palette: the preview, the door
// band, the tile editor, the colour buttons and sheets all show the same.
#include "MapTablesBuilder.h"
#include "QuenbyWindowFixture.h"
#include "gfx/BuiltInPalettes.h"
#include "gfx/GbaGraphics.h"
#include "gfx/IndexedPng.h"
#include "tileeditor/GBATileEditor.h"
#include "ui/PictureBox.h"

#include <QImage>
#include <functional>

using namespace quenby_test;

namespace {
constexpr quint16 SecondaryBlock = 0x285;

QColor Slot(int tag, int slot, int colour)
{
    return ToQColor(GBAToRGB(MapTablesBuilder::TilesetColour(tag, slot, colour)));
}

class GamePalette : public QuenbyWindowTest {
protected:
    // FireRed 1.0, two doors: door 1 (1 × 1) opens on block 0x285, which two
    // maps of (P, S) hold and one of (P, T); door 2 (1 × 2) on the primary
    // block 0x101, which one map of (P, T) holds. Palette numbers: door 1
    // 0..7, door 2 1..8; tilesets tagged P 1, S 2, T 3.
    RomBuilder FireRed()
    {
        RomBuilder rom = DoorRom("BPRE", 2);
        rom.Halfword(EntryOffset(0), SecondaryBlock).Halfword(EntryOffset(1) + 2, 0x0100);
        MapTablesBuilder tables(rom, FireRed10MapGroups, 0x400000);
        primary = tables.Tileset(1, false);
        secondary = tables.Tileset(2, true);
        other = tables.Tileset(3, true);
        tables.Map(0, 2, 2, { SecondaryBlock }, primary, secondary);
        tables.Map(0, 2, 2, { 1, SecondaryBlock }, primary, other);
        tables.Map(1, 2, 2, { SecondaryBlock, 5 }, primary, secondary);
        tables.Map(2, 3, 3, { 0x101 }, primary, other);
        tables.Finish();
        return rom;
    }
    QImage View() { return Find<PictureBox>("picDoorView")->Image(); }
    QLabel* PaletteLabel() { return Find<QLabel>("lblDoorPalette"); }
    qint32 primary = 0, secondary = 0, other = 0;
};

// Door 1's graphics: byte k is k mod 256, byte 0 0x21. In the view (twice
// the size) the 1 × 1 door stands at x 16-47, y 32-63; tile 1 starts at x 32.
TEST_F(GamePalette, EachTileShowsTheSlotItsPaletteNumberNamesFromTheMapsTilesets)
{
    OpenRom(FireRed());
    EXPECT_TRUE(Action("mnuGamePalette")->isChecked());
    EXPECT_TRUE(Action("mnuPal(7)")->isChecked()) << "the built-in choice stays shown";
    EXPECT_EQ(View().pixelColor(16, 32), Slot(1, 0, 1)); // tile 0, number 0: the primary's palette 0
    EXPECT_EQ(View().pixelColor(34, 32), Slot(1, 1, 2)); // tile 1, number 1
    EXPECT_EQ(View().pixelColor(32, 32), QColor(0, 0, 0)) << "colour 0 shows the black backdrop";
    EXPECT_EQ(Find<PictureBox>("picDoor")->Image().pixelColor(0, 0), Slot(1, 0, 1));
    EXPECT_EQ(PaletteLabel()->text(),
        QStringLiteral("Game palette, slots 0-3\ntilesets %1, %2")
            .arg(QString::number(primary, 16).toUpper(), QString::number(secondary, 16).toUpper()));
    EXPECT_TRUE(PaletteLabel()->toolTip().contains(QStringLiteral("2 of 3 maps with block 285")))
        << PaletteLabel()->toolTip().toStdString();

    // Door 2 (a primary block): its tile 6 (lower block, x 16, y 48) has number 7, the secondary's slot 7
    // of the map that holds the block; byte 192 is 0xC3, colour 3.
    SelectDoor(1);
    EXPECT_EQ(View().pixelColor(16, 48), Slot(3, 7, 3));
    EXPECT_TRUE(PaletteLabel()->text().contains(QString::number(other, 16).toUpper()));

    // A palette number picked in the list colours its tile before Save.
    SelectDoor(0);
    MouseDownOn("picDoor", QPoint(40, 8));
    auto* cmbPal = Find<QComboBox>("cmbPal");
    cmbPal->setCurrentIndex(9);
    emit cmbPal->activated(9);
    EXPECT_EQ(View().pixelColor(34, 32), Slot(2, 9, 2));
}

TEST_F(GamePalette, TheCanvasAndColourButtonsShowTheRowOfTheFrameShown)
{
    Trigger("mnuEditorMode");
    OpenRom(FireRed());
    auto* canvas = Find<GBATileEditor>("TileEdit");
    EXPECT_EQ(canvas->Colors(3), GBAToRGB(MapTablesBuilder::TilesetColour(1, 0, 3)));
    EXPECT_EQ(canvas->Colors(0), 0u) << "colour 0 as the door band shows it";
    Click("cmdNext");
    Click("cmdNext");
    EXPECT_EQ(canvas->Colors(3), GBAToRGB(MapTablesBuilder::TilesetColour(1, 2, 3)));
    // Frame 4 is the second frame's first tile of this 1 × 1 door: number 0 again.
    Click("cmdNext");
    Click("cmdNext");
    EXPECT_EQ(canvas->Colors(3), GBAToRGB(MapTablesBuilder::TilesetColour(1, 0, 3)));
    EXPECT_TRUE(Find<QPushButton>("optColors(3)")->styleSheet().contains(Slot(1, 0, 3).name()));
}

// Colour 0 is transparent over the backdrop: the canvas, its colour button,
// the door band and a sheet show the same colour for it, in the game's
// palette (the black backdrop) as in a built-in one (its colour 0).
TEST_F(GamePalette, ColourZeroShowsTheSameInTheCanvasTheBandAndTheSheet)
{
    Trigger("mnuEditorMode");
    const struct {
        const char* name;
        std::function<void()> open;
        QPoint colourZero; // a colour-0 pixel of the door in the band
        QColor expected;
    } cases[] = {
        { "game palette", [&] { OpenRom(FireRed()); }, { 32, 32 }, QColor(0, 0, 0) },
        { "RSE Palette 1",
            [&] {
                OpenRom(DoorRom("AXVE", 2));
                Trigger("mnuPal(2)");
            },
            { 32, 0 }, ToQColor(GBAToRGB(0x28A3)) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        EXPECT_EQ(View().pixelColor(c.colourZero), c.expected);
        EXPECT_EQ(ToQColor(Find<GBATileEditor>("TileEdit")->Colors(0)), c.expected);
        EXPECT_TRUE(Find<QPushButton>("optColors(0)")->styleSheet().contains(c.expected.name()));
        dialogs.Answers << FileDialogChoice { dir.filePath("zero.png"), 2 };
        Trigger("mnuExport");
        EXPECT_EQ(QColor(QImage(dir.filePath("zero.png")).color(0)), c.expected);
    }
}

// The colour buttons stand as the window's layout gives them: colours 0 to 7
// in the right column (x 40), 8 to 15 in the left (x 16), top to bottom.
TEST_F(GamePalette, TheColourButtonsKeepTheirOrder)
{
    for (int i = 0; i < 16; ++i) {
        auto* button = Find<QPushButton>(QStringLiteral("optColors(%1)").arg(i));
        EXPECT_EQ(button->pos(), QPoint(i < 8 ? 40 : 16, 24 + 24 * (i % 8))) << i;
    }
}

TEST_F(GamePalette, ABuiltInChoiceDrawsAsBeforeAndIsKept)
{
    OpenRom(FireRed());
    Trigger("mnuPal(9)");
    EXPECT_FALSE(Action("mnuGamePalette")->isChecked());
    EXPECT_TRUE(SettingsText().contains("GamePalette=0"));
    EXPECT_EQ(View().pixelColor(16, 32), ToQColor(GBAToRGB(PaletteWords(LoadBuiltInPalette(9))[1])));
    EXPECT_EQ(PaletteLabel()->text(), QStringLiteral("FRLG Palette 2"));
    OpenRom(FireRed());
    EXPECT_TRUE(Action("mnuPal(9)")->isChecked());
    EXPECT_FALSE(Action("mnuGamePalette")->isChecked());

    Trigger("mnuGamePalette");
    EXPECT_TRUE(SettingsText().contains("GamePalette=1"));
    EXPECT_TRUE(Action("mnuPal(9)")->isChecked());
    EXPECT_EQ(View().pixelColor(16, 32), Slot(1, 0, 1));

    // No map holds a door's block: the built-in choice draws it, and the window says so.
    OpenRom(DoorRom("BPRE", 2));
    EXPECT_EQ(View().pixelColor(17, 33), ToQColor(GBAToRGB(PaletteWords(LoadBuiltInPalette(9))[1])));
    EXPECT_EQ(PaletteLabel()->text(), QStringLiteral("FRLG Palette 2\n(game palette not found)"));
    EXPECT_TRUE(PaletteLabel()->toolTip().contains(QStringLiteral("leads to no map")))
        << PaletteLabel()->toolTip().toStdString();
    // A map table without the door's block: the label gives the reason itself.
    Trigger("mnuPal(7)");
    Trigger("mnuGamePalette");
    RomBuilder noDoorBlock = FireRed();
    noDoorBlock.Halfword(EntryOffset(0), 0x3AB);
    OpenRom(noDoorBlock);
    EXPECT_EQ(PaletteLabel()->text(), QStringLiteral("FRLG Palette 0\n(no map holds block 3AB)"));
}

TEST_F(GamePalette, ASheetShowsWhatTheWindowShowsAndComesBackUnchanged)
{
    OpenRom(FireRed());
    const QByteArray before = Rom();
    dialogs.Answers << FileDialogChoice { dir.filePath("door.png"), 2 };
    Trigger("mnuExport");
    const QImage sheet(dir.filePath("door.png"));
    ASSERT_EQ(sheet.colorCount(), 64); // slots 0 to 3
    EXPECT_EQ(QColor(sheet.color(16 + 2)), Slot(1, 1, 2));
    EXPECT_EQ(QColor(sheet.color(16)), QColor(0, 0, 0));
    EXPECT_EQ(QColor(sheet.color(sheet.pixelIndex(0, 0))), View().pixelColor(16, 32));

    dialogs.Answers << FileDialogChoice { dir.filePath("door.png"), 2 };
    Trigger("mnuImport");
    EXPECT_TRUE(boxes.isEmpty()) << boxes.front().Text.toStdString();
    EXPECT_EQ(Rom(), before);
}
} // namespace
