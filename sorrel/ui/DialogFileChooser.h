#pragma once

#include "rom/FileChooser.h"

class QWidget;

// Converts "Description|pattern|..." filters to Qt's ";;" form.
QString ToQtFilter(const QString& filter);

// The program's file chooser: a Qt open-file dialog.
class DialogFileChooser : public IFileChooser {
public:
    explicit DialogFileChooser(QWidget* parent) : parent(parent) {}
    std::optional<QString> ChooseFileToOpen(const QString& filter, const QString& startFile) override;

private:
    QWidget* parent;
};
