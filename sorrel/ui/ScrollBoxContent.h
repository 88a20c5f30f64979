// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QWidget>

// The inside of a scroll box whose children sit at fixed positions: it grows
// and shrinks with its children, so the scroll bars always reach all of them.
class TScrollBoxContent : public QWidget {
    Q_OBJECT

public:
    explicit TScrollBoxContent(QWidget* parent = nullptr);

protected:
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitToChildren();
};
