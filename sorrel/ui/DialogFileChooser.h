// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "rom/FileChooser.h"

class QWidget;

// Converts "Description|pattern|..." filters to Qt's ";;" form.
QString ToQtFilter(const QString& filter);

// The program's file chooser: Qt file dialogs.
class DialogFileChooser : public IFileChooser {
public:
    explicit DialogFileChooser(QWidget* parent)
        : parent(parent)
    {
    }
    std::optional<QString> ChooseFileToOpen(const QString& filter, const QString& startFile) override;
    std::optional<TFileChoice> ChooseFileAndFilterToOpen(const TFileDialogRequest& request) override;
    std::optional<TFileChoice> ChooseFileToSave(const TFileDialogRequest& request) override;

private:
    QWidget* parent;
};
