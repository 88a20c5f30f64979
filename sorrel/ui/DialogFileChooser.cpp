// SPDX-License-Identifier: GPL-2.0-or-later
#include "DialogFileChooser.h"

#include <QFileDialog>
#include <QRegularExpression>
#include <QStringList>

QString ToQtFilter(const QString& filter)
{
    // The text alternates description and pattern list; e.g. "ROM|*.gba;*.bin|All (*.*)|*.*"
    // becomes "ROM (*.gba *.bin);;All (*.*)". A trailing description without patterns is dropped,
    // and an empty filter gives an empty string.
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
    // The first filter starts out selected, so the dialog opens on it.
    QString selected = qtFilter.section(QStringLiteral(";;"), 0, 0);
    const QString chosen = QFileDialog::getOpenFileName(parent, QString(), startFile, qtFilter, &selected);
    // An empty name means the user cancelled.
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

namespace {
std::optional<TFileChoice> RunFileDialog(
    QWidget* parent, const TFileDialogRequest& request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    // Saving accepts a name that does not exist yet; opening requires an existing file.
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setViewMode(QFileDialog::Detail);
    const QStringList filters = ToQtFilter(request.Filter).split(QStringLiteral(";;"));
    dialog.setNameFilters(filters);
    // SelectedFilter counts from 1; 1, or any number out of range, leaves the dialog on its first
    // filter.
    if (request.SelectedFilter > 1 && request.SelectedFilter <= filters.size())
        dialog.selectNameFilter(filters.at(request.SelectedFilter - 1));
    // Also when opening: the name offered, or typed, without an extension means the default one.
    QString suffix = request.DefaultExtension;
    // Strips a leading "*." or "." so that "*.gba" and ".gba" both give "gba", the form
    // setDefaultSuffix takes.
    suffix.remove(QRegularExpression(QStringLiteral("^\\*?\\.")));
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(request.FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // The returned filter also counts from 1; when the chosen filter's text is not found in the
    // list, it is 1.
    const int index = int(filters.indexOf(dialog.selectedNameFilter()));
    return TFileChoice { dialog.selectedFiles().constFirst(), index < 0 ? 1 : index + 1 };
}
} // namespace

std::optional<TFileChoice> DialogFileChooser::ChooseFileAndFilterToOpen(const TFileDialogRequest& request)
{
    return RunFileDialog(parent, request, QFileDialog::AcceptOpen);
}

std::optional<TFileChoice> DialogFileChooser::ChooseFileToSave(const TFileDialogRequest& request)
{
    return RunFileDialog(parent, request, QFileDialog::AcceptSave);
}
