// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/CommonDialog.h"

#include <QStringList>

namespace {
// Function-local static, so the pointer starts as nullptr on first use; this file only stores the
// chooser and never deletes it.
IFileDialogChooser*& Installed()
{
    static IFileDialogChooser* chooser = nullptr;
    return chooser;
}
}

QString FilterToPlatformForm(const QString& filter)
{
    QString platform = filter;
    platform.replace(QLatin1Char('|'), QChar(0));
    // A filter that already ends in "|" gets no second NUL: "A|*.a|" gives "A\0*.a\0".
    if (!platform.endsWith(QChar(0)))
        platform.append(QChar(0));
    return platform;
}

QString FilterToQtForm(const QString& filter)
{
    // Qt takes the patterns from the last parentheses of an entry, so they are
    // appended even when the description already names some.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // Parts go in description/pattern pairs, so a trailing description without patterns is
    // dropped. For example, "Roms|*.gba;*.bin" gives "Roms (*.gba *.bin)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << parts[i] + QStringLiteral(" (") + patterns.trimmed() + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

void SetFileDialogChooser(IFileDialogChooser* chooser)
{
    Installed() = chooser;
}

IFileDialogChooser* FileDialogChooser()
{
    return Installed();
}

// Takes the request by value so the Qt filter and the first filter to show can be filled in before
// the chooser sees it.
QString clsCommonDialog::Run(FileDialogRequest request)
{
    request.QtFilter = FilterToQtForm(request.Filter);
    request.SelectedFilter = selectedFilter;
    IFileDialogChooser* chooser = FileDialogChooser();
    // With no chooser installed, every dialog acts as cancelled.
    const std::optional<FileDialogChoice> choice = chooser ? chooser->Choose(request) : std::nullopt;
    // An empty path counts as a cancel, and a cancel leaves lastPath and filterIndex as they were.
    if (!choice || choice->Path.isEmpty())
        return {};
    lastPath = choice->Path;
    filterIndex = choice->FilterIndex;
    return choice->Path;
}

QString clsCommonDialog::ShowOpen(
    QObject* hWnd, const QString& Title, const QString& InitDir, const QString& Filter, int flags)
{
    FileDialogRequest request;
    request.DialogKind = FileDialogRequest::Open;
    request.Owner = hWnd;
    request.Title = Title;
    request.InitDir = InitDir.isEmpty() ? lastPath : InitDir;
    request.Filter = Filter;
    request.Flags = flags;
    return Run(request);
}

QString clsCommonDialog::ShowSave(QObject* hWnd, const QString& Title, const QString& sFileName,
    QString& InitDir, const QString& Filter, int flags)
{
    // The caller's InitDir is overwritten here, so the caller learns the folder the dialog starts
    // in.
    if (InitDir.isEmpty())
        InitDir = lastPath;
    FileDialogRequest request;
    request.DialogKind = FileDialogRequest::Save;
    request.Owner = hWnd;
    request.Title = Title;
    request.InitDir = InitDir;
    request.FileName = sFileName;
    request.Filter = Filter;
    // Only save dialogs get a default extension; ShowOpen leaves it empty.
    request.DefaultExtension = QStringLiteral(".rbc");
    request.Flags = flags;
    return Run(request);
}
