// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/QuenbyCli.h"

#include <QCoreApplication>

// quenby-cli: Quenby's door table work for scripts, without a window.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The program's name, so that settings outside the program's folder are Quenby's.
    QCoreApplication::setApplicationName(QStringLiteral("Quenby"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUENBY_VERSION));
    return RunQuenbyCli(QCoreApplication::arguments());
}
