// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QWidget>

class QTextBrowser;

// The guide that ships inside the program: from Load Rom to a new animation
// seen as the game shows it, with pictures of the program.
class TGuideForm : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* Caption = "Sorrel Guide";
    static constexpr const char* GuideUrl = "qrc:/sorrel/guide/guide.html";

    explicit TGuideForm(QWidget* parent = nullptr);
    QTextBrowser* Browser() const { return browser; }

private:
    QTextBrowser* browser = nullptr;
};
