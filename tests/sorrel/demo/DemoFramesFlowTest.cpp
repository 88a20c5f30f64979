// SPDX-License-Identifier: GPL-2.0-or-later
// The whole way to a new animation on the demo's secondary tileset 3, which
// has none: select the basin's tiles, New Animation from Selection, Import
// Frames from a folder of numbered pictures, Save (one question); then the
// game's code with the installed routine, on the emulated GBA, shows the
// pictures on the basin every 8 frames.
#include "DemoDrawings.h"
#include "DemoLayout.h"
#include "DemoMetatiles.h"
#include "DemoRomImage.h"
#include "GbaMachine.h"
#include "RomBuilder.h"
#include "ScriptedFreeOffsetAsker.h"
#include "SorrelTestSupport.h"
#include "anim/AnimModel.h"
#include "anim/NewAnimation.h"
#include "config/Configuration.h"
#include "gfx/AnimationSheet.h"
#include "gfx/IndexedPng.h"
#include "rom/Rom.h"
#include "ui/CommandGuard.h"
#include "ui/SorrelMainForm.h"
#include "ui/TilesetViewForm.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Folder the configuration is loaded from.
const QString FlowProgramDir = QStringLiteral(SORREL_PROGRAM_DIR);
constexpr int FlowPrimaryMetatiles = 26; // tileset 2 shares tileset 0's
// RAM address where the test writes a map layout for the game's code to read.
constexpr quint32 FlowLayoutInRam = 0x02030000;

// Processes pending events so the widget is painted, then saves a picture only when
// SORREL_SNAPSHOTS names a folder; otherwise it does nothing.
void FlowShot(QWidget* widget, const QString& name)
{
    QApplication::processEvents();
    if (const QByteArray dir = qgetenv("SORREL_SNAPSHOTS"); !dir.isEmpty())
        widget->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/flow-") + name + QStringLiteral(".png"));
}

