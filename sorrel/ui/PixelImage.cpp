// SPDX-License-Identifier: GPL-2.0-or-later
#include "PixelImage.h"

#include <QPainter>

TPixelImage::TPixelImage(QWidget* parent)
    : QLabel(parent)
{
    setScaledContents(true);
}

void TPixelImage::paintEvent(QPaintEvent* event)
{
    const QPixmap picture = pixmap();
    if (picture.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // Without smooth transformation the painter scales by repeating pixels.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(contentsRect(), picture);
}
