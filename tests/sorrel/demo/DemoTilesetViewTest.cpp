// SPDX-License-Identifier: GPL-2.0-or-later
// The demo ROM's tilesets in the tileset view and with the game's palettes.
#include "DemoLayout.h"
#include "DemoMetatiles.h"
#include "DemoRomImage.h"
#include "RomBuilder.h"
#include "ScriptedFreeOffsetAsker.h"
#include "SorrelTestSupport.h"
#include "anim/AnimModel.h"
#include "config/Configuration.h"
#include "rom/Rom.h"
#include "ui/CommandGuard.h"
#include "ui/FramePalette.h"
#include "ui/SorrelMainForm.h"
#include "ui/TilesetViewForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The program folder given to the configuration comes from a compile-time definition.
const QString DemoProgramDir = QStringLiteral(SORREL_PROGRAM_DIR);

// Before each test the demo ROM is written to a temporary file and opened through the main form's
// Load button, and error boxes are recorded instead of shown.
class DemoTilesetView : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        path = tmp.filePath(QStringLiteral("demo-firered.gba"));
        WriteWholeFile(path, DemoRom());
        // The previous handler is kept so that TearDown can put it back. Any recorded error box
        // fails the test there.
        previous = SetErrorBoxHandler([this](QWidget*, const QString& m) { errorBoxes << m; });
        // The only scripted answer is the file offset of the demo's free space, used when Insert
        // Routine asks where its data goes. A second question gets -1, which is a cancel.
        asker.Answers << qint32(DEMO_FREE_SPACE & 0x01FFFFFF);
        window.SetFreeOffsetAsker(asker);
        chooser.Answers << path;
        // This click must come after the asker and chooser are scripted, because loading asks the
        // chooser for the path.
        Button("Cmd_LoadRom")->click();
    }
    void InsertRoutine() { Button("Cmd_InsertRoutine")->click(); }
    void TearDown() override
    {
        EXPECT_TRUE(errorBoxes.isEmpty()) << errorBoxes.join(QStringLiteral(" | ")).toStdString();
        SetErrorBoxHandler(previous);
    }
    QPushButton* Button(const char* name) { return window.findChild<QPushButton*>(QLatin1String(name)); }
    void LoadTileset(int n)
    {
        // Setting the spin box alone does not load anything; the click reads that tileset's
        // animations into state.
        window.findChild<QSpinBox*>(QStringLiteral("Spin_TilesetNumber"))->setValue(n);
        Button("Cmd_LoadAnimations")->click();
    }
    void SelectAnimation(int n)
    {
        window.findChild<QSpinBox*>(QStringLiteral("Spin_AnimationNumber"))->setValue(n);
    }
    int ShownPalette() { return window.findChild<TFrame_Palette*>()->PaletteNr(); }

    // Members are built in declaration order, so window comes last because it takes references to
    // rom, config, state and chooser. It is also destroyed first.
    QTemporaryDir tmp;
    QString path;
    TRom rom;
    MessageRecorder messages;
    QStringList errorBoxes;
    ErrorBoxHandler previous;
    TConfiguration config { rom, DemoProgramDir };
    ScriptedChooser chooser;
    ScriptedFreeOffsetAsker asker;
    std::unique_ptr<TTilesetAnimData> state = std::make_unique<TTilesetAnimData>();
    TSorrelMainForm window { rom, config, *state, chooser };
};

