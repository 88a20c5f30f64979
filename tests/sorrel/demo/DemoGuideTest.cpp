// SPDX-License-Identifier: GPL-2.0-or-later
// The guide's walk on the demo ROM, start to end: Load Rom, Insert Routine,
// Load Animations of tileset 3 (no animations), select the fountain's basin
// in the tileset view, New Animation from Selection, paint two steps, Save
// Animations, and see the steps play in the tileset view after loading
// again. With SORREL_SNAPSHOTS set it saves the guide's pictures.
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
#include "ui/GuideForm.h"
#include "ui/NewAnimationQuestion.h"
#include "ui/RepointForm.h"
#include "ui/SorrelMainForm.h"
#include "ui/TilesetViewForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// The program folder holds the shipped settings that TConfiguration reads.
const QString GuideProgramDir = QStringLiteral(SORREL_PROGRAM_DIR);
// The selection row and the basin's metatile index below are both counted past these 26 metatiles.
constexpr int GuidePrimaryMetatiles = 26;
// Masking keeps the low 25 bits, so an address such as 0x08ABCDEF becomes the file offset
// 0x00ABCDEF that the free-offset asker answers with.
constexpr qint32 FreeStart = DEMO_FREE_SPACE & 0x01FFFFFF;

// Pending events are handled first so the grabbed widget shows its latest layout and paint; the
// file is named guide-<name>.png, and nothing is saved without SORREL_SNAPSHOTS.
void GuidePicture(QWidget* widget, const QString& name)
{
    QApplication::processEvents();
    if (const QByteArray dir = qgetenv("SORREL_SNAPSHOTS"); !dir.isEmpty())
        widget->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/guide-") + name + QStringLiteral(".png"));
}

// The form is declared after everything it takes by reference, so it is built last and destroyed
// first; view is set only once the tileset view exists.
class DemoGuide : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        path = tmp.filePath(QStringLiteral("demo-firered.gba"));
        WriteWholeFile(path, DemoRom());
        // Error boxes are collected instead of shown, and the previous handler is kept so TearDown
        // can put it back.
        previous = SetErrorBoxHandler([this](QWidget*, const QString& m) { errorBoxes << m; });
        // Free-space questions go to the scripted asker, which answers from its queue.
        window.SetFreeOffsetAsker(asker);
    }
    void TearDown() override
    {
        // Any error box or error message during the walk fails the test here.
        EXPECT_TRUE(errorBoxes.isEmpty()) << errorBoxes.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(messages.Errors().isEmpty()) << messages.Errors().join(QStringLiteral(" | ")).toStdString();
        SetErrorBoxHandler(previous);
        rom.CloseFile();
    }
    // Looks a control up by object name on the main form; a missing one is reported with its name,
    // but the null pointer is still returned.
    template <class W = QWidget> W* Control(const char* name) const
    {
        W* w = window.findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Load Animations reads the tileset number from the spin box, so the number is set first.
    void LoadTileset(int n)
    {
        Control<QSpinBox>("Spin_TilesetNumber")->setValue(n);
        Control<QPushButton>("Cmd_LoadAnimations")->click();
    }
    // Returns the centre of tile (x, y) on the tileset canvas: 8 pixels per tile times the zoom,
    // plus half a tile. At zoom 3, tile (8, 8) gives (204, 204).
    QPoint Cell(int x, int y) const
    {
        const int z = view->Canvas()->Zoom();
        return QPoint(x * 8 * z + 4 * z, y * 8 * z + 4 * z);
    }
    // Paints every tile of one step with a pattern in colour nr, as the tile editor does.
    void PaintStep(int step, quint8 colorNr)
    {
        // The step and then the colour are chosen first, so every click below paints colorNr on
        // that step.
        Control<QScrollBar>("SBar_AnimStep")->setValue(step);
        window.findChild<TFrame_Palette*>()->SetColorNr(colorNr);
        for (int tile = 0; tile < DEMO_FOUNTAIN_TILES; ++tile) {
            // Selects tile number tile in the animation image by clicking the middle of its
            // 8-pixel cell.
            window.AnimImageMouseDown(tile * 8 + 4, 4);
            window.AnimImageMouseUp();
            // Editing is switched on again for each tile before it is painted.
            Control<QCheckBox>("Chk_Edit")->setChecked(true);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    if ((x + y + 2 * step) % 4 == 0) {
                        // Clicks pixel (x, y) of the tile editor at (x*6+3, y*6+3); pixel (2, 1)
                        // lands at (15, 9).
                        window.Img_TileMouseDown(x * 6 + 3, y * 6 + 3);
                        window.Img_TileMouseUp();
                    }
            // The tile's edits are stored into the step before the next tile is selected.
            window.Cmd_SaveTileClick();
        }
    }

    QTemporaryDir tmp;
    QString path;
    TRom rom;
    MessageRecorder messages;
    QStringList errorBoxes;
    ErrorBoxHandler previous;
    TConfiguration config { rom, GuideProgramDir };
    ScriptedChooser chooser;
    ScriptedFreeOffsetAsker asker;
    std::unique_ptr<TTilesetAnimData> state = std::make_unique<TTilesetAnimData>();
    TSorrelMainForm window { rom, config, *state, chooser };
    TTilesetViewForm* view = nullptr;
};

