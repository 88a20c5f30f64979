// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/CommonDialog.h"
#include "ui/QtFileDialogChooser.h"
#include "ui/frmMain.h"

#include <QApplication>

// Shows the main window; a ROM named on the command line opens as if chosen in Open ROM.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quenby"));
    QApplication::setApplicationVersion(QStringLiteral(QUENBY_VERSION));
    // The name of the installed menu entry, so that the desktop pairs the window with it.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUENBY_APP_ID));
    QtFileDialogChooser dialogs;
    SetFileDialogChooser(&dialogs);

    frmMain window;
    window.show();
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1)
        window.OpenRomFile(arguments.at(1));
    const int result = app.exec();
    SetFileDialogChooser(nullptr);
    return result;
}
