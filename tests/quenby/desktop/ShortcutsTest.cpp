// SPDX-License-Identifier: GPL-2.0-or-later
#include "HistoryFixture.h"
#include "ui/ReadmeWindow.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTimer>

using namespace quenby_test;

namespace {
// One row of ShortcutTable: a key sequence in QKeySequence text form and the objectName of the
// action it must trigger.
struct ShortcutCase {
    const char* keys;
    const char* command; // the action the key triggers
};

// In an order that keeps each command able to act: Undo before Redo, Quit last.
const ShortcutCase ShortcutTable[] = {
    { "Ctrl+O", "mnuOpen" },
    { "Ctrl+S", "mnuSave" },
    { "Ctrl+Z", "mnuUndo" },
    { "Ctrl+Y", "mnuRedo" },
    { "Ctrl+Z", "mnuUndo" },
    { "Ctrl+Shift+Z", "mnuRedo" },
    { "Ctrl+G", "mnuGridlines" },
    { "Ctrl+1", "mnuPal(1)" },
    { "Ctrl+2", "mnuPal(2)" },
    { "Ctrl+3", "mnuPal(3)" },
    { "Ctrl+4", "mnuPal(4)" },
    { "Ctrl+5", "mnuPal(5)" },
    { "Ctrl+6", "mnuPal(6)" },
    { "Alt+1", "mnuPal(7)" },
    { "Alt+2", "mnuPal(8)" },
    { "Alt+3", "mnuPal(9)" },
    { "Alt+4", "mnuPal(10)" },
    { "Alt+5", "mnuPal(11)" },
    { "Alt+6", "mnuPal(12)" },
    { "Ctrl+0", "mnuPal(13)" },
    { "Ctrl+9", "mnuGamePalette" },
    { "Ctrl+Shift+B", "mnuAutoBackup" },
    { "Ctrl+E", "mnuExport" },
    { "Ctrl+I", "mnuImport" },
    { "Ctrl+D", "mnuEditDoorAmount" },
    { "Ctrl+PgDown", "keyNextFrame" },
    { "Ctrl+PgUp", "keyPreviousFrame" },
    { "F1", "mnuReadme" },
    { "Ctrl+A", "mnuAbout" },
    { "Ctrl+M", "mnuEditorMode" },
    { "Ctrl+Q", "mnuQuit" },
};

// Reads a little-endian 16-bit value, so bytes BC 0A at offset give 0x0ABC; offset + 1 must lie
// inside bytes.
quint16 Halfword(const QByteArray& bytes, int offset)
{
    return quint16(quint8(bytes[offset]) | quint8(bytes[offset + 1]) << 8);
}

// Closes every modal dialog a command opens, so that the keys can go on.
class ModalCloser {
public:
    // Every 10 ms closes whatever modal widget is active, so a key that opens a dialog returns and
    // the next key can be sent; the timer stops when the object leaves scope.
    ModalCloser()
    {
        QObject::connect(&timer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        timer.start(10);
    }

private:
    QTimer timer;
};
} // namespace

class Shortcuts : public HistoryTest {
protected:
    // Window shortcuts reach their actions only in the active window, so this is repeated before
    // each key.
    void Activate()
    {
        Window().show();
        QApplication::setActiveWindow(&Window());
    }
};

TEST_F(Shortcuts, EveryKeyTriggersItsCommand)
{
    EditorModeOn();
    OpenRom(DoorRom("BPRE", 3));
    SelectDoor(1);
    // ABC is what Ctrl+S saves into door 1's entry, checked through Halfword at the end.
    Find<QLineEdit>("txtTileNumber")->setText("ABC");
    Activate();
    ModalCloser closer;

    for (const ShortcutCase& c : ShortcutTable) {
        QAction* action = Window().findChild<QAction*>(c.command);
        ASSERT_NE(action, nullptr) << c.command;
        // A spy on just this action, so a key that triggered some other action still fails here.
        QSignalSpy triggered(action, &QAction::triggered);
        Activate(); // a closed dialog leaves no window active on the offscreen platform
        QTest::keySequence(&Window(), QKeySequence(QString::fromLatin1(c.keys)));
        EXPECT_EQ(triggered.count(), 1) << c.keys << " did not trigger " << c.command;
    }
    // What the keys did, seen from outside.
    EXPECT_EQ(dialogs.Requests.size(), 4); // Open ROM, the first Open ROM, Export, Import
    EXPECT_EQ(dialogs.Requests[1].Title, "Open ROM...");
    EXPECT_EQ(dialogs.Requests[2].Title, "Save As");
    EXPECT_EQ(dialogs.Requests[3].Title, "Open");
    EXPECT_EQ(Halfword(Rom(), EntryOffset(1)), 0xABC); // saved, undone, redone, undone, redone
    // Ctrl+0 is the last palette key in the table, so its palette stays checked.
    EXPECT_TRUE(Action("mnuPal(13)")->isChecked());
    EXPECT_NE(Window().findChild<ReadmeWindow*>(), nullptr);
    EXPECT_FALSE(Window().isVisible()); // Quit
}

TEST_F(Shortcuts, EveryCommandShowsItsKey)
{
    Window();
    for (const ShortcutCase& c : ShortcutTable) {
        QAction* action = Action(c.command);
        const QString key = QKeySequence(QString::fromLatin1(c.keys)).toString(QKeySequence::NativeText);
        // Every listed key must be among the action's shortcuts, not only the first one.
        EXPECT_TRUE(action->shortcuts().contains(QKeySequence(QString::fromLatin1(c.keys)))) << c.command;
        // Menus show an action's first key beside its text; the tool tip names it too.
        EXPECT_TRUE(action->toolTip().contains(action->shortcut().toString(QKeySequence::NativeText)))
            << c.command << ": " << action->toolTip().toStdString();
    }
    EXPECT_EQ(Find<QPushButton>("cmdSave")->toolTip(), "Save (Ctrl+S)");
    EXPECT_EQ(Find<QPushButton>("cmdPrevious")->toolTip(), "Previous frame (Ctrl+PgUp)");
    EXPECT_EQ(Find<QPushButton>("cmdNext")->toolTip(), "Next frame (Ctrl+PgDown)");
    // The platform's own keys come along where the program's differ.
    for (auto [name, standard] :
        { std::pair { "mnuOpen", QKeySequence::Open }, { "mnuSave", QKeySequence::Save },
            { "mnuUndo", QKeySequence::Undo }, { "mnuRedo", QKeySequence::Redo },
            { "mnuQuit", QKeySequence::Quit }, { "mnuReadme", QKeySequence::HelpContents } })
        for (const QKeySequence& key : QKeySequence::keyBindings(standard))
            EXPECT_TRUE(Action(name)->shortcuts().contains(key))
                << name << " " << key.toString().toStdString();
    // The keys the menus had keep their place.
    EXPECT_EQ(Action("mnuOpen")->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(Action("mnuAbout")->shortcut(), QKeySequence("Ctrl+A"));
}

TEST_F(Shortcuts, CtrlASelectsAllInATextBoxAndIsAboutElsewhere)
{
    OpenRom(DoorRom("BPRE", 3));
    Activate();
    ModalCloser closer;
    // The closer shuts the About box that the second key press opens.
    QSignalSpy about(Action("mnuAbout"), &QAction::triggered);
    auto* box = Find<QLineEdit>("txtGraphics");
    box->setFocus();
    box->deselect();
    // In a focused line edit Ctrl+A selects its text instead of reaching the action; deselecting
    // first makes a full selection prove the key worked.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box->selectedText(), box->text());
    EXPECT_FALSE(box->text().isEmpty());
    EXPECT_EQ(about.count(), 0);

    // The door list does not take Ctrl+A itself, so the key reaches About.
    Doors()->setFocus();
    QTest::keyClick(Doors(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(about.count(), 1);
}

TEST_F(Shortcuts, NavigatorKeysActOnlyWhereTheButtonsWould)
{
    OpenRom(DoorRom("BPRE", 3)); // editor mode off: the navigator is hidden
    Activate();
    QTest::keySequence(&Window(), QKeySequence("Ctrl+PgDown"));
    EXPECT_EQ(Text("txtFrame"), "");

    // Editor mode shows the navigator; the frame then moves from 0 to 2 and back to 1.
    Trigger("mnuEditorMode");
    QTest::keySequence(&Window(), QKeySequence("Ctrl+PgDown"));
    QTest::keySequence(&Window(), QKeySequence("Ctrl+PgDown"));
    EXPECT_EQ(Text("txtFrame"), "2");
    QTest::keySequence(&Window(), QKeySequence("Ctrl+PgUp"));
    EXPECT_EQ(Text("txtFrame"), "1");
}

TEST_F(Shortcuts, TheKeyboardPicksPreviewTilesAndShowsThePalettes)
{
    OpenRom(DoorRom("AXVE", 3)); // door 0's palette numbers are 0, 1, 2, ...
    Activate();
    QMenu* shown = nullptr;
    // Records the menu instead of showing it, so Shift+F10 leaves no popup open to block the test.
    Window().SetPopupMenuHandler([&](QMenu* menu, QPoint) { shown = menu; });
    auto* preview = Find<QWidget>("picDoor");
    preview->setFocus();
    // Preview tiles are 32 pixels apart, so two steps right put the cursor at x = 64 and select
    // palette index 2, door 0's number for that tile.
    QTest::keyClick(preview, Qt::Key_Right);
    QTest::keyClick(preview, Qt::Key_Right);
    EXPECT_EQ(Find<QWidget>("shpCursor")->x(), 64);
    EXPECT_EQ(Find<QComboBox>("cmbPal")->currentIndex(), 2);
    QTest::keyClick(preview, Qt::Key_Left);
    EXPECT_EQ(Find<QWidget>("shpCursor")->x(), 32);
    // Ten steps right from tile 1 stop at tile 7, x = 7 × 32 = 224, the last of the preview's
    // eight tiles.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(preview, Qt::Key_Right);
    EXPECT_EQ(Find<QWidget>("shpCursor")->x(), 7 * 32); // the last tile stays the last
    // Shift+F10 opens the palettes menu for the preview without moving the cursor.
    QTest::keyClick(preview, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(shown, Window().findChild<QMenu*>("mnuPalettes"));
    EXPECT_EQ(Find<QWidget>("shpCursor")->x(), 7 * 32);
}
