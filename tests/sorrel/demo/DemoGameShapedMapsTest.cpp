// SPDX-License-Identifier: GPL-2.0-or-later
// The Map View on Ruby- and Emerald-shaped ROMs (GameShapedMaps): their
// names from region map entries, their 2 x 2 borders, secondary tilesets
// numbered from 512, and the installed table routine playing both sides.
#include "GameShapedMaps.h"
#include "SorrelTestSupport.h"
#include "config/Configuration.h"
#include "rom/Rom.h"
#include "ui/CommandGuard.h"
#include "ui/MapViewForm.h"
#include "ui/SorrelMainForm.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
using namespace GameShapedMaps;

// One parameter set: the game code passed to Build, the two maps the built ROM holds, and the file
// name a snapshot of the view is saved under.
struct TShapedCase {
    const char* code;
    TShapedMap first, second;
    const char* shot;
};

// Members are built in declaration order, so the ROM, configuration, chooser and animation state
// exist before the main form that takes them, and the form is destroyed first.
class GameShapedMapView : public ::testing::TestWithParam<TShapedCase> {
protected:
    QTemporaryDir tmp;
    TRom rom;
    MessageRecorder messages;
    TConfiguration config { rom, QStringLiteral(SORREL_PROGRAM_DIR) };
    ScriptedChooser chooser;
    std::unique_ptr<TTilesetAnimData> state = std::make_unique<TTilesetAnimData>();
    TSorrelMainForm window { rom, config, *state, chooser };
};

TEST_P(GameShapedMapView, ListsNamesAndPlaysBothTilesetsAnimations)
{
    const TShapedCase& c = GetParam();
    const QString path = tmp.filePath(QStringLiteral("game.gba"));
    // Build makes the ROM image in memory from the game code and both maps; it is written to the
    // temporary folder for Load Rom to open.
    const RomBuilder image = Build(c.code, c.first, c.second);
    image.WriteTo(path);
    // For trying the command line on them: SORREL_FIXTURE_ROMS names a folder.
    if (const QByteArray dir = qgetenv("SORREL_FIXTURE_ROMS"); !dir.isEmpty())
        image.WriteTo(
            QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(c.code) + QStringLiteral(".gba"));
    // The scripted chooser hands this path to Load Rom instead of asking.
    chooser.Answers << path;
    window.findChild<QPushButton*>(QStringLiteral("Cmd_LoadRom"))->click();
    ASSERT_TRUE(rom.Opened);
    window.findChild<QAction*>(QStringLiteral("Act_MapView"))->trigger();
    TMapViewForm* view = window.MapView();
    ASSERT_NE(view, nullptr);
    auto* maps = view->findChild<QListWidget*>(QStringLiteral("Lst_Maps"));
    // Two maps were built, so the list holds exactly two; on failure the view's notes say why
    // entries were missing.
    ASSERT_EQ(maps->count(), 2) << view->Maps().Notes.join(QLatin1Char('\n')).toStdString();
    // The entry's text must begin with 0.0, two spaces, the first map's name and two more spaces,
    // so a wrong name or a different prefix fails.
    EXPECT_TRUE(
        maps->item(0)->text().startsWith(QStringLiteral("0.0  %1  ").arg(QLatin1String(c.first.Name))));
    const TMapEntry& m = view->Maps().Maps.first();
    EXPECT_EQ(m.BorderWidth, 2);
    EXPECT_EQ(m.BorderHeight, 2);
    ASSERT_NE(view->Scene(), nullptr);
    EXPECT_EQ(view->Scene()->Timing, QStringLiteral("the table routine"));
    bool primary = false, secondary = false;
    // Each writer marks the side it copies to; the test needs at least one writer on each tileset
    // side.
    for (const TTileWriter& w : view->Scene()->Writers)
        (w.Side == TTileCopy::TSide::Primary ? primary : secondary) = true;
    EXPECT_TRUE(primary && secondary);
    // The jet's tiles sit at 512 + 80 in these games: its metatile shows them.
    EXPECT_FALSE(view->Scene()->WritersOfTile(592).isEmpty());

    view->findChild<QPushButton*>(QStringLiteral("Cmd_Play"))->click();
    // The zoom is set before the first picture is copied, so both pictures compare at the same
    // scale.
    view->findChild<QSpinBox*>(QStringLiteral("Spin_Zoom"))->setValue(1);
    const QImage before = view->Scene()->Playback->Picture().copy();
    // Frame 200 must show a picture different from the one at playback start.
    view->ShowFrame(200);
    EXPECT_NE(view->Scene()->Playback->Picture(), before);
    // Pending paints are handled first so the grab shows the frame just set.
    QApplication::processEvents();
    if (const QByteArray dir = qgetenv("SORREL_SNAPSHOTS"); !dir.isEmpty())
        view->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(c.shot));
    // Any message at all fails the test; the errors among them are printed.
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Errors().join(QStringLiteral(" | ")).toStdString();
    rom.CloseFile();
}

INSTANTIATE_TEST_SUITE_P(Games, GameShapedMapView,
    ::testing::Values(TShapedCase { "AXVE", { "PETALBURG CITY", 30, 30 }, { "ROUTE CIII", 20, 12 },
                          "map-view-ruby-shaped-petalburg.png" },
        TShapedCase { "BPEE", { "SOOTOPOLIS CITY", 40, 40 }, { "ROUTE CXXVI", 30, 12 },
            "map-view-emerald-shaped-sootopolis.png" }));
} // namespace
