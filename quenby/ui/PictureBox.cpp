// SPDX-License-Identifier: GPL-2.0-or-later
#include "PictureBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>

PictureBox::PictureBox(QWidget* parent, const QColor& background)
    : QWidget(parent)
    , background(background)
{
    // SetPictureSize keeps the image and the widget the same size, so painting the image covers
    // the whole widget and Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::Clear()
{
    // Only the kept image is filled; update() then schedules a repaint that copies it to the
    // screen.
    image.fill(background);
    update();
}

void PictureBox::DrawImage(QPoint at, const QImage& picture)
{
    QPainter painter(&image);
    // Drawing goes into the kept image, not onto the screen, so it lasts until Clear or another
    // drawing covers it.
    painter.drawImage(at, picture);
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, image);
    // A box the keyboard can reach shows when it has the focus; the picture stays as drawn.
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PictureBox::SetPictureSize(int width, int height)
{
    setFixedSize(width, height);
    // Replacing the image throws away what was drawn; Clear then fills the new one with the
    // background.
    image = QImage(width, height, QImage::Format_RGB32);
    Clear();
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    // The position is relative to the widget, and the image is drawn unscaled at 0,0, so it is
    // also a pixel of the picture.
    emit MouseDown(event->button(), event->position().toPoint());
}
