// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/FramePalette.h"
#include "gfx/Palette.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Every colour of every palette differs: red tells the palette, green the colour.
TRgb32 TestColor(int p, int n)
{
    // Red is p * 8 and green n * 8, at most 120 for 15, so no channel spills into the next;
    // palette 2, colour 12 is 0x106088.
    return TRgb32((p * 8) << 16 | (n * 8) << 8 | 0x88);
}

QString ColorText(TRgb32 c)
{
    // Lower-case hex padded to six digits, the form the recorded events use.
    return QString::number(c, 16).rightJustified(6, '0');
}

struct PlaceholderCase {
    int n;
    int r, g, b;
};
// The colours the 16 fields show before any palette is bound, one row per field number.
const PlaceholderCase Placeholders[] = {
    { 0, 255, 255, 255 },
    { 1, 0, 0, 0 },
    { 2, 0, 0, 255 },
    { 3, 0, 255, 0 },
    { 4, 255, 0, 0 },
    { 5, 255, 255, 0 },
    { 6, 0, 255, 255 },
    { 7, 255, 0, 255 },
    { 8, 127, 127, 127 },
    { 9, 0, 127, 127 },
    { 10, 127, 0, 127 },
    { 11, 127, 127, 0 },
    { 12, 0, 0, 127 },
    { 13, 127, 0, 0 },
    { 14, 0, 127, 0 },
    { 15, 192, 192, 192 },
};

class FramePalette : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int p = 0; p < TPalette::PaletteCount; ++p)
            for (int n = 0; n < TPalette::ColorCount; ++n)
                palette.Colors[p][n] = TestColor(p, n);
        // Every signal is recorded as text, "color old>new rrggbb" or "palette old>new", so a test
        // can compare the whole sequence with one list.
        QObject::connect(&frame, &TFrame_Palette::OnColorChange, [this](quint8 o, quint8 n, TRgb32 c) {
            events << QStringLiteral("color %1>%2 %3").arg(o).arg(n).arg(ColorText(c));
        });
        QObject::connect(&frame, &TFrame_Palette::OnPaletteChange,
            [this](quint8 o, quint8 n) { events << QStringLiteral("palette %1>%2").arg(o).arg(n); });
    }

    TShape* Field(int n) const
    {
        auto* field = frame.findChild<TShape*>(QStringLiteral("Shp_Color%1").arg(n));
        // A missing field fails the test and comes back as nullptr.
        EXPECT_NE(field, nullptr) << n;
        return field;
    }
    // The colour a field shows in its middle, as the screen sees it.
    TRgb32 ShownColor(const QImage& shot, int n) const
    {
        // The middle of a field is sampled because its outermost pixels may be the red selection
        // frame.
        return FromQRgb(shot.pixel(Field(n)->geometry().center()));
    }
    void Click(int n) { QTest::mouseClick(Field(n), Qt::LeftButton, {}, QPoint(5, 5)); }
    // Binds the test palette and shows palette 0, forgetting the events that caused.
    void BindPalette()
    {
        // Binding and UpdateColors both report to the recorder, so the events are cleared to leave
        // only what the test does next.
        frame.Palette = &palette;
        frame.UpdateColors();
        events.clear();
    }

    TPalette palette;
    TFrame_Palette frame;
    QStringList events;
};

