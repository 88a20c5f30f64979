// SPDX-License-Identifier: GPL-2.0-or-later
// The demo ROM in Sorrel, with the settings file as it ships.
#include "DemoDrawings.h"
#include "DemoLayout.h"
#include "DemoRomImage.h"
#include "RomBuilder.h"
#include "ScriptedFreeOffsetAsker.h"
#include "SorrelTestSupport.h"
#include "anim/AnimModel.h"
#include "anim/ConvertedAnimations.h"
#include "config/Configuration.h"
#include "gfx/Lz77.h"
#include "gfx/IndexedPng.h"
#include "gfx/AnimationSheet.h"
#include "rom/Rom.h"
#include "ui/CommandGuard.h"
#include "ui/Questions.h"
#include "ui/SorrelMainForm.h"
#include "ui/TimingNotesForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The settings file is read from the program folder, so these tests check it as it ships.
const QString ProgramDir = QStringLiteral(SORREL_PROGRAM_DIR);

// Turns a ROM address into a file offset by keeping the low 25 bits, so 0x08012345 becomes
// 0x00012345; the demo's constants are compared through this with the configuration's offsets.
constexpr qint32 Offset(quint32 address)
{
    return qint32(address & 0x01FFFFFF);
}

class DemoInSorrel : public ::testing::Test {
protected:
    // Each test starts from a fresh copy of the demo ROM in its own temporary folder, so a write
    // in one test never reaches another.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        path = tmp.filePath(QStringLiteral("demo-firered.gba"));
        WriteWholeFile(path, DemoRom());
    }
    // Opens the ROM directly, without the main form, for the tests that only read it.
    void Open()
    {
        rom.FileName = path;
        rom.OpenFile();
        ASSERT_TRUE(rom.Opened);
    }

    QTemporaryDir tmp;
    QString path;
    TRom rom;
    MessageRecorder messages;
};

TEST_F(DemoInSorrel, TheShippedSettingsFindTheDemoGameWhereFireRedHasIt)
{
    Open();
    TConfiguration config(rom, ProgramDir);
    // LoadConfiguration identifies the game from the opened ROM and fills in the offsets checked
    // below, so the ROM must be open first.
    config.LoadConfiguration();

    // Any message from loading the settings fails the test.
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Errors().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(rom.GameCode, QStringLiteral("BPR"));
    EXPECT_EQ(rom.RomType, TRomType::FireRedLeafGreen);
    EXPECT_EQ(config.animate_tiles, Offset(DEMO_UPDATE_TILESET_ANIMS));
    EXPECT_EQ(config.AddAnimStack, Offset(DEMO_APPEND_ANIM));
    EXPECT_EQ(config.AnimationsRoutine_Tileset_Part1, Offset(DEMO_INIT_PRIMARY_CALLBACK) + 0x22);
    EXPECT_EQ(config.AnimationsRoutine_Tileset_Part2, Offset(DEMO_INIT_SECONDARY_CALLBACK) + 0x22);
    EXPECT_EQ(config.MOD_R0_R1, Offset(DEMO_UMODSI3));
    // MapHeaderRAM is a ROM offset whose word holds the RAM address of the map header, so the word
    // is read instead of comparing the offset.
    EXPECT_EQ(rom.ReadWord(config.MapHeaderRAM), quint32(DEMO_RAM_MAP_HEADER));
    EXPECT_EQ(config.MapBankTable, Offset(DEMO_MAP_GROUPS));
    EXPECT_EQ(config.FirstTilesetHeader, Offset(DEMO_TILESET_TABLE));
    // The settings count one tileset fewer than the demo's tileset table holds.
    EXPECT_EQ(config.AnzTilesets, DEMO_TILESET_COUNT - 1);
    // The six bytes 16 past the animation routine must match the shipped bytes, compared as hex
    // text.
    EXPECT_EQ(rom.ReadHexString(config.animate_tiles + 16, 6), QStringLiteral("0004000C0988"));

    // Insert Routine looks for free space from SuchBeginn on.
    EXPECT_EQ(config.SuchByte, 0xFF);
    // All 0x10000 bytes from SuchBeginn must equal SuchByte, 0xFF, so there is free space where
    // Insert Routine starts its search.
    QByteArray free(0x10000, '\0');
    rom.ReadBlock(config.SuchBeginn, free, 0x10000);
    EXPECT_EQ(free, QByteArray(0x10000, char(0xFF)));
}

