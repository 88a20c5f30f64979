#include "MessageBoxes.h"

#include "rom/Messages.h"

#include <QApplication>
#include <QMessageBox>

void InstallMessageBoxes()
{
    SetMessageSink([](MessageKind kind, const QString& text) {
        QWidget* parent = QApplication::activeWindow();
        if (kind == MessageKind::Info)
            QMessageBox::information(parent, QStringLiteral("Info"), text);
        else
            QMessageBox::critical(parent, QStringLiteral("Error"), text);
    });
}
