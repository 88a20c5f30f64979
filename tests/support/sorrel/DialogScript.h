// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QDialog>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <functional>

// Plays the user of a modal dialog that the code under test opens: each time
// the dialog is shown, the next step runs. With no step left, or when a step
// leaves the dialog open for seconds, the dialog is closed (giving up), so a
// failing test never hangs.
class DialogScript : public QObject {
public:
    explicit DialogScript(QDialog& dialog)
        : dialog(&dialog)
    {
        dialog.installEventFilter(this);
    }

    QList<std::function<void()>> Steps;
    int Shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == dialog && event->type() == QEvent::Show) {
            const int opening = ++Shown;
            QTimer::singleShot(0, dialog, [this] {
                if (Steps.isEmpty())
                    dialog->close();
                else
                    Steps.takeFirst()();
            });
            QTimer::singleShot(5000, dialog, [this, opening] {
                if (Shown == opening && dialog->isVisible())
                    dialog->close();
            });
        }
        return false;
    }

private:
    QPointer<QDialog> dialog;
};
