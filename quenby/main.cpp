#include "support/CommonDialog.h"
#include "ui/FormHelpers.h"
#include "ui/QtFileDialogChooser.h"
#include "ui/ReadmeWindow.h"
#include "ui/frmAbout.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

// Until the main window arrives, a plain window carries the Help menu.
static void AddHelpMenu(QMainWindow& window)
{
    QMenu* help = window.menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("Readme"), &window, [&window] { ShowUserGuide(&window); });
    help->addAction(QStringLiteral("About"), QKeySequence(QStringLiteral("Ctrl+A")), &window, [&window] {
        frmAbout about(&window);
        about.exec();
    });
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quenby"));
    QApplication::setApplicationVersion(QStringLiteral(QUENBY_VERSION));
    QtFileDialogChooser dialogs;
    SetFileDialogChooser(&dialogs);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quenby"));
    window.resize(470, 240);
    SetFormIcon(&window, QStringLiteral("AAA"), true);
    AddHelpMenu(window);
    window.show();
    const int result = app.exec();
    SetFileDialogChooser(nullptr);
    return result;
}