TEST_F(DemoGuide, FromLoadRomToANewAnimationPlayingAsTheGameShowsIt)
{
    window.show();
    chooser.Answers << path;
    Control<QPushButton>("Cmd_LoadRom")->click();
    GuidePicture(&window, QStringLiteral("load-rom"));
    // Insert Routine asks for free space once, and the answer is the first free byte.
    asker.Answers << FreeStart;
    Control<QPushButton>("Cmd_InsertRoutine")->click();
    ASSERT_TRUE(Control<QPushButton>("Cmd_LoadAnimations")->isEnabled());
    // Closes any other top-level window that Insert Routine opened, so the pictures that follow
    // show only the main form.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &window && w->isVisible())
            w->close(); // the timing notes, if any
    LoadTileset(3);
    // Tileset 3 starts without animations, and the new one is added to it.
    ASSERT_EQ(state->Count, 0);
    GuidePicture(&window, QStringLiteral("no-animations"));

    window.findChild<QAction*>(QStringLiteral("Act_TilesetView"))->trigger();
    view = window.TilesetView();
    ASSERT_NE(view->Playback(), nullptr);
    // Playback is paused so the pictures taken below show a still image.
    view->SetPlaying(false);
    view->resize(420, 560);
    view->findChild<QSpinBox*>(QStringLiteral("Spin_Zoom"))->setValue(3);
    // The secondary tileset's rows begin below the primary ones: 26 metatiles at 8 per row take 4
    // rows, and each row is 2 tiles high, so the selection row is 2 × 4 = 8.
    const int row = 2 * ((GuidePrimaryMetatiles + 7) / 8);
    // Dragging from tile column 8 to 15 along that row selects eight tiles.
    QTest::mousePress(view->Canvas(), Qt::LeftButton, {}, Cell(8, row));
    QTest::mouseMove(view->Canvas(), Cell(15, row));
    QTest::mouseRelease(view->Canvas(), Qt::LeftButton, {}, Cell(15, row));
    GuidePicture(view, QStringLiteral("select-tiles"));

    // The real question, answered as a user would: 3 steps, every 8 frames.
    window.SetNewAnimationQuestion([this](const TNewAnimationProposal& p) {
        // The zero-delay timer is queued before AskNewAnimation opens its dialog and fires only
        // once an event loop runs, where the test expects that dialog as the active modal widget;
        // accept closes it as confirmed.
        QTimer::singleShot(0, [this] {
            auto* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QSpinBox*>(QStringLiteral("Spin_NewSteps"))->setValue(3);
            auto* speed = dialog->findChild<QComboBox*>(QStringLiteral("Cbo_NewSpeed"));
            // Picks the entry whose item data is 3, the Speed checked below.
            speed->setCurrentIndex(speed->findData(3));
            GuidePicture(dialog, QStringLiteral("new-animation-question"));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        // The real dialog runs, so the picture shows it as users see it.
        return AskNewAnimation(&window, p);
    });
    view->findChild<QPushButton*>(QStringLiteral("Cmd_NewAnimation"))->click();
    ASSERT_EQ(state->Count, 1);
    // The new animation starts at the fountain's first tile, which shows that the dragged
    // selection covered it.
    EXPECT_EQ(state->Headers.at(0).StartTile, DEMO_FOUNTAIN_TILE);
    EXPECT_EQ(state->Headers.at(0).StepCount(), 3);
    EXPECT_EQ(state->Headers.at(0).Speed, 3);
    GuidePicture(&window, QStringLiteral("new-animation"));

    PaintStep(1, 15);
    PaintStep(2, 12);
    // The frame bytes are copied now, so the later calls cannot change what is compared.
    const QByteArray step0 = *state->Anims.at(0).Frames.at(0);
    const QByteArray step1 = *state->Anims.at(0).Frames.at(1);
    EXPECT_NE(step0, step1);
    Control<QScrollBar>("SBar_AnimStep")->setValue(1);
    GuidePicture(&window, QStringLiteral("painted"));

    // The repoint dialog as Save shows it, searched once.
    {
        // Scoped so the dialog is closed and destroyed before Save runs.
        TRepointForm repoint(rom, config, &window);
        repoint.PrepareOpening(config.SuchBeginn, -1, 3 * 256 + 12 + 16, config.SuchByte,
            QStringLiteral("New data of tileset 3 (Imagedata of Anim 0, AnimHeader data)"));
        repoint.show();
        repoint.findChild<QPushButton*>(QStringLiteral("Cmd_OK"))->click();
        GuidePicture(&repoint, QStringLiteral("repoint"));
        repoint.close();
    }
    // The second free-space answer, 0x1000 past the first, is for Save; the size check below shows
    // that Save took exactly this one.
    asker.Answers << FreeStart + 0x1000;
    Control<QPushButton>("Cmd_SaveAnimations")->click();
    EXPECT_EQ(messages.Infos().last(), QStringLiteral("Changes saved successfull."));
    EXPECT_EQ(asker.Answers.size(), 0);
    GuidePicture(&window, QStringLiteral("saved"));

    // Loaded again from the ROM, the steps play where the basin is.
    LoadTileset(3);
    // Reloading from the ROM proves the animation was written: there is one animation, and its
    // second step equals the painted one.
    ASSERT_EQ(state->Count, 1);
    EXPECT_EQ(*state->Anims.at(0).Frames.at(1), step1);
    window.ShowTilesetView(true);
    view = window.TilesetView();
    view->SetPlaying(false);
    // The basin's metatile index is counted past the primary ones, and its rectangle on the sheet
    // is compared before and after stepping.
    const QRect basin = view->Playback()->Sheet().RectOf(GuidePrimaryMetatiles + 4);
    const QImage shownFirst = view->Playback()->Sheet().Image().copy(basin);
    view->ShowFrame(9); // the second step: every 8 frames from frame 8 on
    EXPECT_NE(view->Playback()->Sheet().Image().copy(basin), shownFirst);
    GuidePicture(view, QStringLiteral("in-game"));

    // The guide itself opens from the Help menu.
    auto* help = window.findChild<QMenu*>(QStringLiteral("Mnu_Help"));
    // The first action of the Help menu must carry the standard HelpContents shortcut.
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->actions().first()->shortcut(), QKeySequence(QKeySequence::HelpContents));
    // The menu is popped up only for the picture and is closed again right after.
    help->popup(window.mapToGlobal(QPoint(120, 20)));
    GuidePicture(help, QStringLiteral("help-menu"));
    help->close();
    window.findChild<QAction*>(QStringLiteral("Act_Guide"))->trigger();
    auto* browser = window.Guide()->findChild<QTextBrowser*>(QStringLiteral("Txt_Guide"));
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("New Animation from Selection")));
    // The guide's picture must be found either by its plain name or under the resource path.
    EXPECT_TRUE(browser->document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("guide-select-tiles.png"))).isValid()
        || browser->document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("qrc:/sorrel/guide/guide-select-tiles.png"))).isValid());
    window.Guide()->resize(760, 700);
    GuidePicture(window.Guide(), QStringLiteral("window"));
}
} // namespace
