// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "rom/FileChooser.h"

// Answers the first question with the ROM named on the command line, as if
// the user had chosen it in the dialog; every later question goes to the
// dialog chooser.
class StartupRomChooser : public IFileChooser {
public:
    explicit StartupRomChooser(IFileChooser* dialog = nullptr)
        : dialog(dialog)
    {
    }

    void SetDialog(IFileChooser* chooser) { dialog = chooser; }
    // Relative paths are made absolute, like the paths a dialog returns.
    void SetPendingPath(const QString& path);
    bool HasPendingPath() const { return pendingPath.has_value(); }

    std::optional<QString> ChooseFileToOpen(const QString& filter, const QString& startFile) override;
    std::optional<TFileChoice> ChooseFileAndFilterToOpen(const TFileDialogRequest& request) override;
    std::optional<TFileChoice> ChooseFileToSave(const TFileDialogRequest& request) override;

private:
    IFileChooser* dialog;
    std::optional<QString> pendingPath;
};
