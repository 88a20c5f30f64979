// SPDX-License-Identifier: GPL-2.0-or-later
#include "tileeditor/GBATileEditor.h"
#include "RomBuilder.h"
#include "tileeditor/TileEditorError.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void SendMouse(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    // The event carries both the widget-local point and the matching global point.
    QMouseEvent event(type, QPointF(at), w.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    // sendEvent delivers the event synchronously, so the editor's state has already changed when
    // the call returns.
    QApplication::sendEvent(&w, &event);
}

// Presses at the first point, moves through the others and releases.
void Drag(QWidget& w, Qt::MouseButtons held, const QList<QPoint>& points)
{
    // The right button is pressed only when it is the only button held. Any other set, including
    // right plus left, presses the left button.
    const auto button = held == Qt::RightButton ? Qt::RightButton : Qt::LeftButton;
    SendMouse(w, QEvent::MouseButtonPress, points.first(), button, held);
    for (const QPoint& p : points.mid(1))
        SendMouse(w, QEvent::MouseMove, p, Qt::NoButton, held);
    // The release reports no buttons still held.
    SendMouse(w, QEvent::MouseButtonRelease, points.last(), button, Qt::NoButton);
}

QRgb PixelAt(QWidget& w, int x, int y)
{
    // grab() renders the widget now, so the pixel shows what the current paint code draws.
    return w.grab().toImage().pixel(x, y);
}

// The file is 0x100 bytes of 0x77, so every dot loads as 7. The editor uses 12-pixel dots and
// reads the tile at offset 0x40.
class TileEditorFile : public ::testing::Test {
protected:
    static constexpr int Address = 0x40;
    QTemporaryDir dir;
    QString path;
    GBATileEditor editor;

    void SetUp() override
    {
        RomBuilder rom(0x100, char(0x77));
        path = rom.WriteTo(dir.filePath("tiles.bin"));
        editor.SetDotSize(12);
        editor.SetFilename(path);
        editor.SetROMAddress(Address);
    }
    // Reads the file again from disk on each call, so it shows what SaveTileData really wrote.
    QByteArray FileBytes(int offset, int count) const { return ReadWholeFile(path).mid(offset, count); }
};

} // namespace

// The size is eight dots plus the border: 8*16 = 128 by default and 8*12 = 96 for 12-pixel dots.
// Border style 1 adds 2 pixels on each side, giving 100, and style 0 takes them away again.
TEST(GBATileEditorSize, FollowsDotSizeAndBorder)
{
    GBATileEditor fresh;
    EXPECT_EQ(fresh.size(), QSize(128, 128));

    GBATileEditor editor;
    editor.SetDotSize(12);
    EXPECT_EQ(editor.size(), QSize(96, 96));
    editor.SetBorderStyle(1);
    EXPECT_EQ(editor.size(), QSize(100, 100));
    editor.SetBorderStyle(0);
    EXPECT_EQ(editor.size(), QSize(96, 96));
}

// Colour indices run from 0 to 15. Both 16 and -1 make the setter and the getter raise error 1601,
// and stored colours stay as they were (index 0 is still the default 0).
TEST(GBATileEditorErrors, ColorIndexOutsideTheSetRaises1601AndChangesNothing)
{
    GBATileEditor editor;
    editor.SetColors(15, 0x123456);
    for (int index : { 16, -1 }) {
        try {
            editor.SetColors(index, 0xFFFFFF);
            FAIL() << "no error for index " << index;
        } catch (const ETileEditorError& e) {
            EXPECT_EQ(e.Number(), 1601);
            EXPECT_EQ(e.Description(), "You only have 16 colors!");
            EXPECT_FALSE(e.Source().isEmpty());
        }
        EXPECT_THROW(editor.Colors(index), ETileEditorError);
    }
    EXPECT_EQ(editor.Colors(15), 0x123456u);
    EXPECT_EQ(editor.Colors(0), 0u);
}

TEST(GBATileEditorErrors, BorderStyleAboveOneRaises1600AndKeepsTheBorder)
{
    GBATileEditor editor;
    editor.SetDotSize(12);
    try {
        editor.SetBorderStyle(2);
        FAIL() << "no error";
    } catch (const ETileEditorError& e) {
        EXPECT_EQ(e.Number(), 1600);
        EXPECT_EQ(e.Description(), "Borderstyle can't be higher than 1.");
    }
    // The refused style leaves both the border and the widget size unchanged.
    EXPECT_EQ(editor.BorderStyle(), 0);
    EXPECT_EQ(editor.size(), QSize(96, 96));
}

