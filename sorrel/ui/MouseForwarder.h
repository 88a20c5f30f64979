// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QObject>
#include <functional>

class QWidget;

// Hands a widget's mouse presses, movements and releases to plain functions,
// with the position in the widget's own pixels. Movements arrive while a
// button is held, also outside the widget.
class TMouseForwarder : public QObject {
public:
    using PointHandler = std::function<void(int x, int y)>;

    TMouseForwarder(QWidget* widget, PointHandler down, PointHandler move, std::function<void()> up);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PointHandler down;
    PointHandler move;
    std::function<void()> up;
};