TEST_F(DemoInSorrel, TilesetGraphicsUnpackToTheDrawnTiles)
{
    Open();
    // Each case pairs a tileset number with the tiles the demo drew for it.
    const struct {
        int tileset;
        QByteArray tiles;
    } cases[] = { { 0, DemoPrimaryTiles() }, { 1, DemoSecondaryTiles() } };
    for (const auto& c : cases) {
        // Tileset headers lie 24 bytes apart from the table's start.
        const qint32 header = Offset(DEMO_TILESET_TABLE) + 24 * c.tileset;
        // The header's first byte must be 1, which the test takes to mean compressed.
        EXPECT_EQ(rom.ReadByte(header), 1) << "compressed";
        TCompDaten lz;
        // The graphics pointer sits 4 bytes into the header.
        const qint32 tiles = rom.ReadPointer(header + 4);
        // A full TCompDaten::BufferSize block is read into the input buffer, whatever the
        // compressed length is.
        rom.ReadBlock(tiles, std::span<quint8>(lz.Input), TCompDaten::BufferSize, true);
        // The message callback returns the text it gets unchanged.
        lz.Decompress([](const QString&, const QString& text) { return text; });
        // The size is asserted first, so a mismatch stops the test before the byte compare.
        ASSERT_EQ(lz.Size, c.tiles.size()) << c.tileset;
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(lz.Output.data()), lz.Size), c.tiles) << c.tileset;
    }
}

TEST_F(DemoInSorrel, LoadRomOffersInsertRoutine)
{
    QStringList errorBoxes;
    // Error boxes are recorded instead of shown; the previous handler is put back at the end.
    const ErrorBoxHandler previous = SetErrorBoxHandler([&](QWidget*, const QString& m) { errorBoxes << m; });
    {
        // Inner scope, so the form and its helpers are gone before the handler is restored and the
        // ROM is closed.
        TConfiguration config(rom, ProgramDir);
        ScriptedChooser chooser;
        const auto state = std::make_unique<TTilesetAnimData>();
        TSorrelMainForm window(rom, config, *state, chooser);
        chooser.Answers << path;
        window.findChild<QPushButton*>(QStringLiteral("Cmd_LoadRom"))->click();

        EXPECT_TRUE(errorBoxes.isEmpty()) << errorBoxes.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(messages.Messages.isEmpty())
            << messages.Errors().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(rom.Opened);
        EXPECT_TRUE(window.findChild<QPushButton*>(QStringLiteral("Cmd_InsertRoutine"))->isEnabled());
        // Load Animations is enabled already before Insert Routine, where it works read-only.
        EXPECT_TRUE(window.findChild<QPushButton*>(QStringLiteral("Cmd_LoadAnimations"))->isEnabled())
            << "read-only before Insert Routine";
    }
    SetErrorBoxHandler(previous);
    rom.CloseFile();
    // After closing, the file is compared byte for byte with the demo image, so any write by Load
    // Rom fails this.
    EXPECT_EQ(ReadWholeFile(path), DemoRom()) << "Load Rom only reads";
}
// The user's path through the demo: Load Rom, Insert Routine (the free space
// dialog answered with the first free byte), Load Animations of tileset 0.
TEST_F(DemoInSorrel, InsertRoutineThenLoadAnimationsOfTheFirstTileset)
{
    QStringList errorBoxes;
    const ErrorBoxHandler previous = SetErrorBoxHandler([&](QWidget*, const QString& m) { errorBoxes << m; });
    {
        TConfiguration config(rom, ProgramDir);
        ScriptedChooser chooser;
        ScriptedFreeOffsetAsker asker;
        // The asker answers the free-space question with the demo's first free byte as a file
        // offset.
        asker.Answers << Offset(DEMO_FREE_SPACE);
        const auto state = std::make_unique<TTilesetAnimData>();
        TSorrelMainForm window(rom, config, *state, chooser);
        window.SetFreeOffsetAsker(asker);
        auto button = [&](const char* name) { return window.findChild<QPushButton*>(QLatin1String(name)); };

        chooser.Answers << path;
        button("Cmd_LoadRom")->click();
        button("Cmd_InsertRoutine")->click();
        // Insert Routine asks exactly once, and its button is disabled afterwards.
        EXPECT_EQ(asker.Asked.size(), 1);
        EXPECT_FALSE(button("Cmd_InsertRoutine")->isEnabled());
        ASSERT_TRUE(button("Cmd_LoadAnimations")->isEnabled());

        window.findChild<QSpinBox*>(QStringLiteral("Spin_TilesetNumber"))->setValue(0);
        button("Cmd_LoadAnimations")->click();
        // Tileset 0 holds three animations, so the animation number runs from 0 to 2, and the
        // panel shows the first one, the flowers.
        EXPECT_EQ(state->Count, 3);
        EXPECT_EQ(window.findChild<QSpinBox*>(QStringLiteral("Spin_AnimationNumber"))->maximum(), 2);
        EXPECT_TRUE(window.findChild<QLabel*>(QStringLiteral("Lbl_NoAnimations"))->isHidden());
        EXPECT_EQ(window.findChild<QSpinBox*>(QStringLiteral("Spin_StartTile"))->value(), DEMO_FLOWER_TILE);
        EXPECT_EQ(window.findChild<QSpinBox*>(QStringLiteral("Spin_TileAmount"))->value(), DEMO_FLOWER_TILES);

        EXPECT_TRUE(errorBoxes.isEmpty()) << errorBoxes.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(messages.Messages.isEmpty())
            << messages.Errors().join(QStringLiteral(" | ")).toStdString();
    }
    SetErrorBoxHandler(previous);
}

