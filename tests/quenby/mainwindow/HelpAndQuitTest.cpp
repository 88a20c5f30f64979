// SPDX-License-Identifier: GPL-2.0-or-later
#include "QuenbyWindowFixture.h"
#include "ui/ReadmeWindow.h"
#include "ui/frmAbout.h"

#include <QTimer>

using namespace quenby_test;

TEST_F(QuenbyWindowTest, ReadmeAboutAndQuit)
{
    frmMain& window = Window();
    window.show();

    Trigger("mnuReadme");
    auto* guide = window.findChild<ReadmeWindow*>();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());

    QString shown;
    // The About box is modal, so Trigger returns only once it closes. This zero-delay timer runs
    // inside its event loop, checks the dialog and its parent, then closes it.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(qobject_cast<frmAbout*>(modal), nullptr);
        shown = modal->windowTitle();
        EXPECT_EQ(modal->parentWidget(), &window);
        modal->close();
    });
    Trigger("mnuAbout");
    EXPECT_EQ(shown, "About");

    // Quit must hide the window without any message box.
    Trigger("mnuQuit");
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(boxes.isEmpty());
}