TEST(DemoFramesFlow, SelectNewAnimationImportFramesSaveAndTheGameShowsThem)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString path = tmp.filePath(QStringLiteral("demo-firered.gba"));
    WriteWholeFile(path, DemoRom());
    QStringList errorBoxes;
    // Error boxes are collected instead of shown, so the run never blocks, and the previous
    // handler is restored after the block.
    const ErrorBoxHandler previous = SetErrorBoxHandler([&](QWidget*, const QString& m) { errorBoxes << m; });
    MessageRecorder messages;
    TRom rom;
    {
        TConfiguration config(rom, FlowProgramDir);
        ScriptedChooser chooser;
        ScriptedFreeOffsetAsker asker;
        const auto state = std::make_unique<TTilesetAnimData>();
        TSorrelMainForm window(rom, config, *state, chooser);
        window.SetFreeOffsetAsker(asker);
        // Masking with 0x01FFFFFF turns the GBA ROM address (mapped from 0x08000000) into a file
        // offset; this first answer is taken by Insert Routine.
        asker.Answers << qint32(DEMO_FREE_SPACE & 0x01FFFFFF);
        chooser.Answers << path;
        window.findChild<QPushButton*>(QStringLiteral("Cmd_LoadRom"))->click();
        window.findChild<QPushButton*>(QStringLiteral("Cmd_InsertRoutine"))->click();
        window.show();
        window.findChild<QSpinBox*>(QStringLiteral("Spin_TilesetNumber"))->setValue(3);
        window.findChild<QPushButton*>(QStringLiteral("Cmd_LoadAnimations"))->click();
        ASSERT_EQ(state->Count, 0) << "tileset 3 has no animations";
        window.ShowTilesetView(true);
        TTilesetViewForm* view = window.TilesetView();
        ASSERT_NE(view, nullptr);

        // Select: the basin strip, the top halves of the secondary's metatiles 4 to 7.
        const int z = view->Canvas()->Zoom();
        // The centre of the 8x8 tile at column x, row y, in canvas pixels at the current zoom.
        const auto cell = [z](int x, int y) { return QPoint(x * 8 * z + 4 * z, y * 8 * z + 4 * z); };
        // The primary's 26 metatiles fill (26 + 7) / 8 = 4 rows, and metatile 4 of the secondary
        // adds 4 / 8 = 0 more; two tile rows per metatile row give tile row 8, and columns 8 to 15
        // are the top tiles of metatiles 4 to 7.
        const int row = 2 * ((FlowPrimaryMetatiles + 7) / 8 + 4 / 8);
        QTest::mousePress(view->Canvas(), Qt::LeftButton, {}, cell(8, row));
        QTest::mouseMove(view->Canvas(), cell(15, row));
        QTest::mouseRelease(view->Canvas(), Qt::LeftButton, {}, cell(15, row));
        ASSERT_EQ(view->Canvas()->SelectedRun().First, DEMO_FOUNTAIN_TILE);
        FlowShot(view, QStringLiteral("1-select"));

        // New Animation from Selection: one step for now, a step every 8 frames.
        window.SetNewAnimationQuestion([](const TNewAnimationProposal&) {
            return std::optional<TNewAnimationChoice>(TNewAnimationChoice { 1, 3 });
        });
        view->findChild<QPushButton*>(QStringLiteral("Cmd_NewAnimation"))->click();
        ASSERT_EQ(state->Count, 1);
        FlowShot(&window, QStringLiteral("2-new-animation"));

        // Import Frames: the folder of the fountain's four pictures, chosen by its 0.png.
        const QString folder = tmp.filePath(QStringLiteral("anim/fountain"));
        QDir().mkpath(folder);
        // Writes one indexed PNG per fountain step, named 0.png onward and coloured with the
        // fountain's palette slot; an empty return is taken as success.
        for (int step = 0; step < DEMO_FOUNTAIN_STEPS; ++step)
            ASSERT_TRUE(WriteIndexedPng(RenderSheetCell(DemoFountainFrame(step), TSheetLayout { 1, 8, 1 },
                                            state->Palette.Colors[DemoFountainSlot]),
                QDir(folder).filePath(QStringLiteral("%1.png").arg(step)))
                            .isEmpty());
        chooser.FilterAnswers << TFileChoice { QDir(folder).filePath(QStringLiteral("0.png")), 1 };
        window.findChild<QAction*>(QStringLiteral("Act_ImportFrames"))->trigger();
        ASSERT_EQ(state->Headers.at(0).StepCount(), DEMO_FOUNTAIN_STEPS);
        EXPECT_TRUE(window.StatusText().contains(QLatin1String("4 steps from the folder fountain")))
            << window.StatusText().toStdString();
        // Shows step 2 in the editor only for the snapshot.
        window.findChild<QScrollBar*>(QStringLiteral("SBar_AnimStep"))->setValue(2);
        FlowShot(&window, QStringLiteral("3-import-frames"));

        // Save: one question for the frames and the new table.
        asker.Answers << qint32(DEMO_FREE_SPACE & 0x01FFFFFF) + 0x1000;
        window.findChild<QPushButton*>(QStringLiteral("Cmd_SaveAnimations"))->click();
        EXPECT_EQ(asker.Asked.size(), 2) << "Insert Routine's place, then the save's";
        EXPECT_EQ(messages.Infos().last(), QStringLiteral("Changes saved successfull."));
        FlowShot(&window, QStringLiteral("4-saved"));
        FlowShot(view, QStringLiteral("5-tileset-view"));
        EXPECT_TRUE(errorBoxes.isEmpty()) << errorBoxes.join(QStringLiteral(" | ")).toStdString();
    }
    SetErrorBoxHandler(previous);
    rom.CloseFile();

    // The game's code with the installed routine, tilesets 2 and 3 on the map.
    const QByteArray bytes = ReadWholeFile(path);
    TGbaMachine machine(bytes);
    // Zeroes a 24-byte layout whose words at 0x10 and 0x14 point to tileset headers 2 and 3 (24
    // bytes each), then points the game's RAM map header word at it.
    machine.Write(FlowLayoutInRam, QByteArray(24, '\0'));
    machine.WriteWord(FlowLayoutInRam + 0x10, DEMO_TILESET_TABLE + 24 * 2);
    machine.WriteWord(FlowLayoutInRam + 0x14, DEMO_TILESET_TABLE + 24 * 3);
    machine.WriteWord(DEMO_RAM_MAP_HEADER, FlowLayoutInRam);
    // VRAM address of the basin's first tile: VRAM begins at 0x06000000 and each 4-bit tile takes
    // 32 bytes.
    const quint32 basin = 0x06000000u + DEMO_FOUNTAIN_TILE * 32;
    QList<QByteArray> shown;
    for (int frame = 1; frame <= 64; ++frame) {
        machine.Call(DEMO_UPDATE_TILESET_ANIMS);
        // Queue entries are 12 bytes: a source at +0, a destination at +4 and a size at +8; copies
        // to other destinations are skipped.
        for (quint32 i = 0; i < machine.ReadByte(DEMO_RAM_QUEUE_COUNT); ++i) {
            const quint32 at = DEMO_RAM_QUEUE + 12 * i;
            if (machine.ReadWord(at + 4) != basin)
                continue;
            EXPECT_EQ(frame % 8, 0) << "a copy on timer AND 7 = 0 only, frame " << frame;
            // The source address is masked to a file offset and its bytes are read from the saved
            // file.
            shown << bytes.mid(qint32(machine.ReadWord(at) & 0x01FFFFFF), qint32(machine.ReadWord(at + 8)));
        }
    }
    ASSERT_EQ(shown.size(), 8) << "every 8 frames";
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(shown[k], DemoFountainFrame((k + 1) % DEMO_FOUNTAIN_STEPS)) << "copy " << k;
}

} // namespace
