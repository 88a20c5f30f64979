// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <optional>

// Open and save dialogs. clsCommonDialog keeps what one dialog object keeps
// (the last chosen path, FilterIndex); the dialog itself is shown by the
// installed IFileDialogChooser: the program installs Qt file dialogs, tests
// install a scripted chooser.

// Option flags the windows pass (values of the platform's dialog record).
inline constexpr int OFN_OVERWRITEPROMPT = 0x2;
inline constexpr int OFN_HIDEREADONLY = 0x4;
inline constexpr int OFN_PATHMUSTEXIST = 0x800;
inline constexpr int OFN_FILEMUSTEXIST = 0x1000;
inline constexpr int OpenDialogFlags = 6148; // 0x1804
inline constexpr int ExportDialogFlags = 6146; // 0x1802

// "A|*.a|B|*.b" → "A\0*.a\0B\0*.b\0": every "|" becomes NUL, and a NUL ends it.
QString FilterToPlatformForm(const QString& filter);
// "A (*.a)|*.a;*.b" → "A (*.a) (*.a *.b)", entries joined by ";;".
QString FilterToQtForm(const QString& filter);

struct FileDialogRequest {
    enum Kind { Open, Save };
    Kind DialogKind = Open;
    QObject* Owner = nullptr; // the owning window
    QString Title;
    QString InitDir; // folder (or earlier path) to start in
    QString FileName; // proposed name (save)
    QString Filter; // as given, "Description|patterns|…"
    QString QtFilter; // FilterToQtForm(Filter)
    QString DefaultExtension; // ".rbc" on save, empty on open
    int Flags = 0;
    int SelectedFilter = 1; // 1-based filter shown first
};

struct FileDialogChoice {
    QString Path;
    int FilterIndex = 1; // 1-based
};

class IFileDialogChooser {
public:
    virtual ~IFileDialogChooser() = default;
    // nullopt when the user cancels.
    virtual std::optional<FileDialogChoice> Choose(const FileDialogRequest& request) = 0;
};

// Installs the chooser every clsCommonDialog uses (nullptr: none; dialogs then cancel).
void SetFileDialogChooser(IFileDialogChooser* chooser);
IFileDialogChooser* FileDialogChooser();

class clsCommonDialog {
public:
    // Returns the chosen path, or empty when cancelled. An empty InitDir
    // starts at the path chosen last through this object.
    QString ShowOpen(
        QObject* hWnd, const QString& Title, const QString& InitDir, const QString& Filter, int flags);
    // As ShowOpen; sFileName is the proposed name, and an empty InitDir is
    // replaced by the last path (the caller's variable receives it).
    QString ShowSave(QObject* hWnd, const QString& Title, const QString& sFileName, QString& InitDir,
        const QString& Filter, int flags);
    int FilterIndex() const { return filterIndex; }
    // The 1-based filter the next dialog shows first (1 unless set).
    void SelectFilter(int index) { selectedFilter = index; }
    const QString& LastPath() const { return lastPath; }

private:
    QString Run(FileDialogRequest request);
    QString lastPath;
    int filterIndex = 0;
    int selectedFilter = 1;
};
