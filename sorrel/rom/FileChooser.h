#pragma once

#include <QString>
#include <optional>

// Asks the user for a file to open. The program shows a file dialog; tests
// answer from a script. An empty optional means the user cancelled.
class IFileChooser {
public:
    virtual ~IFileChooser() = default;
    // filter uses the "Description|pattern|Description|pattern" form.
    virtual std::optional<QString> ChooseFileToOpen(const QString& filter, const QString& startFile) = 0;
};
