// SPDX-License-Identifier: GPL-2.0-or-later
// make-demo-rom OUTPUT: writes the demo ROM (a FireRed-shaped image made of the
// project's own code and drawings) for trying Sorrel and Quenby without a game.
#include "DemoRom.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "usage: make-demo-rom OUTPUT.gba\n";
        return 2;
    }
    try {
        const QByteArray rom = MakeDemoRom();
        QFile out(args[1]);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(rom) != rom.size()
            || !out.flush()) {
            err << "make-demo-rom: cannot write " << args[1] << ": " << out.errorString() << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        err << "make-demo-rom: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
