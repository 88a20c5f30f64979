// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <optional>

// What a file dialog with a filter asks for.
struct TFileDialogRequest {
    QString Filter; // "Description|pattern|Description|pattern"
    QString DefaultExtension; // added by a save dialog to a name typed without one, e.g. ".bmp"
    QString FileName; // shown at start
    int SelectedFilter = 1; // the filter selected at start, counted from 1
};

// What the user chose: the file and the filter selected, counted from 1 in
// the order of the filter text.
struct TFileChoice {
    QString FileName;
    int FilterIndex = 1;
};

// Asks the user for a file. The program shows a file dialog; tests answer
// from a script. An empty optional means the user cancelled.
class IFileChooser {
public:
    virtual ~IFileChooser() = default;
    // filter uses the "Description|pattern|Description|pattern" form.
    virtual std::optional<QString> ChooseFileToOpen(const QString& filter, const QString& startFile) = 0;
    // Open and save dialogs that also tell which filter was selected; the
    // save dialog asks before an existing file is overwritten.
    virtual std::optional<TFileChoice> ChooseFileAndFilterToOpen(const TFileDialogRequest& request) = 0;
    virtual std::optional<TFileChoice> ChooseFileToSave(const TFileDialogRequest& request) = 0;
};
