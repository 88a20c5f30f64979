// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QDialog>

// The user guide ("Readme") in a read-only text window.
class ReadmeWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReadmeWindow(QWidget* owner = nullptr);
};

// Shows the user guide without blocking the owner; the window deletes itself when closed.
ReadmeWindow* ShowUserGuide(QWidget* owner);
