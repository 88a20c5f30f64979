// SPDX-License-Identifier: GPL-2.0-or-later
// Every caption shows whole: labels, buttons and frame titles of the main
// window (both modes, with a ROM and after a failed open) and of Edit Door
// Amount. Run at QT_SCALE_FACTOR=2 as well (see CMakeLists.txt).
#include "QuenbyWindowFixture.h"
#include "ui/frmAbout.h"
#include "ui/frmRepoint.h"

#include <QGroupBox>

using namespace quenby_test;

namespace {
// The room a caption needs: its text, plus what the style draws around it.
int TextWidth(const QWidget* control, const QString& text)
{
    QString shown = text;
    shown.remove(QLatin1Char('&'));
    return control->fontMetrics().horizontalAdvance(shown);
}

void ExpectUnclipped(QWidget& window, const char* where)
{
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->isVisibleTo(&window))
            continue;
        const std::string name = std::string(where) + " " + control->objectName().toStdString();
        int needed = 0;
        if (auto* label = qobject_cast<QLabel*>(control); label && label->wordWrap()) {
            // A paragraph wraps: it needs its height at its width.
            EXPECT_LE(label->heightForWidth(label->width()), label->height()) << name;
            continue;
        }
        if (auto* label = qobject_cast<QLabel*>(control))
            needed = TextWidth(label, label->text()) + 2 * label->margin();
        else if (auto* button = qobject_cast<QPushButton*>(control))
            needed = button->text().isEmpty() ? 0 : TextWidth(button, button->text()) + 6;
        else if (auto* frame = qobject_cast<QGroupBox*>(control))
            needed = TextWidth(frame, frame->title()) + 8;
        else
            continue;
        EXPECT_LE(needed, control->width()) << name;
        if (auto* label = qobject_cast<QLabel*>(control)) {
            EXPECT_LE(label->fontMetrics().height(), label->height()) << name;
        }
        // Nor may the parent cut it off.
        const QWidget* parent = control->parentWidget();
        EXPECT_LE(control->geometry().right(), parent->width() - 1) << name;
        EXPECT_LE(control->geometry().bottom(), parent->height() - 1) << name;
    }
}
} // namespace

TEST_F(QuenbyWindowTest, NoCaptionIsClipped)
{
    OpenRom(DoorRom("BPRE", 3));
    ExpectUnclipped(Window(), "normal mode");
    Trigger("mnuEditorMode");
    ExpectUnclipped(Window(), "editor mode");
    Window().OpenRomFile(dir.filePath("missing.gba"));
    ExpectUnclipped(Window(), "after a failed open");

    OpenRom(DoorRom("BPEE", 3));
    frmRepoint dialog(&Window());
    ExpectUnclipped(dialog, "Edit Door Amount");
    frmAbout about(&Window());
    ExpectUnclipped(about, "About");
}
