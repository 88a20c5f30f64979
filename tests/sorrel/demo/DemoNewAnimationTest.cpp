// SPDX-License-Identifier: GPL-2.0-or-later
// New Animation from Selection on the demo's secondary tileset 3, which has
// no animations: tiles picked in the tileset view become an animation.
#include "DemoLayout.h"
#include "DemoMetatiles.h"
#include "DemoRomImage.h"
#include "RomBuilder.h"
#include "ScriptedFreeOffsetAsker.h"
#include "SorrelTestSupport.h"
#include "anim/AnimModel.h"
#include "anim/NewAnimation.h"
#include "config/Configuration.h"
#include "rom/Rom.h"
#include "ui/CommandGuard.h"
#include "ui/FramePalette.h"
#include "ui/SorrelMainForm.h"
#include "ui/TilesetViewForm.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
const QString NewAnimProgramDir = QStringLiteral(SORREL_PROGRAM_DIR);
// Tile numbers from 640 on belong to the secondary tileset. TilesOfSlot takes this as the base for
// the secondary's tiles.
constexpr int SecondaryTiles = 640; // FireRed's secondary tiles start here
// The tileset view shows the primary's 26 metatiles before the secondary's, so every secondary
// position below is offset by this count.
constexpr int DemoPrimaryMetatileCount = 26; // tileset 2 shares tileset 0's

void SaveNewAnimationShot(QWidget* widget, const QString& name)
{
    QApplication::processEvents();
    if (const QByteArray dir = qgetenv("SORREL_SNAPSHOTS"); !dir.isEmpty())
        widget->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// SetUp loads the demo ROM, runs Insert Routine, loads tileset 3's animations and opens the
// tileset view. Each test then starts with an empty animation list for tileset 3.
class DemoNewAnimation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        const QString path = tmp.filePath(QStringLiteral("demo-firered.gba"));
        WriteWholeFile(path, DemoRom());
        previous = SetErrorBoxHandler([this](QWidget*, const QString& m) { errorBoxes << m; });
        // The free offset is masked from the GBA address to a file offset. It answers Insert
        // Routine's question.
        asker.Answers << qint32(DEMO_FREE_SPACE & 0x01FFFFFF);
        window.SetFreeOffsetAsker(asker);
        chooser.Answers << path;
        window.findChild<QPushButton*>(QStringLiteral("Cmd_LoadRom"))->click();
        // Insert Routine runs before Load Animations. The tileset number is set before the load,
        // so tileset 3 is the one read.
        window.findChild<QPushButton*>(QStringLiteral("Cmd_InsertRoutine"))->click();
        window.show();
        window.findChild<QSpinBox*>(QStringLiteral("Spin_TilesetNumber"))->setValue(3);
        window.findChild<QPushButton*>(QStringLiteral("Cmd_LoadAnimations"))->click();
        window.ShowTilesetView(true);
        view = window.TilesetView();
    }
    void TearDown() override
    {
        EXPECT_TRUE(errorBoxes.isEmpty()) << errorBoxes.join(QStringLiteral(" | ")).toStdString();
        SetErrorBoxHandler(previous);
        rom.CloseFile();
    }
    // The centre of cell (x, y) of the sheet (8 x 8 pixels) on the canvas.
    QPoint Cell(int x, int y) const
    {
        // Sheet cells are 8 pixels wide at zoom 1. Adding 4 * zoom aims at a cell's centre.
        const int z = view->Canvas()->Zoom();
        return QPoint(x * 8 * z + 4 * z, y * 8 * z + 4 * z);
    }
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = {})
    {
        QTest::mousePress(view->Canvas(), Qt::LeftButton, keys, from);
        QTest::mouseMove(view->Canvas(), to);
        QTest::mouseRelease(view->Canvas(), Qt::LeftButton, keys, to);
    }
    // Row of the sheet where the secondary's metatile k starts (8 to a row).
    static int SecondaryRow(int k) { return 2 * ((DemoPrimaryMetatileCount + 7) / 8 + k / 8); }

    QTemporaryDir tmp;
    TRom rom;
    MessageRecorder messages;
    QStringList errorBoxes;
    ErrorBoxHandler previous;
    TConfiguration config { rom, NewAnimProgramDir };
    ScriptedChooser chooser;
    ScriptedFreeOffsetAsker asker;
    std::unique_ptr<TTilesetAnimData> state = std::make_unique<TTilesetAnimData>();
    TSorrelMainForm window { rom, config, *state, chooser };
    TTilesetViewForm* view = nullptr;
};

