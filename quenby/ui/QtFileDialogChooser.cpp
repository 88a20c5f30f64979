#include "ui/QtFileDialogChooser.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {
// InitDir may be a folder or a path chosen earlier.
QString StartFolder(const QString& initDir)
{
    const QFileInfo info(initDir);
    return info.isDir() ? initDir : info.absolutePath();
}
}

std::optional<FileDialogChoice> QtFileDialogChooser::Choose(const FileDialogRequest& request)
{
    QFileDialog dialog(qobject_cast<QWidget*>(request.Owner), request.Title);
    if (!request.InitDir.isEmpty())
        dialog.setDirectory(StartFolder(request.InitDir));
    const QStringList filters = request.QtFilter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (request.DialogKind == FileDialogRequest::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(
            request.DefaultExtension.mid(request.DefaultExtension.startsWith('.') ? 1 : 0));
        if (!(request.Flags & OFN_OVERWRITEPROMPT))
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (!request.FileName.isEmpty())
            dialog.selectFile(request.FileName);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(
            request.Flags & OFN_FILEMUSTEXIST ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return FileDialogChoice { dialog.selectedFiles().first(),
        int(qMax<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter())) + 1) };
}