// Saves a widget as the user sees it when SORREL_SNAPSHOTS names a folder.
void Snapshot(QWidget* widget, const QString& name)
{
    // Pending events are handled first so the grab shows the latest state; the file is named
    // <name>.png.
    QApplication::processEvents();
    if (const QByteArray dir = qgetenv("SORREL_SNAPSHOTS"); !dir.isEmpty())
        widget->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Before Insert Routine, Load Animations shows what the conversion finds in
// the game's code, read-only: every edit and Save say Insert Routine is next,
// and the ROM stays as it was. After Insert Routine the tables load as usual.
TEST_F(DemoInSorrel, LoadAnimationsBeforeInsertRoutineIsReadOnly)
{
    QStringList errorBoxes;
    const ErrorBoxHandler previous = SetErrorBoxHandler([&](QWidget*, const QString& m) { errorBoxes << m; });
    {
        TConfiguration config(rom, ProgramDir);
        ScriptedChooser chooser;
        ScriptedFreeOffsetAsker asker;
        const auto state = std::make_unique<TTilesetAnimData>();
        TSorrelMainForm window(rom, config, *state, chooser);
        window.SetFreeOffsetAsker(asker);
        window.show();
        auto button = [&](const char* name) { return window.findChild<QPushButton*>(QLatin1String(name)); };
        chooser.Answers << path;
        button("Cmd_LoadRom")->click();
        window.findChild<QSpinBox*>(QStringLiteral("Spin_TilesetNumber"))->setValue(0);
        // Load Animations runs here without Insert Routine.
        button("Cmd_LoadAnimations")->click();
        Snapshot(&window, QStringLiteral("read-only-before-insert-routine"));
        ASSERT_EQ(state->Count, 3) << "the demo's three converted animations";
        EXPECT_EQ(window.findChild<QSpinBox*>(QStringLiteral("Spin_StartTile"))->value(), DEMO_FLOWER_TILE);
        // Add stays disabled while the data are read-only.
        EXPECT_FALSE(button("Cmd_Add")->isEnabled());
        const QString status = window.findChild<QLabel*>(QStringLiteral("Lbl_Status"))->text();
        EXPECT_TRUE(status.contains(QLatin1String("read-only"))) << status.toStdString();

        // The header is copied so it can be compared after Apply.
        const TAnimHeader converted = state->Headers[0];
        // A timing edit is applied and then Save is tried; both must answer with the read-only
        // message and change nothing.
        window.findChild<QSpinBox*>(QStringLiteral("Spin_AnimSlot"))->setValue(1);
        button("Cmd_Apply")->click();
        button("Cmd_SaveAnimations")->click();
        // Exactly two infos in this order: one for Apply, then one for Save.
        EXPECT_EQ(messages.Infos(), QStringList({ ReadOnlyBeforeInsertMessage, ReadOnlyBeforeInsertMessage }));
        EXPECT_EQ(state->Headers[0], converted) << "Apply changed nothing";
        // Save never reached the free-space question.
        EXPECT_TRUE(asker.Asked.isEmpty());
        EXPECT_TRUE(errorBoxes.isEmpty()) << errorBoxes.join(QStringLiteral(" | ")).toStdString();
    }
    SetErrorBoxHandler(previous);
    rom.CloseFile();
    EXPECT_EQ(ReadWholeFile(path), DemoRom()) << "nothing was written";
}

// Import Frames from the Animation menu: a folder of numbered pictures,
// chosen by its 0.png, gives animation 0 of tileset 0 six steps; the status
// line says what was read.
TEST_F(DemoInSorrel, ImportFramesFromAFolderGivesTheAnimationItsSteps)
{
    QStringList errorBoxes;
    const ErrorBoxHandler previous = SetErrorBoxHandler([&](QWidget*, const QString& m) { errorBoxes << m; });
    {
        TConfiguration config(rom, ProgramDir);
        ScriptedChooser chooser;
        ScriptedFreeOffsetAsker asker;
        // The queued answer is for Insert Routine; Save's question comes later.
        asker.Answers << Offset(DEMO_FREE_SPACE);
        const auto state = std::make_unique<TTilesetAnimData>();
        TSorrelMainForm window(rom, config, *state, chooser);
        window.SetFreeOffsetAsker(asker);
        window.show();
        auto button = [&](const char* name) { return window.findChild<QPushButton*>(QLatin1String(name)); };
        chooser.Answers << path;
        button("Cmd_LoadRom")->click();
        button("Cmd_InsertRoutine")->click();
        window.findChild<QSpinBox*>(QStringLiteral("Spin_TilesetNumber"))->setValue(0);
        button("Cmd_LoadAnimations")->click();
        ASSERT_EQ(state->Count, 3);

        // Six pictures: the four steps, then steps 1 and 0 again, as colour numbers.
        const QString folder = tmp.filePath(QStringLiteral("anim/flower"));
        QDir().mkpath(folder);
        // Animation 0's current frames, width and height drive the pictures written.
        const TAnimData& d = state->Anims[0];
        const int order[] = { 0, 1, 2, 3, 1, 0 };
        // Each picture is a frame rendered as one sheet cell with palette 3 and written as an
        // indexed PNG named by its position, 0.png to 5.png; an empty return counts as success.
        for (int i = 0; i < 6; ++i)
            ASSERT_TRUE(WriteIndexedPng(RenderSheetCell(*d.Frames[order[i]], TSheetLayout { 1, d.Width, d.Height },
                                            state->Palette.Colors[3]),
                QDir(folder).filePath(QStringLiteral("%1.png").arg(i)))
                            .isEmpty());
        // Step 1 is copied before the import replaces the frames, because picture 4 repeats it.
        const QByteArray step1 = *d.Frames[1];
        // The filter-aware chooser answers with 0.png and filter index 1, and the import takes the
        // folder from that file.
        chooser.FilterAnswers << TFileChoice { QDir(folder).filePath(QStringLiteral("0.png")), 1 };
        window.findChild<QAction*>(QStringLiteral("Act_ImportFrames"))->trigger();
        // Six pictures give six frames and a header of six steps; frame 4 equals the old step 1
        // because order[4] is 1.
        ASSERT_EQ(state->Anims[0].Frames.size(), 6);
        EXPECT_EQ(state->Headers[0].StepCount(), 6);
        EXPECT_EQ(*state->Anims[0].Frames[4], step1);
        const QString status = window.findChild<QLabel*>(QStringLiteral("Lbl_Status"))->text();
        EXPECT_TRUE(status.contains(QLatin1String("6 steps from the folder flower"))) << status.toStdString();
        // Step 4 is shown for the picture.
        window.findChild<QScrollBar*>(QStringLiteral("SBar_AnimStep"))->setValue(4);
        Snapshot(&window, QStringLiteral("import-frames-from-folder"));

        button("Cmd_SaveAnimations")->click();
        // The first question counted is the one from Insert Routine, so Save asked exactly once
        // more.
        EXPECT_EQ(asker.Asked.size(), 2) << "Insert Routine's place, then one for the six frames";
        EXPECT_TRUE(errorBoxes.isEmpty()) << errorBoxes.join(QStringLiteral(" | ")).toStdString();
    }
    SetErrorBoxHandler(previous);
}

// The demo's blooming beds and its jet run with a different timing after
// Insert Routine: the window lists them, and the option panel marks them.
TEST_F(DemoInSorrel, InsertRoutineListsTheTimingNotesAndThePanelShowsThem)
{
    TConfiguration config(rom, ProgramDir);
    ScriptedChooser chooser;
    ScriptedFreeOffsetAsker asker;
    asker.Answers << Offset(DEMO_FREE_SPACE);
    const auto state = std::make_unique<TTilesetAnimData>();
    TSorrelMainForm window(rom, config, *state, chooser);
    window.SetFreeOffsetAsker(asker);
    window.show();
    auto button = [&](const char* name) { return window.findChild<QPushButton*>(QLatin1String(name)); };
    chooser.Answers << path;
    button("Cmd_LoadRom")->click();
    // After Load Rom alone there is no notes form; Insert Routine creates it.
    EXPECT_EQ(window.findChild<TTimingNotesForm*>(), nullptr);
    button("Cmd_InsertRoutine")->click();

    // The form is found as a child of the main form.
    auto* form = window.findChild<TTimingNotesForm*>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isModal()) << "it may stay open beside the window";
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Timing notes"));
    auto* list = form->findChild<QTableWidget*>(QStringLiteral("Lst_TimingNotes"));
    ASSERT_NE(list, nullptr);
    // Two notes say why, each on the animations the demo's code, run against
    // the headers, shows to differ (not the rotation's first place), with the count.
    ASSERT_EQ(list->rowCount(), 2);
    // The expected cells of each row are the tileset, the animations, why, and what the player
    // sees; the last two columns also make up the expected tooltip below.
    const QStringList rows[] = {
        { "1", "3-9",
            "The game shows each of its 8 places one step behind the one before (a rotation); the routine "
            "shows "
            "the same step on all of them. Run against the game's own code for 256 frames (one common cycle), "
            "the copies of each differ in 32 of them.",
            "The 8 places change together instead of one after another." },
        { "1", "2",
            "The game runs it when timer % 12 = 0; the routine can only test (timer AND 12) = 0. Run against "
            "the game's own code for 256 frames (one common cycle), its copies differ in 78 of them.",
            "It changes picture every 16 frames instead of every 12 frames: slower than in the game." },
    };
    // All 2 × 4 cells are compared, each reported with its row and column on failure.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(list->item(r, c)->text(), rows[r][c]) << r << ", " << c;
    Snapshot(form, QStringLiteral("timing-notes"));

    // The option panel: the note shows for a noted animation only.
    auto* label = window.findChild<QLabel*>(QStringLiteral("Lbl_TimingNote"));
    ASSERT_NE(label, nullptr);
    // The label must sit in the header group of the option panel.
    EXPECT_EQ(label->parentWidget()->objectName(), QStringLiteral("Grp_Header"));
    // Tileset 1 is loaded, which holds the noted animations.
    window.findChild<QSpinBox*>(QStringLiteral("Spin_TilesetNumber"))->setValue(1);
    button("Cmd_LoadAnimations")->click();
    auto* animation = window.findChild<QSpinBox*>(QStringLiteral("Spin_AnimationNumber"));
    // The notes row each animation should show: animation 2 shows the second row, 3 to 9 the
    // first, and 0 and 1 none; 9 checks the last animation of the range.
    const struct {
        int animation;
        int row; // -1: no note
    } cases[] = { { 0, -1 }, { 1, -1 }, { 2, 1 }, { 3, 0 }, { 9, 0 } };
    for (const auto& c : cases) {
        animation->setValue(c.animation);
        EXPECT_EQ(label->isVisible(), c.row >= 0) << c.animation;
        // What the player sees, then why, with the measured difference.
        if (c.row >= 0)
            EXPECT_TRUE(label->toolTip().startsWith(rows[c.row][3] + QLatin1Char(' ') + rows[c.row][2]))
                << c.animation << ": " << label->toolTip().toStdString();
        else
            EXPECT_EQ(label->toolTip(), QString()) << c.animation;
    }
    animation->setValue(2);
    window.findChild<QComboBox*>(QStringLiteral("Cbo_Palette"))
        ->setCurrentIndex(7); // the secondary's blocks use 7
    Snapshot(&window, QStringLiteral("timing-note-panel"));

    // After an edit of its timing the animation no longer has the converted
    // header the note was made for.
    window.findChild<QSpinBox*>(QStringLiteral("Spin_AnimSlot"))->setValue(1);
    // Apply changes the header's slot, so the header no longer matches the converted one and the
    // note hides.
    button("Cmd_Apply")->click();
    EXPECT_FALSE(label->isVisible());

    // Undo brings the converted header back, and with it the note.
    window.findChild<QAction*>(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_TRUE(label->isVisible());

    // A new ROM forgets the notes and closes the list.
    const UnsavedEditsHandler before
        = SetUnsavedEditsHandler([](QWidget*, const QString&) { return TUnsavedAnswer::Discard; });
    // Loading with unsaved edits asks first; the handler answers Discard so the load goes on.
    chooser.Answers << path;
    button("Cmd_LoadRom")->click();
    // The previous unsaved-edits handler is restored at once.
    SetUnsavedEditsHandler(before);
    // Pending events run before the check, so any deferred close or deletion of the notes form has
    // taken place.
    QApplication::processEvents();
    EXPECT_EQ(window.findChild<TTimingNotesForm*>(), nullptr);
}
} // namespace
