// SPDX-License-Identifier: GPL-2.0-or-later
// sorrel-cli: Sorrel's operations on the command line, for scripts and batch work.
#include "CliApp.h"
#include "CliErrors.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The window's names, so that both share the user's settings (the backup choice).
    QCoreApplication::setOrganizationName(QStringLiteral("Sorrel"));
    QCoreApplication::setApplicationName(QStringLiteral("Sorrel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SORREL_CLI_VERSION));
    // Whatever a ROM makes the work run out of, no exception ends the program unreported.
    try {
        return RunSorrelCli(QCoreApplication::arguments());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sorrel-cli: error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "sorrel-cli: error: the command failed.\n");
    }
    return ExitFailed;
}