// Saves a widget as the user sees it when SORREL_SNAPSHOTS names a folder.
void SaveSnapshot(QWidget* widget, const QString& name)
{
    // Pending layout and paint events run first so that the grab shows the current state.
    QApplication::processEvents();
    if (const QByteArray dir = qgetenv("SORREL_SNAPSHOTS"); !dir.isEmpty())
        widget->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The shore uses slot 2 six times and slot 4 twice, so the most used slot is the one shown. The
// combo box marks the slots the metatiles use in bold and leaves unused slots such as 0 without
// font data.
TEST_F(DemoTilesetView, EachAnimationOpensWithThePaletteSlotItsMetatilesUse)
{
    InsertRoutine();
    LoadTileset(0);
    ASSERT_EQ(state->Count, 3);
    EXPECT_EQ(ShownPalette(), DemoFlowerSlot);
    SelectAnimation(1);
    EXPECT_EQ(ShownPalette(), DemoWaterSlot);
    SelectAnimation(2);
    EXPECT_EQ(ShownPalette(), DemoWaterSlot) << "the shore: slot 2 six times, slot 4 twice";
    auto* box = window.findChild<TFrame_Palette*>()->Cbo_Palette;
    EXPECT_EQ(box->itemText(DemoSandSlot), QStringLiteral("Palette 4")) << "the texts stay";
    EXPECT_TRUE(box->itemData(DemoSandSlot, Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(box->itemData(0, Qt::FontRole).isValid());

    // The secondary draws with the primary's palettes 0-6 (FireRed) from tileset 0, the most used pairing.
    LoadTileset(1);
    EXPECT_EQ(ShownPalette(), DemoFountainSlot);
    // The ROM file is closed while the fixture's members are still alive.
    rom.CloseFile();
}

// This test plays the view, selects animations by mouse and keyboard, and checks that hiding the
// view stops playback.
TEST_F(DemoTilesetView, TheViewPlaysWaterAndFlowersAndSelectsTheAnimationOfAClickedMetatile)
{
    InsertRoutine();
    window.show();
    LoadTileset(0);
    window.findChild<QAction*>(QStringLiteral("Act_TilesetView"))->trigger();
    TTilesetViewForm* view = window.TilesetView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isVisible());
    const TTilesetPlayback* playback = view->Playback();
    ASSERT_NE(playback, nullptr);
    const TMetatileSheet& sheet = playback->Sheet();
    EXPECT_EQ(sheet.PrimaryCount(), 26);
    EXPECT_EQ(sheet.Count(), 26 + 24) << "the secondary paired with tileset 0 on most maps";

    // Animation 0, the flowers: metatiles 10-12 show them.
    EXPECT_EQ(view->Canvas()->Marked(), (QList<int> { 10, 11, 12 }));
    // A water metatile (2) selects the water.
    const QRect water = sheet.RectOf(2);
    const int zoom = view->Canvas()->Zoom();
    // Mouse positions are canvas pixels, so the sheet rectangle's centre is scaled by the zoom.
    QTest::mouseClick(view->Canvas(), Qt::LeftButton, {}, (water.center() * zoom));
    EXPECT_EQ(state->Selected, 1);
    EXPECT_EQ(view->Canvas()->Marked(), (QList<int> { 2, 3, 4, 5, 6, 7, 8, 9 }));
    // A shore metatile shows the water and the shore: clicks go from one to the other.
    QTest::mouseClick(view->Canvas(), Qt::LeftButton, {}, sheet.RectOf(6).center() * zoom);
    EXPECT_EQ(state->Selected, 2);
    QTest::mouseClick(view->Canvas(), Qt::LeftButton, {}, sheet.RectOf(6).center() * zoom);
    EXPECT_EQ(state->Selected, 1);
    // By keyboard: the first metatile, then to the flowers.
    view->Canvas()->setFocus();
    QTest::keyClick(view->Canvas(), Qt::Key_Home);
    // Home goes to metatile 0 and ten Right presses reach metatile 10, a flower metatile.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(view->Canvas(), Qt::Key_Right);
    QTest::keyClick(view->Canvas(), Qt::Key_Space);
    EXPECT_EQ(state->Selected, 0);

    // The picture changes where the water runs (every 16 frames on phase 1).
    view->SetPlaying(false);
    const QImage before = sheet.Image().copy(water);
    // Frame 17 falls on phase 1 of the second 16-frame cycle (17 % 16 = 1, 17 >> 4 = 1), so the
    // water has moved on from the picture it had before.
    view->ShowFrame(17);
    EXPECT_NE(sheet.Image().copy(water), before);
    view->Canvas()->update();
    view->resize(view->width(), 520);
    SaveSnapshot(view, QStringLiteral("tileset-view-0"));

    // Playing, it runs by itself at the game's speed; hidden, it stops.
    const qint64 shownFrame = playback->Frame();
    view->SetPlaying(true);
    // At the game's speed, 400 ms covers far more than 4 frames, so the bound allows for a slow
    // machine.
    QTest::qWait(400);
    EXPECT_GT(playback->Frame(), shownFrame + 4);
    // Triggering the action a second time hides the view, and hiding it also stops playback.
    window.findChild<QAction*>(QStringLiteral("Act_TilesetView"))->trigger();
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(view->Playing());
    SelectAnimation(1);
    SaveSnapshot(&window, QStringLiteral("main-window-water"));
    rom.CloseFile();
}

// Secondary tileset 1 pairs by default with primary 0, which it shares with two maps. The menu
// lists each primary with its map count, and picking one changes the pairing.
TEST_F(DemoTilesetView, TheSecondaryWithItsPrimaryAndTheChoiceOfPairing)
{
    InsertRoutine();
    window.show();
    LoadTileset(1);
    window.ShowTilesetView(true);
    TTilesetViewForm* view = window.TilesetView();
    ASSERT_NE(view->Playback(), nullptr);
    EXPECT_EQ(window.PairedTileset(), 0);
    EXPECT_EQ(view->Playback()->Sheet().PrimaryCount(), 26);
    auto* pairs = window.findChild<QMenu*>(QStringLiteral("Mnu_PairedTileset"));
    ASSERT_EQ(pairs->actions().size(), 2);
    EXPECT_EQ(pairs->actions().at(0)->text(), QStringLiteral("Primary tileset 0 (2 maps)"));
    EXPECT_EQ(pairs->actions().at(1)->text(), QStringLiteral("Primary tileset 2 (1 map)"));
    pairs->actions().at(1)->trigger();
    EXPECT_EQ(window.PairedTileset(), 2);
    view->SetPlaying(false);
    view->ShowFrame(40);
    view->resize(view->width(), 520);
    view->Canvas()->update();
    SaveSnapshot(view, QStringLiteral("tileset-view-1"));
    rom.CloseFile();
}
// Before Insert Routine the view runs the game's own code. A tileset number that does not exist
// leaves the view without playback and raises no error box.
TEST_F(DemoTilesetView, BeforeInsertRoutineTheViewPlaysTheTypedTilesetAsTheGameCodeDoes)
{
    window.show();
    window.ShowTilesetView(true);
    TTilesetViewForm* view = window.TilesetView();
    ASSERT_NE(view->Playback(), nullptr);
    EXPECT_EQ(view->Playback()->Sheet().PrimaryCount(), 26);
    EXPECT_EQ(view->Playback()->Sheet().Count(), 26 + 24);
    const QImage start = view->Playback()->Sheet().Image();
    view->ShowFrame(100);
    EXPECT_NE(view->Playback()->Sheet().Image(), start) << "the game's own code animates before Insert Routine";
    window.findChild<QSpinBox*>(QStringLiteral("Spin_TilesetNumber"))->setValue(1);
    EXPECT_EQ(view->Playback()->Sheet().PrimaryCount(), 26) << "tileset 1 with its primary, tileset 0";
    window.findChild<QSpinBox*>(QStringLiteral("Spin_TilesetNumber"))->setValue(1000);
    EXPECT_EQ(view->Playback(), nullptr) << "no such tileset: the view says why";
    EXPECT_TRUE(errorBoxes.isEmpty());
    rom.CloseFile();
}
} // namespace
