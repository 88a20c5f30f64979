// SPDX-License-Identifier: GPL-2.0-or-later
#include "MessageBoxes.h"

#include "rom/Messages.h"

#include <QApplication>
#include <QMessageBox>

// Installs the message and question sinks as modal boxes over the active window. Info gets an
// information box and any other kind a critical one. A question returns true only when Yes is
// pressed, with the default button following defaultYes.
void InstallMessageBoxes()
{
    SetMessageSink([](MessageKind kind, const QString& text) {
        QWidget* parent = QApplication::activeWindow();
        if (kind == MessageKind::Info)
            QMessageBox::information(parent, QStringLiteral("Info"), text);
        else
            QMessageBox::critical(parent, QStringLiteral("Error"), text);
    });
    SetQuestionSink([](const QString& text, bool defaultYes) {
        const auto defaultButton = defaultYes ? QMessageBox::Yes : QMessageBox::No;
        return QMessageBox::question(QApplication::activeWindow(), QStringLiteral("Confirm"), text,
                   QMessageBox::Yes | QMessageBox::No, defaultButton)
            == QMessageBox::Yes;
    });
}
