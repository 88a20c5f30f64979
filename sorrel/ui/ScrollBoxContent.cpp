// SPDX-License-Identifier: GPL-2.0-or-later
#include "ScrollBoxContent.h"

#include <QChildEvent>
#include <QEvent>

TScrollBoxContent::TScrollBoxContent(QWidget* parent)
    : QWidget(parent)
{
}

void TScrollBoxContent::childEvent(QChildEvent* event)
{
    // Each new child widget is watched so that its moves, resizes, shows and hides refit the
    // content.
    if (event->added() && event->child()->isWidgetType())
        event->child()->installEventFilter(this);
    QWidget::childEvent(event);
    // Refits after removals as well, so the area shrinks when a child goes.
    FitToChildren();
}

bool TScrollBoxContent::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        FitToChildren();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TScrollBoxContent::FitToChildren()
{
    QRect area;
    for (QObject* child : children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && !w->isHidden())
            area |= w->geometry();
    }
    // The size reaches the right and bottom edges of the visible children, measured from the
    // origin; with none visible the united rectangle is null and the size becomes 0 by 0.
    resize(std::max(area.right() + 1, 0), std::max(area.bottom() + 1, 0));
}
