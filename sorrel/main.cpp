#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallMessageBoxes();
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Sorrel (Beta 14.02.2010, ver 0.8.2)"));
    w.show();
    return app.exec();
}
