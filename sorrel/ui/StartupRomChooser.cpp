#include "StartupRomChooser.h"

#include <QFileInfo>

void StartupRomChooser::SetPendingPath(const QString& path)
{
    pendingPath = QFileInfo(path).absoluteFilePath();
}

std::optional<QString> StartupRomChooser::ChooseFileToOpen(const QString& filter, const QString& startFile)
{
    if (pendingPath) {
        std::optional<QString> path = std::move(pendingPath);
        pendingPath.reset();
        return path;
    }
    if (!dialog)
        return std::nullopt;
    return dialog->ChooseFileToOpen(filter, startFile);
}
