// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "AnimatedTestGame.h"
#include "anim/EditHistory.h"
#include "rom/RomBackup.h"

#include <QAction>
#include <QCheckBox>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <QtEndian>

// What the editor holds, as lines to compare: the loaded tileset, the
// selection, every header and every animation's frames, marks and shape.
inline QStringList Digest(const TTilesetAnimData& s)
{
    // Hex is used for the 16 header bytes, where every byte matters; frames and the frame buffer
    // are reduced to a hash.
    auto hex = [](const QByteArray& b) { return QString::fromLatin1(b.toHex()); };
    // The size is appended to the qHash value, so byte arrays of different lengths never give the
    // same text.
    auto hash = [](const QByteArray& b) {
        return QString::number(qHash(b)) + QLatin1Char('/') + QString::number(b.size());
    };
    QStringList out;
    out << QStringLiteral("count %1 selected %2 step %3 countChanged %4")
               .arg(s.Count)
               .arg(s.Selected)
               .arg(s.Step)
               .arg(s.CountChanged);
    out << QStringLiteral("tileset %1 table %2 fields %3 %4")
               .arg(s.Tileset.Number)
               .arg(s.Tileset.AnimOffset)
               .arg(s.Tileset.Header.Field16)
               .arg(s.Tileset.Header.Field20);
    for (const TAnimHeader& h : s.Headers) {
        // The header is compared in its encoded 16-byte form, so any field that changes the bytes
        // written to the ROM shows up.
        const auto bytes = EncodeAnimHeader(h);
        out << QStringLiteral("header ") + hex(QByteArray(reinterpret_cast<const char*>(bytes.data()), 16));
    }
    for (const TAnimData& a : s.Anims) {
        QStringList ptrs;
        for (quint32 p : a.FramePtrs)
            ptrs << QString::number(p, 16);
        QString line = QStringLiteral("anim ptrs %1 vram %2 %3x%4 size %5 marks %6%7%8%9 frames")
                           .arg(ptrs.join(QLatin1Char(',')))
                           .arg(a.VramAddress, 0, 16)
                           .arg(a.Width)
                           .arg(a.Height)
                           .arg(a.FrameSize)
                           .arg(a.ImagesChanged)
                           .arg(a.StepsChanged)
                           .arg(a.SizeChanged)
                           .arg(a.HeaderChanged);
        for (const TFrame& f : a.Frames)
            line += QLatin1Char(' ') + (f ? hash(*f) : QStringLiteral("none"));
        out << line;
    }
    // The frame buffer beyond the shown frame holds whatever was shown before.
    const qint32 shown
        = s.Selected < s.Anims.size() ? std::min(s.Anims.at(s.Selected).FrameSize, TGFX::DataSize) : 0;
    out << QStringLiteral("shown frame ")
            + hash(QByteArray(reinterpret_cast<const char*>(s.FrameGfx.Data.data()), shown));
    return out;
}

// The real window over the animated test game with free space (0xFF) at
// FreeStart, or over a game that still runs its own routine.
class HistoryWindow : public MainWindowTest {
protected:
    // Settings declare Tilesets - 1 as AnzTilesets, and OwnRoutineGame writes a header for each of
    // tilesets 0 to 7.
    static constexpr int Tilesets = 8;
    using Game = AnimatedTestGame;

    IniSections Settings() const override
    {
        IniSections s = FireRedSettings();
        s << IniSection { "Version:BPR", { { "AnzTilesets", QString::number(Tilesets - 1) } } };
        return s;
    }
    void SetUp() override
    {
        MainWindowTest::SetUp();
        window->show();
        // Rounds the image size up to the next multiple of 0x100: 0xA001 becomes 0xA100, while
        // 0xA000 stays as it is.
        FreeStart = (game.image.Size() + 0xFF) & ~0xFF;
        game.image.Fill(FreeStart, 0x1000, char(0xFF));
        // Taken after the fill, so each Open(Animated) restores the free space as well as the
        // game.
        Animated = game.image.Image();
        OwnRoutine = OwnRoutineGame();
        romPath = programDir.Dir() + QStringLiteral("game.gba");
        Open(Animated);
    }

