// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Drives Quenby's real windows in tests: ROM images with a door table at the
// games' real pointer sites, scripted file dialogs, recorded message boxes,
// and a settings file of the test's own.

#include "QuenbyTestSupport.h"
#include "RomBuilder.h"
#include "support/CommonDialog.h"
#include "support/Settings.h"
#include "ui/MessageBoxes.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace quenby_test {

struct GameFixture {
    QByteArray Code;
    QString Name;
    QList<qint32> PointerSites; // as the games keep them; the first is read
    int LastFrame;
};

inline const QList<GameFixture>& Games()
{
    static const QList<GameFixture> games {
        { "AXVE", QStringLiteral("Pokémon Ruby"), { 0x586B0, 0x586DC, 0x58708, 0x58734, 0x5876C, 0x587A8 },
            23 },
        { "BPRE", QStringLiteral("Pokémon Fire Red"), { 0x5B298, 0x5B2CC, 0x5B300, 0x5B340, 0x5B37C }, 11 },
        { "BPEE", QStringLiteral("Pokémon Emerald"), { 0x8A850, 0x8A87C, 0x8A8A8, 0x8A8D4, 0x8A90C, 0x8A950 },
            23 },
    };
    return games;
}

inline const GameFixture& Game(const QByteArray& code)
{
    for (const GameFixture& game : Games())
        if (game.Code == code)
            return game;
    throw std::invalid_argument("no such game fixture");
}

// Layout of the fixture ROMs.
constexpr qint32 RomSize = 0xA0000;
constexpr qint32 TableOffset = 0x90000;
constexpr qint32 PaletteNumbersOffset = 0x90800;
constexpr qint32 GraphicsOffset = 0x91000;
constexpr qint32 DoorGraphicsSize = 0x300;
constexpr qint32 FreeSpaceOffset = 0x98000; // 0xFF up to the end

inline qint32 EntryOffset(int door)
{
    return TableOffset + 12 * door;
}
inline qint32 DoorGraphics(int door)
{
    return GraphicsOffset + DoorGraphicsSize * door;
}
inline qint32 DoorPaletteNumbers(int door)
{
    return PaletteNumbersOffset + 8 * door;
}

// Door i: tile number 0x100 + i, type i mod 2, its own 768 bytes of graphics
// (byte k is (k + 3i) mod 256, tile 0 byte 0 is 0x21) and palette numbers (i + j) mod 16.
inline RomBuilder DoorRom(const QByteArray& code, int doors, qint32 table = TableOffset)
{
    RomBuilder rom(RomSize);
    rom.GameCode(code);
    rom.Fill(FreeSpaceOffset, RomSize - FreeSpaceOffset, char(0xFF));
    for (qint32 site : Game(code).PointerSites)
        rom.Pointer(site, table);
    for (int i = 0; i < doors; ++i) {
        const qint32 entry = table + 12 * i;
        rom.Halfword(entry, quint16(0x100 + i)).Halfword(entry + 2, quint16(i % 2));
        rom.Pointer(entry + 4, DoorGraphics(i)).Pointer(entry + 8, DoorPaletteNumbers(i));
        for (int k = 0; k < DoorGraphicsSize; ++k)
            rom.Byte(DoorGraphics(i) + k, quint8(k + 3 * i));
        rom.Byte(DoorGraphics(i), 0x21);
        for (int j = 0; j < 8; ++j)
            rom.Byte(DoorPaletteNumbers(i) + j, quint8((i + j) % 16));
    }
    return rom;
}

// Base for window tests: settings in a temporary folder, dialogs scripted,
// boxes recorded.
class QuenbyWindowTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TemporarySettingsFile settings;
    ScriptedFileDialogs dialogs;
    QList<MessageBoxRequest> boxes;
    MessageBoxHandler previousBoxes;
    // Yes/No questions asked, and the answers to give in order; once they run
    // out, each question gets its default, No.
    QList<QuestionRequest> questions;
    QList<bool> answers;
    QuestionHandler previousQuestions;
    std::unique_ptr<frmMain> window;
    // Backups have tests of their own; elsewhere their message would be in the way.
    bool backups = false;

    void SetUp() override
    {
        previousBoxes = SetMessageBoxHandler([this](const MessageBoxRequest& r) { boxes << r; });
        previousQuestions = SetQuestionHandler([this](const QuestionRequest& r) {
            questions << r;
            return answers.isEmpty() ? false : answers.takeFirst();
        });
    }

    void TearDown() override
    {
        window.reset();
        SetMessageBoxHandler(previousBoxes);
        SetQuestionHandler(previousQuestions);
    }

    QString RomPath() const { return dir.filePath("rom.gba"); }
    QString SettingsPath() const { return settings.Path(); }

    frmMain& Window()
    {
        if (!window) {
            window = std::make_unique<frmMain>();
            if (!backups)
                window->Session().SetAutoBackup(false);
        }
        return *window;
    }

    // Writes rom and opens it through the Open ROM command.
    frmMain& OpenRom(const RomBuilder& rom)
    {
        rom.WriteTo(RomPath());
        return OpenRomPath(RomPath());
    }

    frmMain& OpenRomPath(const QString& path)
    {
        Answer(path);
        Trigger("mnuOpen");
        return Window();
    }

    void Answer(const QString& path) { dialogs.Answers << FileDialogChoice { path, 1 }; }
    void Cancel() { dialogs.Answers << std::nullopt; }

    template <class T> T* Find(const QString& name)
    {
        T* control = Window().findChild<T*>(name);
        if (!control)
            throw std::invalid_argument(("no control " + name).toStdString());
        return control;
    }
    QAction* Action(const QString& name) { return Find<QAction>(name); }
    void Trigger(const QString& name) { Action(name)->trigger(); }
    QString Text(const QString& box) { return Find<QLineEdit>(box)->text(); }
    QString Caption(const QString& label) { return Find<QLabel>(label)->text(); }
    void Click(const QString& button) { Find<QPushButton>(button)->click(); }
    QListWidget* Doors() { return Find<QListWidget>("lstDoors"); }

    void SelectDoor(int index) { Doors()->setCurrentRow(index); }

    void MouseDownOn(const QString& name, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget* target = Find<QWidget>(name);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), target->mapToGlobal(QPointF(at)), button,
            button, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), target->mapToGlobal(QPointF(at)), button,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    }

    QByteArray Rom() const { return ReadWholeFile(RomPath()); }
    QString SettingsText() const { return QString::fromLatin1(ReadWholeFile(SettingsPath())); }
};

} // namespace quenby_test
