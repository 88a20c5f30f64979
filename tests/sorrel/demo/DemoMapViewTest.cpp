// SPDX-License-Identifier: GPL-2.0-or-later
// The Map View on the demo ROM: the list with the maps' names and a filter,
// the town drawn with its border and connected maps and playing, hover
// information, a click that selects the animation in the main window, and
// the exports.
#include "DemoAddedHeader.h"
#include "DemoLayout.h"
#include "DemoRomImage.h"
#include "RomBuilder.h"
#include "ScriptedFreeOffsetAsker.h"
#include "SorrelTestSupport.h"
#include "config/Configuration.h"
#include "rom/Rom.h"
#include "ui/CommandGuard.h"
#include "ui/MapCanvas.h"
#include "ui/MapViewForm.h"
#include "ui/SorrelMainForm.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Every test starts with the demo ROM already loaded through the main window's Load ROM button.
// Error boxes are collected instead of shown, and every test must end with none.
class DemoMapView : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        path = tmp.filePath(QStringLiteral("demo-firered.gba"));
        WriteWholeFile(path, DemoRom());
        // The previous handler is kept so TearDown can restore it after checking errorBoxes.
        previous = SetErrorBoxHandler([this](QWidget*, const QString& m) { errorBoxes << m; });
        // Masking with 0x01FFFFFF turns the GBA address into a file offset: 0x08F00000 would give
        // 0x00F00000. This is the answer to the first free-offset question.
        asker.Answers << qint32(DEMO_FREE_SPACE & 0x01FFFFFF);
        window.SetFreeOffsetAsker(asker);
        // Load ROM takes this path from the scripted chooser, so the path must be queued before
        // the click.
        chooser.Answers << path;
        Button("Cmd_LoadRom")->click();
        window.show();
    }
    void TearDown() override
    {
        EXPECT_TRUE(errorBoxes.isEmpty()) << errorBoxes.join(QStringLiteral(" | ")).toStdString();
        SetErrorBoxHandler(previous);
        rom.CloseFile();
    }
    QPushButton* Button(const char* name) { return window.findChild<QPushButton*>(QLatin1String(name)); }
    TMapViewForm* OpenView()
    {
        // The view is checked with EXPECT rather than ASSERT, so a missing view reaches the caller
        // as null.
        window.findChild<QAction*>(QStringLiteral("Act_MapView"))->trigger();
        TMapViewForm* view = window.MapView();
        EXPECT_NE(view, nullptr);
        return view;
    }
    template <typename T> T* In(TMapViewForm* view, const char* name)
    {
        return view->findChild<T*>(QLatin1String(name));
    }
    // The centre of map cell (x, y) (in map coordinates) on the canvas.
    QPoint CellCentre(TMapViewForm* view, int x, int y)
    {
        // Each cell is 16 pixels at zoom 1, and the map's cell 0 lies after the border's margin.
        // With a margin of 7 and zoom 2, cell (15, 15) is at (720, 720). Negative coordinates
        // reach into the border.
        const int margin = view->Scene()->Playback->Grid().Margin();
        const int zoom = view->Canvas()->Zoom();
        return QPoint((x + margin) * 16 * zoom + 8 * zoom, (y + margin) * 16 * zoom + 8 * zoom);
    }

    QTemporaryDir tmp;
    QString path;
    TRom rom;
    MessageRecorder messages;
    QStringList errorBoxes;
    ErrorBoxHandler previous;
    TConfiguration config { rom, QStringLiteral(SORREL_PROGRAM_DIR) };
    ScriptedChooser chooser;
    ScriptedFreeOffsetAsker asker;
    std::unique_ptr<TTilesetAnimData> state = std::make_unique<TTilesetAnimData>();
    TSorrelMainForm window { rom, config, *state, chooser };
};

