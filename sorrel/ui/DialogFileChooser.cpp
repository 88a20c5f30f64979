#include "DialogFileChooser.h"

#include <QFileDialog>
#include <QStringList>

QString ToQtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // The description usually repeats the pattern already.
        entries << (parts[i].contains(QLatin1Char('(')) ? parts[i] : parts[i] + " (" + patterns + ")");
    }
    return entries.join(QStringLiteral(";;"));
}

std::optional<QString> DialogFileChooser::ChooseFileToOpen(const QString& filter, const QString& startFile)
{
    const QString qtFilter = ToQtFilter(filter);
    QString selected = qtFilter.section(QStringLiteral(";;"), 0, 0);
    const QString chosen = QFileDialog::getOpenFileName(parent, QString(), startFile, qtFilter, &selected);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}
