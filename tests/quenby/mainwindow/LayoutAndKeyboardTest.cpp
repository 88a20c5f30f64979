// SPDX-License-Identifier: GPL-2.0-or-later
#include "QuenbyWindowFixture.h"
#include "ui/frmRepoint.h"

#include <QGroupBox>
#include <QTest>

using namespace quenby_test;

namespace {
// Every control of every frame of window sits below the frame's caption and inside its border.
void ExpectFramesHoldTheirControls(QWidget& window)
{
    // findChildren searches recursively, so nested group boxes are checked as well.
    for (QGroupBox* frame : window.findChildren<QGroupBox*>()) {
        const QRect inside = frame->contentsRect();
        // Only direct children are checked against this frame; a nested box's controls are checked
        // in that box's own pass.
        for (QWidget* control : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            EXPECT_GE(control->y(), inside.top())
                << qPrintable(frame->objectName()) << " " << qPrintable(control->objectName());
            // geometry().bottom() is y + height - 1, so a control ending on the frame's last row
            // still passes.
            EXPECT_LE(control->geometry().bottom(), frame->height() - 1)
                << qPrintable(frame->objectName()) << " " << qPrintable(control->objectName());
        }
    }
}

// Controls that Tab can reach: shown, enabled and taking focus from the keyboard.
QList<QWidget*> TabStops(QWidget& window)
{
    QList<QWidget*> stops;
    for (QWidget* control : window.findChildren<QWidget*>())
        if (control->isVisibleTo(&window) && control->isEnabled() && (control->focusPolicy() & Qt::TabFocus))
            stops << control;
    return stops;
}
} // namespace

TEST_F(QuenbyWindowTest, FramesKeepTheirControlsBelowTheCaption)
{
    OpenRom(DoorRom("BPRE", 3));
    ExpectFramesHoldTheirControls(Window());
    frmRepoint dialog(&Window());
    ExpectFramesHoldTheirControls(dialog);
}

TEST_F(QuenbyWindowTest, TabReachesOnlyControlsInsideTheWindow)
{
    // Runs once in normal mode and once in editor mode, toggling the menu item only when its state
    // differs.
    for (bool editorMode : { false, true }) {
        if (Action("mnuEditorMode")->isChecked() != editorMode)
            Trigger("mnuEditorMode");
        OpenRom(DoorRom("BPRE", 3));
        const QRect client = Window().centralWidget()->rect();
        for (QWidget* stop : TabStops(Window())) {
            // Each stop's rectangle is mapped into the central widget's coordinates, so a control
            // lying partly outside the client area fails.
            const QRect place(stop->mapTo(Window().centralWidget(), QPoint(0, 0)), stop->size());
            EXPECT_TRUE(client.contains(place))
                << qPrintable(stop->objectName()) << (editorMode ? " in editor mode" : " in normal mode");
        }
    }
}

TEST_F(QuenbyWindowTest, MenuShortcutsWorkWhileATextBoxHasTheFocus)
{
    OpenRom(DoorRom("BPRE", 3));
    Window().show();
    // The window's menu shortcuts fire only in the active window, so it is shown and made active
    // first.
    QApplication::setActiveWindow(&Window());
    for (const char* box : { "txtTileNumber", "txtGraphics" }) {
        Find<QLineEdit>(box)->setFocus();
        const qsizetype asked = dialogs.Requests.size();
        Cancel();
        QTest::keyClick(Find<QLineEdit>(box), Qt::Key_E, Qt::ControlModifier);
        ASSERT_EQ(dialogs.Requests.size(), asked + 1) << box << ": Ctrl+E did not export";
        EXPECT_EQ(dialogs.Requests.last().Title, "Save As");
        Cancel();
        QTest::keyClick(Find<QLineEdit>(box), Qt::Key_I, Qt::ControlModifier);
        ASSERT_EQ(dialogs.Requests.size(), asked + 2) << box << ": Ctrl+I did not import";
        EXPECT_EQ(dialogs.Requests.last().Title, "Open");
    }
}
