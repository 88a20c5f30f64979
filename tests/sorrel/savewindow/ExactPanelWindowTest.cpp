// SPDX-License-Identifier: GPL-2.0-or-later
// The option panel's row for the extended routine, and Add, Remove and Save
// Animations on a ROM switched to it, through the real window.
#include "AnimatedTestGame.h"
#include "anim/AnimHeader.h"
#include "anim/ExactRoutine.h"
#include "anim/InstalledRoutine.h"
#include "anim/TilesetHeader.h"
#include "ui/SorrelMainForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QtEndian>

namespace {

using Game = AnimatedTestGame;

class ExactPanel : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        window->show();
        FreeStart = (game.image.Size() + 0xFF) & ~0xFF;
        game.image.Fill(FreeStart, 0x1000, char(0xFF));
        romPath = game.image.WriteTo(programDir.Dir() + QStringLiteral("animated.gba"));
        LoadRom(romPath);
        ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    }

    void SwitchToExact()
    {
        asker.Answers << FreeStart;
        window->findChild<QAction*>("Act_SwitchToExact")->trigger();
        ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
        ASSERT_TRUE(FindExactRoutine(rom, *configuration));
    }
    void Load(int tileset)
    {
        state->Tileset.Number = -1;
        Control<QSpinBox>("Spin_TilesetNumber")->setValue(tileset);
        Click("Cmd_LoadAnimations");
        ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    }
    void Click(const char* button) { Control<QPushButton>(button)->click(); }
    QSpinBox* SpinBox(const char* name) const { return Control<QSpinBox>(name); }
    QCheckBox* Box(const char* name) const { return Control<QCheckBox>(name); }
    TCounterLengths Lengths() { return FindExactRoutine(rom, *configuration)->Lengths; }
    // A tileset's counter length as the ROM holds it: its own, or its side's.
    quint16 TilesetLength(int tileset)
    {
        const qint32 at = TilesetHeaderOffset(configuration->FirstTilesetHeader, rom.RomType, tileset);
        return TilesetCounterLength(*FindExactRoutine(rom, *configuration), ReadTilesetHeader(rom, at));
    }
    // The loaded tileset's headers as the ROM holds them.
    TAnimHeaderArray StoredHeaders() const
    {
        const QByteArray bytes = ReadWholeFile(romPath);
        TAnimHeaderArray headers;
        for (int i = 0; i < state->Count; ++i)
            headers << DecodeAnimHeader(std::span<const quint8, TAnimHeader::Size>(
                reinterpret_cast<const quint8*>(bytes.constData()) + state->Tileset.AnimOffset + 16 * i,
                TAnimHeader::Size));
        return headers;
    }
    QMap<QString, QRect> Geometries() const
    {
        QMap<QString, QRect> places;
        for (const QWidget* w : Control("SorrelMainForm_Client")->findChildren<QWidget*>())
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))
                && !w->objectName().contains(QLatin1String("Exact")))
                places[w->objectName()] = w->geometry();
        return places;
    }

    Game game;
    QString romPath;
    qint32 FreeStart = 0;
};

// With the table routine the window keeps its design; with the extended one
// only the client area grows by the row below it, nothing else moves.
TEST_F(ExactPanel, TheRowShowsOnlyWithTheExtendedRoutineAndMovesNothing)
{
    Load(Game::ThreeAnimations);
    EXPECT_FALSE(Control("Grp_ExactTiming")->isVisible());
    EXPECT_EQ(Control("SorrelMainForm_Client")->size(), QSize(575, 475));
    const QMap<QString, QRect> before = Geometries();
    const int designHeight = window->height();

    SwitchToExact();
    Load(Game::ThreeAnimations);
    EXPECT_TRUE(Control("Grp_ExactTiming")->isVisible());
    EXPECT_EQ(Control("SorrelMainForm_Client")->size(), QSize(575, 475));
    const QMap<QString, QRect> after = Geometries();
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(window->height(), designHeight + TSorrelMainForm::ExactTimingRowHeight);
    EXPECT_GE(Control("ExactTiming_Client")->y(), Control("SorrelMainForm_Client")->geometry().bottom());
    EXPECT_LT(Control("ExactTiming_Client")->geometry().bottom(), Control("StatusBar")->y());
    EXPECT_EQ(Control<QLabel>("Lbl_CounterLength")->text(), QStringLiteral("Primary counter:"));
    EXPECT_EQ(SpinBox("Spin_CounterLength")->value(), 256);
    EXPECT_FALSE(Box("Chk_UsesPrimaryTimer")->isEnabled()) << "a primary tileset";
    EXPECT_FALSE(Box("Chk_ModuloPhase")->isChecked());
    EXPECT_FALSE(SpinBox("Spin_ModuloDivisor")->isEnabled());
    EXPECT_TRUE(Control("SBar_Speed")->isEnabled());

    // Until a tileset of the newly opened ROM is loaded, the row is hidden.
    LoadRom(romPath);
    EXPECT_FALSE(Control("Grp_ExactTiming")->isVisible());
    EXPECT_EQ(window->height(), designHeight);
}