    // Every tileset header readable, none with an animation routine of its own.
    QByteArray OwnRoutineGame()
    {
        RomBuilder image = TestGame(OwnRoutineSignature);
        image.Word(0x9600, 0x02000100); // the word at MapHeaderRAM
        AnimFixtureBuilder f(image, TRomType::FireRedLeafGreen);
        // The one tile block also serves as every tileset's blocks pointer; with anim 0 no tileset
        // gets an animation table.
        const qint32 graphics = f.Tiles(PatternBytes(0x4000, 1), false);
        const qint32 palettes = f.PaletteBlock();
        for (int n = 0; n < Tilesets; ++n)
            f.TilesetHeader(TilesetHeaderAt(MapChainLayout(), n),
                { .tiles = graphics, .palettes = palettes, .blocks = graphics, .anim = 0 });
        // Same rounding as in SetUp, followed by 0x400 bytes of 0xFF.
        OwnFreeStart = (image.Size() + 0xFF) & ~0xFF;
        image.Fill(OwnFreeStart, 0x400, char(0xFF));
        return image.Image();
    }

    // Writes the image to the ROM file and loads it afresh; nothing recorded so far stays.
    void Open(const QByteArray& image)
    {
        // Clearing before and after the load leaves only what the test itself causes; if the load
        // shows an error box, the assert returns before the second clear.
        Forget();
        WriteWholeFile(romPath, image);
        LoadRom(romPath);
        ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
        Forget();
    }
    void Forget()
    {
        messages.Messages.clear();
        ErrorBoxes.clear();
        asker.Asked.clear();
        // Leftover scripted free-space answers are dropped too; UnsavedAnswers, YesNoAnswers and
        // the recorder's Questions are not cleared here.
        asker.Answers.clear();
        UnsavedQuestions.clear();
        YesNoQuestions.clear();
    }

    void Load(int tileset)
    {
        Control<QSpinBox>("Spin_TilesetNumber")->setValue(tileset);
        // Unlike PanelTest::Load, an error box is not checked here; ErrorBoxes is left to the
        // test.
        Click("Cmd_LoadAnimations");
    }
    void Click(const char* button) { Control<QPushButton>(button)->click(); }
    void Select(int n) { Control<QSpinBox>("Spin_AnimationNumber")->setValue(n); }
    // Paints one stroke over the top row of the selected tile with colour 0, in edit mode.
    void PaintStroke()
    {
        // The tile only takes strokes in edit mode.
        Control<QCheckBox>("Chk_Edit")->setChecked(true);
        QWidget* tile = Control("Img_Tile");
        // Press at (1, 1), a move with the left button held to (40, 1), then release: one drag
        // along the tile's top row.
        QTest::mousePress(tile, Qt::LeftButton, {}, QPoint(1, 1));
        QMouseEvent move(QEvent::MouseMove, QPointF(40, 1), tile->mapToGlobal(QPointF(40, 1)), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tile, &move);
        QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(40, 1));
    }
    void ApplySlot(int slot)
    {
        Control<QSpinBox>("Spin_AnimSlot")->setValue(slot);
        Click("Cmd_Apply");
    }
    QAction* Action(const char* name) const
    {
        QAction* a = window->findChild<QAction*>(QLatin1String(name));
        // A missing action fails the test but does not stop it; nullptr is returned.
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    QString UndoText() const { return Action("Act_Undo")->text(); }
    QString RedoText() const { return Action("Act_Redo")->text(); }
    QByteArray Bytes() const { return ReadWholeFile(romPath); }
    // The animation state, the tile editor's working copy and the controls that show them.
    std::string Editor() const
    {
        QStringList out = Digest(*state);
        // The first 32 bytes of the working copy are printed, one 8x8 tile at 4 bits a pixel.
        const auto& tile = window->EditedTile();
        out << QStringLiteral("tile ")
                + QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(tile.data()), 32).toHex());
        QString enabled;
        for (const char* name : { "Cmd_InsertRoutine", "Cmd_LoadAnimations", "Cmd_SaveAnimations", "Cmd_Add",
                 "Cmd_Remove", "Spin_AnimationNumber", "Chk_Edit", "Cmd_SaveTile", "Cmd_Apply" })
            enabled += Enabled(name) ? QLatin1Char('1') : QLatin1Char('0');
        out << QStringLiteral("enabled ") + enabled;
        out << QStringLiteral("edit %1 number %2 step %3 slot %4 modified %5")
                   .arg(Control<QCheckBox>("Chk_Edit")->isChecked())
                   .arg(Control<QSpinBox>("Spin_AnimationNumber")->value())
                   .arg(Control<QScrollBar>("SBar_AnimStep")->value())
                   .arg(Control<QSpinBox>("Spin_AnimSlot")->value())
                   .arg(window->isWindowModified());
        return out.join(QLatin1Char('\n')).toStdString();
    }

    AnimatedTestGame game;
    QByteArray Animated;
    QByteArray OwnRoutine;
    QString romPath;
    // Set by SetUp to the rounded end of the animated game, where the 0x1000 bytes of 0xFF begin.
    qint32 FreeStart = 0;
    qint32 OwnFreeStart = 0;
};