TEST_F(FramePalette, BuildsItsControlsWhereTheyBelong)
{
    EXPECT_EQ(frame.size(), QSize(152, 64));
    EXPECT_EQ(frame.minimumSize(), QSize(152, 64));
    EXPECT_EQ(frame.maximumSize(), QSize(152, 64));

    auto* label = frame.findChild<QLabel*>(QStringLiteral("Lbl_Palette"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Palette:"));
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->pos(), QPoint(0, 7));
    // The label must end by x 63, since the drop-down starts at x 64.
    EXPECT_LE(label->geometry().right(), 63) << "the label runs under the drop-down";

    auto* combo = frame.findChild<QComboBox*>(QStringLiteral("Cbo_Palette"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->geometry(), QRect(64, 0, 81, 21));
    EXPECT_FALSE(combo->isEditable());
    ASSERT_EQ(combo->count(), 16);
    for (int p = 0; p < 16; ++p)
        EXPECT_EQ(combo->itemText(p), QStringLiteral("Palette %1").arg(p));
    EXPECT_EQ(combo->currentIndex(), 0);

    EXPECT_EQ(frame.ColorNr(), 0);
    EXPECT_EQ(frame.PaletteNr(), 0);
    EXPECT_EQ(frame.Palette, nullptr);

    // Field n is the n-th child, framed only when selected.
    const QObjectList children = frame.children();
    ASSERT_GE(children.size(), 16);
    for (int n = 0; n < 16; ++n) {
        auto* field = qobject_cast<TShape*>(children[n]);
        ASSERT_NE(field, nullptr) << n;
        EXPECT_EQ(field->objectName(), QStringLiteral("Shp_Color%1").arg(n));
        EXPECT_EQ(field->PenColor(), QColor(Qt::red)) << n;
        // The selected field grows by one pixel on each side, 16 x 16 from (7,31); the others are
        // 15 x 15 on a 16-pixel grid of 8 columns, so field 9 is at (24,48).
        const QRect expected
            = n == 0 ? QRect(7, 31, 16, 16) : QRect(8 + 16 * (n % 8), 32 + 16 * (n / 8), 15, 15);
        EXPECT_EQ(field->geometry(), expected) << n;
        EXPECT_EQ(field->Framed(), n == 0) << n;
    }
}

TEST_F(FramePalette, ShowsPlaceholderColoursUntilAPaletteIsShown)
{
    const QImage shot = frame.grab().toImage();
    shot.save(QStringLiteral("/tmp/frame_palette_placeholders.png"));
    for (const PlaceholderCase& c : Placeholders) {
        EXPECT_EQ(Field(c.n)->BrushColor(), QColor(c.r, c.g, c.b)) << c.n;
        EXPECT_EQ(ShownColor(shot, c.n), TRgb32(c.r << 16 | c.g << 8 | c.b)) << c.n;
    }
    // The selected field's frame is its outermost pixels.
    EXPECT_EQ(FromQRgb(shot.pixel(7, 31)), 0xFF0000u);
    EXPECT_EQ(FromQRgb(shot.pixel(22, 46)), 0xFF0000u);
    EXPECT_EQ(FromQRgb(shot.pixel(8, 32)), 0xFFFFFFu);
    // Without a palette the colour is the one shown.
    EXPECT_EQ(frame.GetColor(), 0xFFFFFFu);
    // Field 12's placeholder is (0,0,127), so the unbound colour is 0x00007F.
    frame.SetColorNr(12);
    EXPECT_EQ(frame.GetColor(), 0x00007Fu);
}

TEST_F(FramePalette, UpdateColorsShowsTheBoundPaletteAndReportsBoth)
{
    frame.Palette = &palette;
    frame.SetColorNr(4);
    events.clear();
    // UpdateColors reports palette and colour even when neither number changed, palette first.
    frame.UpdateColors();
    EXPECT_EQ(events, QStringList({ "palette 0>0", "color 4>4 " + ColorText(TestColor(0, 4)) }));

    const QImage shot = frame.grab().toImage();
    shot.save(QStringLiteral("/tmp/frame_palette_palette0.png"));
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(ShownColor(shot, n), TestColor(0, n)) << n;

    // The frame reads through the binding, so new colours show on the next update.
    palette.Colors[0][9] = 0x102030;
    events.clear();
    frame.UpdateColors();
    EXPECT_EQ(events.size(), 2);
    EXPECT_EQ(ShownColor(frame.grab().toImage(), 9), 0x102030u);
}

TEST_F(FramePalette, ClickingField12SelectsIt)
{
    BindPalette();
    frame.SetPaletteNr(2);
    events.clear();
    // The click reports the old colour 0, the new 12 and its colour from palette 2.
    Click(12);

    EXPECT_EQ(Field(0)->geometry(), QRect(8, 32, 15, 15));
    EXPECT_FALSE(Field(0)->Framed());
    // Field 12 is column 4, row 1, so (72,48) at 15 x 15, one pixel larger each way when selected.
    EXPECT_EQ(Field(12)->geometry(), QRect(71, 47, 16, 16));
    EXPECT_TRUE(Field(12)->Framed());
    EXPECT_EQ(frame.ColorNr(), 12);
    EXPECT_EQ(events, QStringList({ "color 0>12 " + ColorText(TestColor(2, 12)) }));

    const QImage shot = frame.grab().toImage();
    shot.save(QStringLiteral("/tmp/frame_palette_color12.png"));
    // The corners of field 12's 16 x 16 square are red; one pixel inside is its palette colour.
    EXPECT_EQ(FromQRgb(shot.pixel(71, 47)), 0xFF0000u);
    EXPECT_EQ(FromQRgb(shot.pixel(86, 62)), 0xFF0000u);
    EXPECT_EQ(FromQRgb(shot.pixel(72, 48)), TestColor(2, 12));
    EXPECT_EQ(FromQRgb(shot.pixel(8, 32)), TestColor(2, 0)) << "field 0 lost its frame";
}

TEST_F(FramePalette, ClickingTheSelectedFieldChangesNothing)
{
    BindPalette();
    // Choosing the field already selected sends no signal and leaves its frame in place.
    Click(0);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(Field(0)->geometry(), QRect(7, 31, 16, 16));
    EXPECT_TRUE(Field(0)->Framed());
}

TEST_F(FramePalette, ADisabledFrameIgnoresClicks)
{
    BindPalette();
    frame.setEnabled(false);
    Click(5);
    EXPECT_EQ(frame.ColorNr(), 0);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(FramePalette, SetColorNrMovesTheFrameAndIgnoresBadNumbers)
{
    BindPalette();
    // 16 and 255 lie outside 0-15 and are ignored; 0 is already selected, so nothing is reported
    // either.
    frame.SetColorNr(16);
    frame.SetColorNr(255);
    frame.SetColorNr(0);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(Field(0)->geometry(), QRect(7, 31, 16, 16));

    frame.SetColorNr(15);
    frame.SetColorNr(8);
    EXPECT_EQ(events,
        QStringList(
            { "color 0>15 " + ColorText(TestColor(0, 15)), "color 15>8 " + ColorText(TestColor(0, 8)) }));
    // Field 15 is column 7, row 1, at (120,48); field 8 starts row 1 at (8,48) and is shown grown
    // to (7,47).
    EXPECT_EQ(Field(15)->geometry(), QRect(120, 48, 15, 15));
    EXPECT_EQ(Field(8)->geometry(), QRect(7, 47, 16, 16));
    EXPECT_EQ(Field(0)->geometry(), QRect(8, 32, 15, 15));
    int framed = 0;
    for (int n = 0; n < 16; ++n)
        framed += Field(n)->Framed();
    // Moving the selection around must leave exactly one field framed.
    EXPECT_EQ(framed, 1);
}

TEST_F(FramePalette, ChoosingPalette3InTheDropDownReportsPaletteThenColour)
{
    BindPalette();
    frame.SetColorNr(7);
    events.clear();
    auto* combo = frame.findChild<QComboBox*>(QStringLiteral("Cbo_Palette"));
    // From index 0, three Down presses reach palette 3; the presses before may report too, so only
    // the last two events are checked.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(combo, Qt::Key_Down);

    EXPECT_EQ(combo->currentIndex(), 3);
    EXPECT_EQ(frame.PaletteNr(), 3);
    ASSERT_GE(events.size(), 2);
    EXPECT_EQ(events.mid(events.size() - 2),
        QStringList({ "palette 2>3", "color 7>7 " + ColorText(TestColor(3, 7)) }));
    const QImage shot = frame.grab().toImage();
    shot.save(QStringLiteral("/tmp/frame_palette_palette3.png"));
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(ShownColor(shot, n), TestColor(3, n)) << n;
    EXPECT_EQ(frame.GetColor(), TestColor(3, 7));
}

TEST_F(FramePalette, SetPaletteNrShowsThePaletteAndIgnoresBadNumbers)
{
    BindPalette();
    // 16 is out of range and 0 is current: neither reports.
    frame.SetPaletteNr(16);
    frame.SetPaletteNr(0);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(frame.PaletteNr(), 0);

    frame.SetPaletteNr(15);
    EXPECT_EQ(events, QStringList({ "palette 0>15", "color 0>0 " + ColorText(TestColor(15, 0)) }));
    EXPECT_EQ(frame.PaletteNr(), 15);
    // Setting the number from code also moves the drop-down.
    EXPECT_EQ(frame.Cbo_Palette->currentIndex(), 15);
    EXPECT_EQ(ShownColor(frame.grab().toImage(), 11), TestColor(15, 11));
}

TEST_F(FramePalette, ColorClickTakesTheNumberFromTheSendersName)
{
    BindPalette();
    // ColorClick takes the number from the sender's object name.
    frame.ColorClick(Field(10));
    EXPECT_EQ(frame.ColorNr(), 10);
    QObject stranger;
    stranger.setObjectName(QStringLiteral("Shp_Color99"));
    // 99 is no field and a name without the field prefix is no colour; both leave field 10
    // selected, so only the first call reported.
    frame.ColorClick(&stranger);
    stranger.setObjectName(QStringLiteral("Cbo_Palette"));
    frame.ColorClick(&stranger);
    EXPECT_EQ(frame.ColorNr(), 10);
    EXPECT_EQ(events.size(), 1);
}

} // namespace