// Apply writes the bits and the divisor into the header in memory, Save puts
// them and the side's counter length into the ROM, a new load shows them, and
// undo of the save gives the ROM back.
TEST_F(ExactPanel, ModuloPhaseAndCounterLengthAreAppliedSavedAndUndone)
{
    SwitchToExact();
    Load(Game::ThreeAnimations);
    SpinBox("Spin_AnimationNumber")->setValue(1);
    const TAnimHeader loaded = state->Headers.at(1);
    const QByteArray beforeSave = ReadWholeFile(romPath);

    Box("Chk_ModuloPhase")->setChecked(true);
    EXPECT_FALSE(Control("SBar_Speed")->isEnabled()) << "the divisor takes the speed's place";
    SpinBox("Spin_ModuloDivisor")->setValue(12);
    EXPECT_EQ(SpinBox("Spin_AnimSlot")->maximum(), 11) << "the phase runs below the divisor";
    EXPECT_EQ(SpinBox("Spin_SpeedFrames")->value(), 12) << "the picture stays for the divisor's frames";
    EXPECT_FALSE(SpinBox("Spin_SpeedFrames")->isEnabled());
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("Lbl_SpeedTime"))->text(), "every 12 frames, 0.20 s");
    SpinBox("Spin_AnimSlot")->setValue(5);
    SpinBox("Spin_CounterLength")->setValue(640);
    Click("Cmd_Apply");
    ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    const TAnimHeader applied = state->Headers.at(1);
    EXPECT_TRUE(applied.Has(AnimFlag::hasModuloPhase));
    EXPECT_EQ(applied.SpeedMask, 12);
    EXPECT_EQ(applied.Slot, 5);
    EXPECT_EQ(applied.Speed, loaded.Speed) << "unused with a modulo phase, kept as loaded";

    Click("Cmd_SaveAnimations");
    ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    EXPECT_EQ(StoredHeaders().at(1), applied);
    EXPECT_EQ(TilesetLength(Game::ThreeAnimations), 640);
    EXPECT_EQ(Lengths(), (TCounterLengths { 256, 256 })) << "the tileset's own length; the sides keep theirs";

    Load(Game::ThreeAnimations);
    SpinBox("Spin_AnimationNumber")->setValue(1);
    EXPECT_TRUE(Box("Chk_ModuloPhase")->isChecked());
    EXPECT_EQ(SpinBox("Spin_ModuloDivisor")->value(), 12);
    EXPECT_EQ(SpinBox("Spin_AnimSlot")->value(), 5);
    EXPECT_EQ(SpinBox("Spin_CounterLength")->value(), 640);

    // An unchanged divisor keeps a modulo header's Speed and SpeedMask through Apply.
    Click("Cmd_Apply");
    EXPECT_EQ(state->Headers.at(1), applied);

    window->findChild<QAction*>("Act_Undo")->trigger(); // the Apply
    window->findChild<QAction*>("Act_Undo")->trigger(); // the save
    ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    EXPECT_TRUE(ReadWholeFile(romPath) == beforeSave);
}

// A secondary tileset's header may read the primary timer; the length is the tileset's own.
TEST_F(ExactPanel, ASecondaryTilesetsHeaderCanReadThePrimaryTimer)
{
    SwitchToExact();
    Load(Game::OneAnimation);
    EXPECT_EQ(Control<QLabel>("Lbl_CounterLength")->text(), QStringLiteral("Secondary counter:"));
    ASSERT_TRUE(Box("Chk_UsesPrimaryTimer")->isEnabled());
    Box("Chk_UsesPrimaryTimer")->setChecked(true);
    SpinBox("Spin_CounterLength")->setValue(768);
    Click("Cmd_Apply");
    Click("Cmd_SaveAnimations");
    ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    EXPECT_TRUE(StoredHeaders().at(0).Has(AnimFlag::usesPrimaryTimer));
    EXPECT_FALSE(StoredHeaders().at(0).Has(AnimFlag::hasModuloPhase));
    EXPECT_EQ(TilesetLength(Game::OneAnimation), 768);
    EXPECT_EQ(TilesetLength(Game::ThreeAnimations), 256) << "another tileset keeps its length";
}

