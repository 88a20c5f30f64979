#include "PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget* parent, const QColor& background)
    : QWidget(parent)
    , background(background)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::Clear()
{
    image.fill(background);
    update();
}

void PictureBox::DrawImage(QPoint at, const QImage& picture)
{
    QPainter painter(&image);
    painter.drawImage(at, picture);
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

void PictureBox::SetPictureSize(int width, int height)
{
    setFixedSize(width, height);
    image = QImage(width, height, QImage::Format_RGB32);
    Clear();
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    emit MouseDown(event->button(), event->position().toPoint());
}
