// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/QtFileDialogChooser.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
// InitDir may be a folder or a path chosen earlier.
QString StartFolder(const QString& initDir)
{
    const QFileInfo info(initDir);
    // A file such as "C:/roms/ruby.gba" starts the dialog in "C:/roms". A path that does not exist
    // is not a directory either, so its parent folder is used.
    return info.isDir() ? initDir : info.absolutePath();
}

// A name typed without extension gets the selected filter's extension, as the
// platform's save dialog does; the default extension only when the filter has
// none of its own (such as "*.*").
QString SuffixFor(const QString& nameFilter, const QString& defaultExtension)
{
    // This captures the first extension after the opening bracket: "GBA ROM (*.gba *.agb)" gives
    // "gba". "All files (*.*)" does not match, because "*" is not in the character class.
    static const QRegularExpression firstPattern(QStringLiteral("\\(\\s*\\*\\.([A-Za-z0-9_]+)[\\s)]"));
    const QRegularExpressionMatch match = firstPattern.match(nameFilter);
    if (match.hasMatch())
        return match.captured(1);
    // One leading dot is dropped, so ".gba" and "gba" both give "gba"; an empty default gives no
    // suffix.
    return defaultExtension.mid(defaultExtension.startsWith(QLatin1Char('.')) ? 1 : 0);
}
}

std::optional<FileDialogChoice> QtFileDialogChooser::Choose(const FileDialogRequest& request)
{
    QFileDialog dialog(qobject_cast<QWidget*>(request.Owner), request.Title);
    if (!request.InitDir.isEmpty())
        dialog.setDirectory(StartFolder(request.InitDir));
    // The filters arrive as one string joined by ";;"; empty pieces are dropped.
    const QStringList filters = request.QtFilter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    // SelectedFilter is one-based. A value of 0 or one beyond the list leaves Qt's own choice,
    // which is the first filter.
    if (request.SelectedFilter >= 1 && request.SelectedFilter <= filters.size())
        dialog.selectNameFilter(filters[request.SelectedFilter - 1]);
    if (request.DialogKind == FileDialogRequest::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        const QString defaultExtension = request.DefaultExtension;
        auto followFilter = [&dialog, defaultExtension](const QString& nameFilter) {
            dialog.setDefaultSuffix(SuffixFor(nameFilter, defaultExtension));
        };
        // The suffix is set once for the filter the dialog starts with, then again by the
        // connection each time the user picks another filter.
        followFilter(dialog.selectedNameFilter());
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, followFilter);
        // Without OFN_OVERWRITEPROMPT in Flags, an existing file is replaced without asking.
        if (!(request.Flags & OFN_OVERWRITEPROMPT))
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (!request.FileName.isEmpty())
            dialog.selectFile(request.FileName);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // Without OFN_FILEMUSTEXIST, an open dialog also accepts a name that does not exist yet.
        dialog.setFileMode(
            request.Flags & OFN_FILEMUSTEXIST ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // The reported filter is one-based. A filter that is not found (indexOf gives -1) becomes 0
    // and so 1, and with no filters the result is also 1.
    return FileDialogChoice { dialog.selectedFiles().first(),
        int(qMax<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter())) + 1) };
}
