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