// The pointer moves over the canvas (with no button held).
void Hover(QWidget* canvas, QPoint at)
{
    // No button is held, so the canvas sees a hover rather than a drag.
    QMouseEvent move(
        QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
}

// Saves a widget as the user sees it when SORREL_SNAPSHOTS names a folder.
void SaveMapSnapshot(QWidget* widget, const QString& name)
{
    // Pending events are processed first, so the grab shows the laid-out and painted widget.
    QApplication::processEvents();
    if (const QByteArray dir = qgetenv("SORREL_SNAPSHOTS"); !dir.isEmpty())
        widget->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

TEST_F(DemoMapView, ListsTheMapsByNameFiltersThemAndPlaysTheTownWithItsSurroundings)
{
    TMapViewForm* view = OpenView();
    ASSERT_TRUE(view->isVisible());
    auto* maps = In<QListWidget>(view, "Lst_Maps");
    ASSERT_EQ(maps->count(), 4);
    EXPECT_EQ(maps->item(0)->text(), QStringLiteral("0.0  PALLET TOWN  24 × 20  tilesets 0 + 1"));
    // The filter matches names regardless of case, as "city" finds VIRIDIAN CITY, and it also
    // matches the map number text, as "1.1" shows.
    In<QLineEdit>(view, "Txt_Filter")->setText(QStringLiteral("city"));
    EXPECT_TRUE(maps->item(0)->isHidden());
    EXPECT_FALSE(maps->item(1)->isHidden()) << "VIRIDIAN CITY";
    In<QLineEdit>(view, "Txt_Filter")->setText(QStringLiteral("1.1"));
    EXPECT_FALSE(maps->item(3)->isHidden());
    EXPECT_TRUE(maps->item(1)->isHidden());
    In<QLineEdit>(view, "Txt_Filter")->clear();

    const TMapScene* scene = view->Scene();
    ASSERT_NE(scene, nullptr);
    // The grid adds the default border on each side of the 24 columns.
    EXPECT_EQ(scene->Playback->Grid().Columns(), 24 + 2 * TMapViewForm::DefaultBorder);
    EXPECT_TRUE(In<QLabel>(view, "Lbl_Shown")->text().contains(QLatin1String("the game's own code")));
    // Grid coordinates include the border, so (20, 2) lies above the town's top edge.
    EXPECT_EQ(scene->Playback->Grid().KindAt(20, 2), TMapGrid::TCell::Connection)
        << "Viridian City to the north";

    // Pause, then single steps.
    In<QPushButton>(view, "Cmd_Play")->click();
    EXPECT_FALSE(view->Playing());
    const qint64 frame = scene->Playback->Frame();
    In<QPushButton>(view, "Cmd_Step")->click();
    In<QPushButton>(view, "Cmd_Step")->click();
    EXPECT_EQ(scene->Playback->Frame(), frame + 2);
    EXPECT_EQ(In<QLabel>(view, "Lbl_Frame")->text(), QStringLiteral("Frame %1").arg(frame + 2));

    // The pond's water: its tiles and who changes them.
    const QPoint water = CellCentre(view, 15, 15);
    Hover(view->Canvas(), water);
    const QString hover = In<QLabel>(view, "Lbl_Hover")->text();
    EXPECT_TRUE(hover.startsWith(QStringLiteral("(15, 15): metatile "))) << hover.toStdString();
    EXPECT_TRUE(hover.contains(QLatin1String("changed by the primary tileset's own code (tiles 416-431)")))
        << hover.toStdString();
    // Row -1 lies above the town, where the connected map 0.1 is drawn.
    Hover(view->Canvas(), CellCentre(view, 11, -1));
    EXPECT_TRUE(
        In<QLabel>(view, "Lbl_Hover")->text().startsWith(QStringLiteral("(11, -1) in map 0.1: metatile 1,")));

    In<QPushButton>(view, "Cmd_Play")->click();
    view->ShowFrame(300);
    In<QSpinBox>(view, "Spin_Zoom")->setValue(1);
    Hover(view->Canvas(), CellCentre(view, 15, 15));
    SaveMapSnapshot(view, QStringLiteral("map-view-demo-town"));
    // The snapshots are taken after switching to map 0.1 with a fixed frame, so the picture does
    // not depend on timing.
    view->ChooseMap(0, 1);
    view->ShowFrame(200);
    SaveMapSnapshot(view, QStringLiteral("map-view-demo-route"));
    EXPECT_TRUE(messages.Messages.isEmpty());
}

TEST_F(DemoMapView, AClickOnAnimatedWaterLoadsItsTilesetAndSelectsTheWater)
{
    // Insert Routine runs before the view opens, so the view reads the maps with the table routine
    // in place.
    Button("Cmd_InsertRoutine")->click();
    TMapViewForm* view = OpenView();
    ASSERT_NE(view->Scene(), nullptr);
    EXPECT_TRUE(In<QLabel>(view, "Lbl_Shown")->text().contains(QLatin1String("the table routine")))
        << "the view read the maps again after Insert Routine";
    QTest::mouseClick(view->Canvas(), Qt::LeftButton, {}, CellCentre(view, 15, 15));
    EXPECT_EQ(state->Tileset.Number, 0);
    ASSERT_GT(state->Count, 1);
    EXPECT_EQ(state->Headers.at(state->Selected).StartTile, DEMO_WATER_TILE);
    // The fountain's jet belongs to the secondary tileset.
    QTest::mouseClick(view->Canvas(), Qt::LeftButton, {}, CellCentre(view, 5, 7));
    EXPECT_EQ(state->Tileset.Number, 1);
    EXPECT_GE(state->Headers.at(state->Selected).StartTile, 640);

    // With the keyboard: the arrows move to the pond (cell 7 + 15 of the grid), Space chooses.
    view->Canvas()->setFocus();
    // Each Right and Down pair moves one cell diagonally. Starting from grid cell (0, 0), 22 pairs
    // reach (22, 22), which is map cell (15, 15) behind a border of 7.
    for (int i = 0; i < 7 + 15; ++i) {
        QTest::keyClick(view->Canvas(), Qt::Key_Right);
        QTest::keyClick(view->Canvas(), Qt::Key_Down);
    }
    EXPECT_EQ(view->Canvas()->Current(), QPoint(22, 22));
    EXPECT_TRUE(In<QLabel>(view, "Lbl_Hover")->text().startsWith(QStringLiteral("(15, 15): metatile ")));
    QTest::keyClick(view->Canvas(), Qt::Key_Space);
    EXPECT_EQ(state->Tileset.Number, 0);
    EXPECT_EQ(state->Headers.at(state->Selected).StartTile, DEMO_WATER_TILE);
}

TEST_F(DemoMapView, ExportsThePictureAsShownAndAGifOfTheDraggedRectangle)
{
    TMapViewForm* view = OpenView();
    // A border of 1 gives a grid of 26 x 22 cells. The PNG is written at zoom 2, 32 pixels a cell,
    // and scaled to 16 pixels a cell it must equal the playback's picture.
    In<QSpinBox>(view, "Spin_Border")->setValue(1);
    In<QPushButton>(view, "Cmd_Play")->click();
    view->ShowFrame(50);
    const QString png = tmp.filePath(QStringLiteral("town.png"));
    chooser.FilterAnswers << TFileChoice { png, 1 };
    In<QPushButton>(view, "Cmd_ExportPng")->click();
    EXPECT_EQ(QImage(png).size(), QSize(26 * 32, 22 * 32));
    EXPECT_EQ(QImage(png).scaled(26 * 16, 22 * 16), view->Scene()->Playback->Picture());

    // Map cells (14, 14) to (17, 16) become grid cells from (15, 15), 4 wide and 3 high, because
    // of the border of 1.
    QTest::mousePress(view->Canvas(), Qt::LeftButton, {}, CellCentre(view, 14, 14));
    QTest::mouseMove(view->Canvas(), CellCentre(view, 17, 16));
    QTest::mouseRelease(view->Canvas(), Qt::LeftButton, {}, CellCentre(view, 17, 16));
    EXPECT_EQ(view->Canvas()->Selection(), QRect(15, 15, 4, 3)) << "cells of the grid, border included";
    const QString gif = tmp.filePath(QStringLiteral("pond.gif"));
    chooser.FilterAnswers << TFileChoice { gif, 1 };
    In<QPushButton>(view, "Cmd_ExportGif")->click();
    QFile file(gif);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.startsWith("GIF89a"));
    // Bytes 6 and 7 of a GIF hold the little-endian screen width: 4 cells * 16 pixels * zoom 2 =
    // 128.
    EXPECT_EQ(quint8(bytes[6]) | quint8(bytes[7]) << 8, 4 * 16 * 2) << "the rectangle at zoom 2";
    EXPECT_EQ(view->Scene()->Playback->Frame(), 50) << "the view stays where it was";
}
// A map editor pointed the town at a copy of its secondary tileset's header:
// the list and the scene give the copy the number after the table, the
// game's code plays it before Insert Routine, and a click on the fountain's
// jet afterwards loads that tileset.
TEST_F(DemoMapView, AHeaderOutsideTheTableHasItsNumberAndAClickLoadsIt)
{
    const QByteArray hacked = DemoAddedHeader::Make(DemoRom());
    ASSERT_FALSE(hacked.isEmpty());
    WriteWholeFile(path, hacked);
    chooser.Answers << path;
    Button("Cmd_LoadRom")->click();
    // The copied header lies outside the tileset table, so it gets the number after the table's
    // last entry.
    const qint32 copy = config.TilesetNumberAt(DemoAddedHeader::Copy);
    ASSERT_EQ(copy, config.TilesetCount() - 1) << "the one header outside the table";

    TMapViewForm* view = OpenView();
    auto* maps = In<QListWidget>(view, "Lst_Maps");
    ASSERT_GT(maps->count(), 0);
    EXPECT_EQ(maps->item(0)->text(), QStringLiteral("0.0  PALLET TOWN  24 × 20  tilesets 0 + %1").arg(copy));
    ASSERT_NE(view->Scene(), nullptr);
    EXPECT_EQ(view->Scene()->SecondaryNumber, copy);
    Hover(view->Canvas(), CellCentre(view, 5, 7));
    const QString hover = In<QLabel>(view, "Lbl_Hover")->text();
    EXPECT_TRUE(hover.contains(QLatin1String("the secondary tileset's own code"))) << hover.toStdString();
    SaveMapSnapshot(view, QStringLiteral("map-view-added-header"));

    // Insert Routine reloads the maps, so the view is opened again to get the new scene.
    Button("Cmd_InsertRoutine")->click();
    view = OpenView();
    ASSERT_NE(view->Scene(), nullptr);
    QTest::mouseClick(view->Canvas(), Qt::LeftButton, {}, CellCentre(view, 5, 7));
    EXPECT_EQ(state->Tileset.Number, copy);
    // The click also moves the main window's tileset number to the copy.
    EXPECT_EQ(window.findChild<QSpinBox*>(QStringLiteral("Spin_TilesetNumber"))->value(), copy);
    ASSERT_GT(state->Count, 0);
    EXPECT_GE(state->Headers.at(state->Selected).StartTile, 640);
}
} // namespace