// Each byte holds two dots of a row, low nibble on the left, so 0x10 gives dot 0 = 0 and dot 1 =
// 1. A row of eight dots takes four bytes, so byte 5 is row 1, columns 2 and 3. Saving writes back
// only the 32 tile bytes at 0x40 and keeps the file's length.
TEST_F(TileEditorFile, LoadSplitsNibblesAndSaveJoinsThemBack)
{
    WriteWholeFile(path, RomBuilder(0x100, char(0x77)).Byte(Address, 0x10).Byte(Address + 5, 0xA3).Image());
    ASSERT_TRUE(editor.LoadTileData());
    EXPECT_EQ(editor.Dot(0, 0), 0);
    EXPECT_EQ(editor.Dot(1, 0), 1);
    // Byte 5 is row 1, columns 2 and 3.
    EXPECT_EQ(editor.Dot(2, 1), 3);
    EXPECT_EQ(editor.Dot(3, 1), 0xA);

    // The whole file is reset to 0x77 before saving, so the comparison shows exactly which bytes
    // SaveTileData writes.
    WriteWholeFile(path, QByteArray(0x100, char(0x77)));
    ASSERT_TRUE(editor.SaveTileData());
    QByteArray expected(32, char(0x77));
    expected[0] = char(0x10);
    expected[5] = char(0xA3);
    EXPECT_EQ(FileBytes(Address, 32), expected);
    EXPECT_EQ(FileBytes(0, Address), QByteArray(Address, char(0x77)));
    EXPECT_EQ(FileBytes(Address + 32, 0x100), QByteArray(0x100 - Address - 32, char(0x77)));
    EXPECT_EQ(ReadWholeFile(path).size(), 0x100);
}

TEST_F(TileEditorFile, LeftDragPaintsThePenAndRightDragPaintsZero)
{
    ASSERT_TRUE(editor.LoadTileData());
    ASSERT_EQ(editor.Dot(3, 3), 7);
    editor.SetPenColor(4);
    QSignalSpy changed(&editor, &GBATileEditor::Changed);

    // With 12-pixel dots, x 1 and x 13 fall in columns 0 and 1. Changed fires once for each dot
    // painted, so twice.
    Drag(editor, Qt::LeftButton, { { 1, 1 }, { 13, 1 } });
    EXPECT_EQ(editor.Dot(0, 0), 4);
    EXPECT_EQ(editor.Dot(1, 0), 4);
    EXPECT_EQ(editor.Dot(2, 0), 7);
    EXPECT_EQ(changed.count(), 2);

    // Right alone paints 0 on every dot passed; right with left held paints the pen.
    Drag(editor, Qt::RightButton, { { 1, 40 }, { 30, 40 }, { 95, 40 } });
    EXPECT_EQ(editor.Dot(0, 3), 0);
    EXPECT_EQ(editor.Dot(2, 3), 0);
    EXPECT_EQ(editor.Dot(7, 3), 0);
    EXPECT_EQ(editor.Dot(3, 3), 7);
    Drag(editor, Qt::RightButton | Qt::LeftButton, { { 40, 40 } });
    EXPECT_EQ(editor.Dot(3, 3), 4);
}

