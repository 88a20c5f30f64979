// SPDX-License-Identifier: GPL-2.0-or-later
#include "MouseForwarder.h"

#include <QMouseEvent>
#include <QWidget>
#include <cmath>

// Turns a widget's mouse events into three callbacks: presses and double-clicks go to down,
// movement goes to move, and release goes to up. The filter is a child of the widget and consumes
// these events, so the widget's own mouse handlers never see them.
TMouseForwarder::TMouseForwarder(
    QWidget* widget, PointHandler down, PointHandler move, std::function<void()> up)
    : QObject(widget)
    , down(std::move(down))
    , move(std::move(move))
    , up(std::move(up))
{
    widget->installEventFilter(this);
}

bool TMouseForwarder::eventFilter(QObject* watched, QEvent* event)
{
    const auto pixel = [event](auto handler) {
        const QPointF p = static_cast<QMouseEvent*>(event)->position();
        // Flooring rather than truncating keeps positions left of or above the widget negative;
        // -0.5 becomes -1, not 0.
        handler(int(std::floor(p.x())), int(std::floor(p.y())));
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        pixel(down);
        return true;
    case QEvent::MouseMove:
        pixel(move);
        return true;
    case QEvent::MouseButtonRelease:
        up();
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}