TEST_F(DemoNewAnimation, DraggedTilesBecomeAnAnimationOfCopiesInTheirPaletteSlot)
{
    ASSERT_EQ(state->Count, 0) << "tileset 3 has no animations";
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->Playback(), nullptr);
    EXPECT_EQ(view->Playback()->Sheet().PrimaryCount(), DemoPrimaryMetatileCount) << "paired with tileset 2";
    auto* make = view->findChild<QPushButton*>(QStringLiteral("Cmd_NewAnimation"));
    EXPECT_FALSE(make->isEnabled()) << "nothing selected yet";

    // Under the pointer: the basin's top-left tile of the secondary's metatile 4 (game number 640 + 4).
    const int row = SecondaryRow(4);
    // Column 8 is the left tile of the row's fifth metatile, the secondary's metatile 4, which the
    // label numbers 640 + 4.
    EXPECT_EQ(view->Canvas()->DescribeAt(Cell(8, row)),
        QStringLiteral("Metatile 644 of the secondary tileset 3: tile %1 (palette %2)")
            .arg(DEMO_FOUNTAIN_TILE)
            .arg(DemoFountainSlot));
    EXPECT_TRUE(view->Canvas()->DescribeAt(Cell(0, 0)).startsWith("Metatile 0 of the primary tileset 2: tile 1 "));

    // The basin strip: the top halves of metatiles 4 to 7.
    Drag(Cell(8, row), Cell(15, row));
    const TTileRun run = view->Canvas()->SelectedRun();
    EXPECT_EQ(run.First, DEMO_FOUNTAIN_TILE);
    EXPECT_EQ(run.Amount, DEMO_FOUNTAIN_TILES);
    EXPECT_TRUE(make->isEnabled());
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("Lbl_Selection"))->text(),
        QStringLiteral("Tiles 672 to 679 (8 tiles) of the secondary tileset 3"));
    view->resize(view->width(), 560);
    SaveNewAnimationShot(view, QStringLiteral("select-tiles"));

    std::optional<TNewAnimationProposal> asked;
    // The question is answered without a dialog. It records the proposal and chooses 3 steps at
    // speed 3.
    window.SetNewAnimationQuestion([&](const TNewAnimationProposal& p) {
        asked = p;
        return std::optional<TNewAnimationChoice>(TNewAnimationChoice { 3, 3 });
    });
    make->click();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->Tiles, QStringLiteral("Tiles 672 to 679 (8 tiles) of tileset 3, palette %1").arg(DemoFountainSlot));
    ASSERT_EQ(state->Count, 1);
    const TAnimHeader& h = state->Headers.at(0);
    EXPECT_EQ(h.StartTile, DEMO_FOUNTAIN_TILE);
    EXPECT_EQ(h.TileAmount, DEMO_FOUNTAIN_TILES);
    EXPECT_EQ(h.StepCount(), 3);
    EXPECT_EQ(h.Speed, 3);
    // Speed 3 gives mask 7, which the status reports as every 8 frames, about 0.13 s at the GBA's
    // roughly 60 frames a second.
    EXPECT_EQ(h.SpeedMask, 7);
    const QByteArray shown = TilesOfSlot(state->Tileset, DEMO_FOUNTAIN_TILE, DEMO_FOUNTAIN_TILES, SecondaryTiles);
    ASSERT_EQ(shown.size(), DEMO_FOUNTAIN_TILES * 32);
    EXPECT_NE(shown, QByteArray(shown.size(), '\0')) << "the basin has pixels";
    for (const TFrame& frame : state->Anims.at(0).Frames)
        EXPECT_EQ(*frame, shown) << "every step a copy of the tiles as shown";
    EXPECT_EQ(window.findChild<TFrame_Palette*>()->PaletteNr(), DemoFountainSlot);
    // The view outlines the new animation's metatiles.
    EXPECT_EQ(view->Canvas()->Marked(), (QList<int> { 30, 31, 32, 33 }));
    EXPECT_TRUE(window.StatusText().startsWith("Animation 0 made from tiles 672 to 679 of tileset 3: 3 steps, "
                                               "every 8 frames, 0.13 s, palette 8"))
        << window.StatusText().toStdString();
    SaveNewAnimationShot(&window, QStringLiteral("new-animation-main-window"));
    SaveNewAnimationShot(view, QStringLiteral("new-animation-view"));

    // Undo takes it back as one step.
    window.Undo();
    EXPECT_EQ(state->Count, 0);
}