// The pressed flag is kept in Tag: "^_^" while a button is down and "-_-" after release. Painting
// on a move depends on this flag, not on the buttons the move event reports.
TEST_F(TileEditorFile, PressedFlagLivesInTheTag)
{
    SendMouse(editor, QEvent::MouseButtonPress, { 5, 5 }, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(editor.Tag(), "^_^");
    SendMouse(editor, QEvent::MouseButtonRelease, { 5, 5 }, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(editor.Tag(), "-_-");
    // A move without a press paints nothing.
    editor.SetPenColor(9);
    SendMouse(editor, QEvent::MouseMove, { 5, 5 }, Qt::NoButton, Qt::LeftButton);
    EXPECT_NE(editor.Dot(0, 0), 9);
}

// y 100, 150 and 191 divided by 12 give rows 8, 12 and 15. y 192 would be row 16, which is past
// the last row, and x -3 is negative.
TEST_F(TileEditorFile, PaintingBelowTheTileIsNeverSaved)
{
    ASSERT_TRUE(editor.LoadTileData());
    editor.SetPenColor(1);
    // Rows 8 to 15 lie below the visible 96 pixels; points past row 15 or left of 0 are ignored.
    Drag(editor, Qt::LeftButton, { { 5, 100 }, { 5, 150 }, { 5, 191 }, { 5, 192 }, { -3, 120 } });
    EXPECT_EQ(editor.Dot(0, 8), 1);
    EXPECT_EQ(editor.Dot(0, 12), 1);
    EXPECT_EQ(editor.Dot(0, 15), 1);
    EXPECT_EQ(editor.Dot(0, 7), 7);

    ASSERT_TRUE(editor.SaveTileData());
    // SaveTileData writes only rows 0 to 7, so the rows painted below them leave the file
    // unchanged.
    EXPECT_EQ(ReadWholeFile(path), QByteArray(0x100, char(0x77)));
    // Loading replaces only the top eight rows.
    ASSERT_TRUE(editor.LoadTileData());
    EXPECT_EQ(editor.Dot(0, 8), 1);
}

// At 0xF0 only 16 bytes remain, which is enough for rows 0 to 3. Rows 4 and below read as 0.
TEST_F(TileEditorFile, ReadsZerosPastTheEndAndWritesNothingWithoutAFile)
{
    editor.SetROMAddress(0xF0);
    ASSERT_TRUE(editor.LoadTileData());
    EXPECT_EQ(editor.Dot(0, 3), 7);
    EXPECT_EQ(editor.Dot(0, 4), 0);

    editor.SetFilename(dir.filePath("missing.bin"));
    // Saving to a file that does not exist fails and does not create the file.
    EXPECT_FALSE(editor.SaveTileData());
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.bin")));
}

// After SetShowGrid, the picture keeps its old look until Refresh. After Refresh, x 12 and y 24,
// where dots 1 and 2 begin, turn white, while x 13 and the corner (0,0) keep the dot colour.
TEST_F(TileEditorFile, DotsShowTheirColoursAndTheGridWaitsForRefresh)
{
    GBATileEditor::Palette colors {};
    colors[7] = 0x0000F8; // red 248 in the screen colour's low byte
    editor.SetPalette(colors);
    ASSERT_TRUE(editor.LoadTileData());
    EXPECT_EQ(PixelAt(editor, 12, 5), qRgb(248, 0, 0));

    editor.SetShowGrid(true);
    EXPECT_EQ(PixelAt(editor, 12, 5), qRgb(248, 0, 0));
    editor.Refresh();
    EXPECT_EQ(PixelAt(editor, 12, 5), qRgb(255, 255, 255));
    EXPECT_EQ(PixelAt(editor, 5, 24), qRgb(255, 255, 255));
    EXPECT_EQ(PixelAt(editor, 13, 5), qRgb(248, 0, 0));
    EXPECT_EQ(PixelAt(editor, 0, 0), qRgb(248, 0, 0));

    // With a border the dots start two pixels in.
    editor.SetBorderStyle(1);
    // With the 2-pixel offset, x 15 is one pixel past the grid line and y 7 is inside row 0.
    EXPECT_EQ(PixelAt(editor, 2 + 13, 2 + 5), qRgb(248, 0, 0));
}

// The fresh editor writes an empty property bag; its defaults are PenColor 15, DotSize 16 and
// Enabled. Each setter here emits PropertyChanged with the property's name. Only the five changed
// properties are stored, and QVariantMap keeps their keys sorted. ROMAddress and BorderStyle are
// missing from the bag and read back as 0, so writing again gives the same bag.
TEST(GBATileEditorProperties, DefaultsAreNotStoredAndReadBack)
{
    GBATileEditor fresh;
    EXPECT_TRUE(fresh.WriteProperties().isEmpty());
    EXPECT_EQ(fresh.PenColor(), 15);
    EXPECT_EQ(fresh.DotSize(), 16);
    EXPECT_TRUE(fresh.Enabled());
    EXPECT_STREQ(fresh.metaObject()->classInfo(fresh.metaObject()->indexOfClassInfo("TypeName")).value(),
        "Quenby.GBATileEditor");

    GBATileEditor designed;
    QSignalSpy changes(&designed, &GBATileEditor::PropertyChanged);
    designed.SetDotSize(12);
    designed.SetPenColor(0);
    designed.SetShowGrid(true);
    designed.SetFilename("rom.gba");
    designed.SetEnabled(false);
    EXPECT_EQ(changes.count(), 5);
    EXPECT_EQ(changes.first().first().toString(), "DotSize");
    const QVariantMap bag = designed.WriteProperties();
    EXPECT_EQ(bag.keys(), QStringList({ "DotSize", "Enabled", "Filename", "PenColor", "ShowGrid" }));

    GBATileEditor restored;
    restored.ReadProperties(bag);
    EXPECT_EQ(restored.DotSize(), 12);
    EXPECT_EQ(restored.PenColor(), 0);
    EXPECT_TRUE(restored.ShowGrid());
    EXPECT_FALSE(restored.Enabled());
    EXPECT_EQ(restored.Filename(), "rom.gba");
    EXPECT_EQ(restored.ROMAddress(), 0);
    EXPECT_EQ(restored.BorderStyle(), 0);
    EXPECT_EQ(restored.WriteProperties(), bag);
}
