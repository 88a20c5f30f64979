// SPDX-License-Identifier: GPL-2.0-or-later
#include "ShapeOutline.h"

#include <QPainter>

ShapeOutline::ShapeOutline(QWidget* parent, const QColor& borderColor)
    : QWidget(parent)
    , borderColor(borderColor)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // No background is filled, so only the outline covers the control below.
    setAttribute(Qt::WA_NoSystemBackground);
}

void ShapeOutline::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(borderColor);
    // Shrinking by one pixel keeps the right and bottom lines of the 1-pixel pen inside the
    // widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
