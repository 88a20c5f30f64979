// sorrel-cli: Sorrel's operations on the command line, for scripts and batch work.
#include "CliApp.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The window's names, so that both share the user's settings (the backup choice).
    QCoreApplication::setOrganizationName(QStringLiteral("Sorrel"));
    QCoreApplication::setApplicationName(QStringLiteral("Sorrel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SORREL_CLI_VERSION));
    return RunSorrelCli(QCoreApplication::arguments());
}