TEST_F(DemoNewAnimation, WholeMetatilesByCtrlClickAndTilesOfTheOtherTilesetRefused)
{
    // Flower beds 0 and 1 (metatiles 8 and 9), picked whole.
    const int row = SecondaryRow(8);
    QTest::mouseClick(view->Canvas(), Qt::LeftButton, Qt::ControlModifier, Cell(0, row));
    QTest::mouseClick(view->Canvas(), Qt::LeftButton, Qt::ControlModifier, Cell(2, row));
    TTileRun run = view->Canvas()->SelectedRun();
    EXPECT_EQ(run.First, DEMO_BLOOM_TILE);
    EXPECT_EQ(run.Amount, 2 * DEMO_BLOOM_TILES);
    QTest::mouseClick(view->Canvas(), Qt::LeftButton, Qt::ControlModifier, Cell(2, row));
    EXPECT_EQ(view->Canvas()->SelectedRun().Amount, DEMO_BLOOM_TILES) << "a second Ctrl+click takes it out";

    // The primary's grass (metatile 0) cannot become an animation of the secondary.
    Drag(Cell(0, 0), Cell(1, 1));
    view->findChild<QPushButton*>(QStringLiteral("Cmd_NewAnimation"))->click();
    EXPECT_EQ(state->Count, 0);
    ASSERT_EQ(messages.Errors().size(), 1);
    EXPECT_TRUE(messages.Errors().first().startsWith("The selection holds tiles 1 to 18, but the loaded tileset "
                                                     "3 is a secondary tileset, whose tiles are 640 to 1023."))
        << messages.Errors().first().toStdString();
    // Escape clears the selection, so the keyboard part starts from nothing selected.
    QTest::keyClick(view->Canvas(), Qt::Key_Escape);
    EXPECT_TRUE(view->Canvas()->SelectedRun().IsEmpty());

    // By keyboard: to the first basin metatile, which tells its numbers, and Shift+Space takes it.
    view->Canvas()->setFocus();
    // Home goes to sheet index 0, and 26 + 4 Right presses reach index 30, the secondary's
    // metatile 4. Shift+Space takes its four tiles. The run counts every tile from 656 to 673, and
    // the 14 tiles between are not part of the selection.
    QTest::keyClick(view->Canvas(), Qt::Key_Home);
    for (int i = 0; i < DemoPrimaryMetatileCount + 4; ++i)
        QTest::keyClick(view->Canvas(), Qt::Key_Right);
    EXPECT_TRUE(view->findChild<QLabel*>(QStringLiteral("Lbl_Pointer"))->text().startsWith("Metatile 644 of the "));
    QTest::keyClick(view->Canvas(), Qt::Key_Space, Qt::ShiftModifier);
    run = view->Canvas()->SelectedRun();
    // The basin's two tiles over the wall's two below them: the run spans from one to the other.
    EXPECT_EQ(run.First, 656);
    EXPECT_EQ(run.Last(), DEMO_FOUNTAIN_TILE + 1);
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("Lbl_Selection"))->text(),
        QStringLiteral("Tiles 656 to 673 (18 tiles) of the secondary tileset 3; with 14 tiles between them that "
                       "are not selected"));
}

TEST_F(DemoNewAnimation, TypedTilesGetTheirPaletteSlotWithApply)
{
    // Add makes an empty animation. The typed start tile and amount take effect only with Apply,
    // which also selects the palette slot of those tiles.
    window.findChild<QPushButton*>(QStringLiteral("Cmd_Add"))->click();
    ASSERT_EQ(state->Count, 1);
    window.findChild<QSpinBox*>(QStringLiteral("Spin_StartTile"))->setValue(DEMO_BLOOM_TILE);
    window.findChild<QSpinBox*>(QStringLiteral("Spin_TileAmount"))->setValue(DEMO_BLOOM_TILES);
    window.findChild<QPushButton*>(QStringLiteral("Cmd_Apply"))->click();
    EXPECT_EQ(window.findChild<TFrame_Palette*>()->PaletteNr(), DemoBloomSlot) << "without loading again";
    EXPECT_FALSE(view->Canvas()->Marked().isEmpty()) << "outlined in the view";
}
} // namespace
