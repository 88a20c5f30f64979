// SPDX-License-Identifier: GPL-2.0-or-later
#include "StartupRomChooser.h"

#include <QFileInfo>

void StartupRomChooser::SetPendingPath(const QString& path)
{
    // QFileInfo resolves a relative path against the current directory at the time of this call.
    pendingPath = QFileInfo(path).absoluteFilePath();
}

std::optional<QString> StartupRomChooser::ChooseFileToOpen(const QString& filter, const QString& startFile)
{
    // The pending path answers a single question only.
    if (pendingPath) {
        // Moving out of an optional leaves it engaged with a moved-from string, so the reset is
        // needed for the next call to reach the dialog.
        std::optional<QString> path = std::move(pendingPath);
        pendingPath.reset();
        return path;
    }
    // Without a dialog chooser there is no answer, and the caller gets std::nullopt.
    if (!dialog)
        return std::nullopt;
    return dialog->ChooseFileToOpen(filter, startFile);
}

// Only the ROM is named on the command line; other files are asked for.
std::optional<TFileChoice> StartupRomChooser::ChooseFileAndFilterToOpen(const TFileDialogRequest& request)
{
    if (!dialog)
        return std::nullopt;
    return dialog->ChooseFileAndFilterToOpen(request);
}

std::optional<TFileChoice> StartupRomChooser::ChooseFileToSave(const TFileDialogRequest& request)
{
    if (!dialog)
        return std::nullopt;
    return dialog->ChooseFileToSave(request);
}
