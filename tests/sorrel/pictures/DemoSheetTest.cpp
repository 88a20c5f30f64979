// SPDX-License-Identifier: GPL-2.0-or-later
// The demo ROM's water animation through a sheet: exported, edited as a
// pixel artist would, imported and saved into the ROM.
#include "DemoLayout.h"
#include "DemoRom.h"
#include "RomBuilder.h"
#include "ScriptedFreeOffsetAsker.h"
#include "SorrelTestSupport.h"
#include "anim/AnimModel.h"
#include "config/Configuration.h"
#include "gfx/IndexedPng.h"
#include "rom/Rom.h"
#include "ui/CommandGuard.h"
#include "ui/SorrelMainForm.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(DemoSheet, TheWaterSheetOfTheDemoRomEditedOutsideGoesBackIntoTheRom)
{
    // The temporary folder holds the ROM copy and both sheets, and it removes them when the test
    // ends.
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("demo.gba"));
    // The demo ROM is written to disk because the form opens a ROM only through the file chooser's
    // answer.
    WriteWholeFile(path, MakeDemoRom());
    TRom rom;
    MessageRecorder messages;
    QStringList errorBoxes;
    // Error boxes are collected into errorBoxes instead of being shown, so each stage can assert
    // that none appeared. The handler captures errorBoxes by reference, so the previous handler is
    // restored while errorBoxes still lives.
    const ErrorBoxHandler previous = SetErrorBoxHandler([&](QWidget*, const QString& m) { errorBoxes << m; });
    {
        TConfiguration config(rom, QStringLiteral(SORREL_PROGRAM_DIR));
        ScriptedChooser chooser;
        ScriptedFreeOffsetAsker asker;
        // This queues the answer for the form's request for a free offset. Masking with 0x01FFFFFF
        // turns a 0x08xxxxxx ROM address into a file offset.
        asker.Answers << qint32(DEMO_FREE_SPACE & 0x01FFFFFF);
        const auto state = std::make_unique<TTilesetAnimData>();
        // The window holds the ROM, configuration, state and chooser. The inner block destroys it
        // before the error handler is put back.
        TSorrelMainForm window(rom, config, *state, chooser);
        window.SetFreeOffsetAsker(asker);
        window.show();
        auto button = [&](const char* name) { return window.findChild<QPushButton*>(QLatin1String(name)); };
        // Each chooser answer must be queued before the click that asks for a file.
        chooser.Answers << path;
        button("Cmd_LoadRom")->click();
        button("Cmd_InsertRoutine")->click();
        // Animations are loaded for tileset 0 only after the ROM is open and the routine is
        // inserted.
        window.findChild<QSpinBox*>(QStringLiteral("Spin_TilesetNumber"))->setValue(0);
        button("Cmd_LoadAnimations")->click();
        ASSERT_TRUE(errorBoxes.isEmpty()) << errorBoxes.join('\n').toStdString();

        // The water: 8 steps of 16 tiles, shown 8 x 2.
        int water = -1;
        // The water animation is found by its start tile. If several animations matched, the last
        // one would win.
        for (int a = 0; a < state->Count; ++a)
            if (state->Headers[a].StartTile == DEMO_WATER_TILE)
                water = a;
        ASSERT_GE(water, 0);
        window.findChild<QSpinBox*>(QStringLiteral("Spin_AnimationNumber"))->setValue(water);
        const TAnimData& d = state->Anims[water];
        ASSERT_EQ(d.Frames.size(), DEMO_WATER_STEPS);
        window.findChild<QScrollBar*>(QStringLiteral("SBar_AnimStep"))->setValue(1);

        const QString sheet = tmp.filePath(QStringLiteral("water.png"));
        // This is the save dialog's answer: the sheet path with filter choice 1.
        chooser.FilterAnswers << TFileChoice { sheet, 1 };
        window.findChild<QAction*>(QStringLiteral("Act_ExportSheet"))->trigger();
        TIndexedPngRead read = ReadIndexedPng(sheet);
        ASSERT_EQ(read.Kind, TIndexedPngRead::TKind::Indexed);
        // All 8 steps fit in one row of cells, each d.Width × 8 pixels wide. For the 8 × 2 water
        // frame that is 512 × 16 pixels.
        EXPECT_EQ(QSize(read.Picture.Width, read.Picture.Height), QSize(8 * d.Width * 8, d.Height * 8));

        // A line of colour 1 across row 3 of step 1, as drawn in a paint program.
        const int cellWidth = d.Width * 8;
        for (int x = 0; x < cellWidth; ++x)
            read.Picture.Set(cellWidth + x, 3, 1);
        const QString edited = tmp.filePath(QStringLiteral("water-edited.png"));
        ASSERT_EQ(WriteIndexedPng(read.Picture, edited), QString());
        chooser.FilterAnswers << TFileChoice { edited, 1 };
        window.findChild<QAction*>(QStringLiteral("Act_ImportSheet"))->trigger();
        ASSERT_TRUE(messages.Messages.isEmpty()) << messages.Errors().join('\n').toStdString();
        // Step 1's bytes are copied here, before saving, to compare with the ROM afterwards.
        const QByteArray step1 = *d.Frames[1];
        for (int t = 0; t < d.Width; ++t)
            EXPECT_EQ(step1.mid(t * 32 + 12, 4), QByteArray(4, '\x11')) << "tile " << t;

        // Snapshots are saved only when SORREL_SNAPSHOTS names a folder.
        if (const QByteArray dir = qgetenv("SORREL_SNAPSHOTS"); !dir.isEmpty()) {
            const QString out = QString::fromLocal8Bit(dir) + QLatin1Char('/');
            window.grab().save(out + QStringLiteral("demo-window.png"));
            QFile::copy(sheet, out + QStringLiteral("demo-water-sheet.png"));
            QFile::copy(edited, out + QStringLiteral("demo-water-edited.png"));
        }

        button("Cmd_SaveAnimations")->click();
        ASSERT_TRUE(errorBoxes.isEmpty()) << errorBoxes.join('\n').toStdString();
        // The ROM is closed before its file is read back from disk.
        rom.CloseFile();
        const QByteArray saved = ReadWholeFile(path);
        const qint32 frame1 = qint32(d.FramePtrs[1] & 0x01FFFFFF);
        EXPECT_EQ(saved.mid(frame1, d.FrameSize), step1) << "the edited step is in the ROM";
        const qint32 frame0 = qint32(d.FramePtrs[0] & 0x01FFFFFF);
        // Step 0 is compared with a freshly made demo ROM, which shows that saving touched only
        // the edited step.
        EXPECT_EQ(saved.mid(frame0, d.FrameSize), MakeDemoRom().mid(frame0, d.FrameSize))
            << "step 0 as it was";
    }
    SetErrorBoxHandler(previous);
}

} // namespace