// Every caption of the window fits its control, the longer "Secondary
// counter:" included (run with QT_SCALE_FACTOR=2 for the 2x check).
TEST_F(ExactPanel, NoCaptionIsClipped)
{
    SwitchToExact();
    for (int tileset : { int(Game::OneAnimation), 0 }) {
        Load(tileset);
        QStringList clipped;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisible() || w->objectName() == QLatin1String("Lbl_Status"))
                continue;
            auto* label = qobject_cast<QLabel*>(w);
            auto* button = qobject_cast<QAbstractButton*>(w);
            const bool captioned
                = (label && !label->text().isEmpty() && !label->wordWrap() && label->pixmap().isNull()
                      && !label->text().contains(QLatin1Char('<')))
                || (button && !button->text().isEmpty());
            if (!captioned)
                continue;
            // A push button's text needs its width and a small margin; its size hint adds a style minimum.
            auto* push = qobject_cast<QPushButton*>(w);
            const int needed = push
                ? push->fontMetrics().horizontalAdvance(push->text().remove(QLatin1Char('&'))) + 4
                : w->sizeHint().width();
            if (needed > w->width())
                clipped << QStringLiteral("%1 \"%2\" (%3 > %4)")
                               .arg(w->objectName(), label ? label->text() : button->text())
                               .arg(needed)
                               .arg(w->width());
        }
        EXPECT_TRUE(clipped.isEmpty()) << "tileset " << tileset << ": " << clipped.join(", ").toStdString();
    }
}

// A length of 0 stops the side's counter: refused, nothing changes.
TEST_F(ExactPanel, ACounterLengthOfZeroIsRefused)
{
    SwitchToExact();
    Load(Game::ThreeAnimations);
    QSpinBox* length = SpinBox("Spin_CounterLength");
    length->setValue(0);
    Click("Cmd_Apply");
    EXPECT_EQ(messages.Errors(), QStringList { QLatin1String(TSorrelMainForm::CounterLengthMessage) });
    EXPECT_EQ(state->CounterLength, 256);
    EXPECT_FALSE(state->CounterLengthChanged);
}

// Add, Remove and Save rebuild the table with the new bits kept byte for byte.
TEST_F(ExactPanel, AddRemoveAndSaveKeepTheExtendedHeaders)
{
    SwitchToExact();
    Load(Game::ThreeAnimations);
    SpinBox("Spin_AnimationNumber")->setValue(1);
    Box("Chk_ModuloPhase")->setChecked(true);
    SpinBox("Spin_ModuloDivisor")->setValue(10);
    Click("Cmd_Apply");
    Click("Cmd_Add");
    Box("Chk_ModuloPhase")->setChecked(true);
    SpinBox("Spin_ModuloDivisor")->setValue(12);
    SpinBox("Spin_CounterLength")->setValue(1920);
    Click("Cmd_Apply");
    SpinBox("Spin_AnimationNumber")->setValue(0);
    Click("Cmd_Remove");
    ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    ASSERT_EQ(state->Count, 3);
    const TAnimHeaderArray edited = state->Headers.mid(0, 3);
    asker.Answers << FreeStart + 0x400;
    asker.Asked.clear();
    const QByteArray beforeSave = ReadWholeFile(romPath);

    Click("Cmd_SaveAnimations");
    ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    EXPECT_EQ(asker.Asked.size(), 1) << "the added frames and the table, in one place";
    Load(Game::ThreeAnimations);
    ASSERT_EQ(state->Count, 3);
    EXPECT_EQ(StoredHeaders().at(0).Flags & 0x60, AnimFlag::hasModuloPhase);
    EXPECT_EQ(StoredHeaders().at(0).SpeedMask, 10);
    EXPECT_EQ(StoredHeaders().at(2).Flags & 0x60, AnimFlag::hasModuloPhase);
    EXPECT_EQ(StoredHeaders().at(2).SpeedMask, 12);
    for (int i = 0; i < 3; ++i) {
        TAnimHeader expected = edited.at(i);
        expected.FramesPtr = StoredHeaders().at(i).FramesPtr; // the added one got its place
        expected.AnimAmount = 3;
        EXPECT_EQ(StoredHeaders().at(i), expected) << i;
    }
    EXPECT_EQ(TilesetLength(Game::ThreeAnimations), 1920);

    window->findChild<QAction*>("Act_Undo")->trigger();
    ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    EXPECT_TRUE(ReadWholeFile(romPath) == beforeSave);
}

// Switching with a tileset loaded shows the row at once; undo and redo take it along.
TEST_F(ExactPanel, SwitchingWithATilesetLoadedShowsTheRowAndUndoHidesIt)
{
    Load(Game::OneAnimation);
    SwitchToExact();
    EXPECT_TRUE(Control("Grp_ExactTiming")->isVisible());
    EXPECT_EQ(Control<QLabel>("Lbl_CounterLength")->text(), QStringLiteral("Secondary counter:"));
    window->findChild<QAction*>("Act_Undo")->trigger();
    EXPECT_FALSE(Control("Grp_ExactTiming")->isVisible());
    window->findChild<QAction*>("Act_Redo")->trigger();
    ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    EXPECT_TRUE(Control("Grp_ExactTiming")->isVisible());
    EXPECT_EQ(SpinBox("Spin_CounterLength")->value(), 256);
}

} // namespace
