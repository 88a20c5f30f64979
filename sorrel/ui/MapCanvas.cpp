// SPDX-License-Identifier: GPL-2.0-or-later
#include "MapCanvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {
constexpr int CellPixels = TMapPlayback::MetatilePixels;
}

TMapCanvas::TMapCanvas(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MapCanvas"));
    // With tracking, mouseMoveEvent arrives without a pressed button, so Hovered follows the
    // pointer.
    setMouseTracking(true);
    // Strong focus lets the arrow keys reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel is painted: nothing to clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TMapCanvas::SetPlayback(const TMapPlayback* p)
{
    playback = p;
    // Selection, press and keyboard cell are reset directly, without emitting SelectionChanged.
    selection = QRect();
    pressed.reset();
    current = { 0, 0 };
    // The widget takes exactly the picture's size at the current zoom.
    setFixedSize(sizeHint());
    update();
}

void TMapCanvas::SetZoom(int z)
{
    // Zoom is kept between 1 and 8; e.g. 12 becomes 8.
    zoom = std::clamp(z, 1, 8);
    setFixedSize(sizeHint());
    update();
}

QSize TMapCanvas::sizeHint() const
{
    // 320 by 240 is used only while no playback is set.
    return playback ? playback->Picture().size() * zoom : QSize(320, 240);
}

void TMapCanvas::Changed(const QList<QRect>& pictureRects)
{
    // The rectangles are in picture pixels; each is scaled by zoom to widget pixels before it is
    // repainted.
    for (const QRect& r : pictureRects)
        update(QRect(r.topLeft() * zoom, r.size() * zoom));
}

void TMapCanvas::ClearSelection()
{
    SetSelection(QRect());
}

void TMapCanvas::SetSelection(QRect cells)
{
    if (cells == selection)
        return;
    // Old and new areas are both repainted, two pixels wider on each side, so the frame is fully
    // erased and fully drawn.
    update(OnScreen(selection).adjusted(-2, -2, 2, 2));
    selection = cells;
    update(OnScreen(selection).adjusted(-2, -2, 2, 2));
    emit SelectionChanged(selection);
}

QRect TMapCanvas::OnScreen(QRect cells) const
{
    // An empty cell rectangle gives a null rectangle, which update ignores; otherwise cells are
    // scaled by CellPixels and by zoom.
    return cells.isEmpty() ? QRect()
                           : QRect(cells.topLeft() * CellPixels * zoom, cells.size() * CellPixels * zoom);
}

QPoint TMapCanvas::CellAt(QPoint pixel) const
{
    // Widget pixels divided by zoom become picture pixels; without playback, (-1, -1) means no
    // cell.
    return playback ? playback->CellAt(pixel / zoom) : QPoint(-1, -1);
}

void TMapCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (!playback) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    // Only the exposed part is scaled: a frame's few changed cells cost a few cells.
    const QRect exposed = event->rect();
    // Adding one pixel at the bottom right takes in an image pixel that is only partly exposed.
    const QRect source(exposed.topLeft() / zoom, (exposed.bottomRight() / zoom) + QPoint(1, 1));
    // Clipped to the picture so that an exposure beyond its edge reads no pixels outside the
    // image.
    const QRect clipped = source & playback->Picture().rect();
    painter.drawImage(QRect(clipped.topLeft() * zoom, clipped.size() * zoom), playback->Picture(), clipped);
    if (hasFocus()) {
        painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        // The dashed frame marks the keyboard cell, and only while the canvas has focus.
        painter.drawRect(OnScreen(QRect(current, QSize(1, 1))).adjusted(0, 0, -1, -1));
    }
    if (!selection.isEmpty()) {
        painter.setPen(QPen(Qt::yellow, 2));
        painter.setBrush(Qt::NoBrush);
        // Inset by one pixel so that the 2-pixel pen stays within the selected cells.
        painter.drawRect(OnScreen(selection).adjusted(1, 1, -1, -1));
    }
}

void TMapCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const QPoint cell = CellAt(event->position().toPoint());
    // A negative x is the no-cell mark, so presses outside the map are ignored.
    if (cell.x() < 0)
        return;
    pressed = cell;
    dragged = false;
}

void TMapCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint cell = CellAt(event->position().toPoint());
    // Hovered is emitted on every move, also with (-1, -1) off the map.
    emit Hovered(cell);
    if (!pressed || cell.x() < 0)
        return;
    // Once the pointer leaves the pressed cell, the press counts as a drag even if it comes back.
    if (cell != *pressed)
        dragged = true;
    if (dragged)
        SetSelection(QRect(*pressed, cell).normalized());
}

void TMapCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressed)
        return QWidget::mouseReleaseEvent(event);
    // A press released without a drag chooses its cell; after a drag the selection stays instead.
    if (!dragged)
        emit CellChosen(*pressed);
    pressed.reset();
}

void TMapCanvas::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // (-1, -1) tells listeners the pointer has left the map.
    emit Hovered({ -1, -1 });
}

void TMapCanvas::MoveCurrent(QPoint by)
{
    if (!playback)
        return;
    const QRect before = OnScreen(QRect(current, QSize(1, 1)));
    // The keyboard cell stays inside the grid; e.g. Left at column 0 keeps column 0.
    current.setX(std::clamp(current.x() + by.x(), 0, playback->Grid().Columns() - 1));
    current.setY(std::clamp(current.y() + by.y(), 0, playback->Grid().Rows() - 1));
    const QRect after = OnScreen(QRect(current, QSize(1, 1)));
    // Both the old and the new cell are repainted so the dashed frame moves.
    update(before);
    update(after);
    // CurrentMoved carries the new cell in widget pixels, Hovered carries it in cells as the mouse
    // does.
    emit CurrentMoved(after);
    emit Hovered(current);
}

void TMapCanvas::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        return MoveCurrent({ -1, 0 });
    case Qt::Key_Right:
        return MoveCurrent({ 1, 0 });
    case Qt::Key_Up:
        return MoveCurrent({ 0, -1 });
    case Qt::Key_Down:
        return MoveCurrent({ 0, 1 });
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Without playback the key is consumed but nothing is chosen.
        if (playback)
            emit CellChosen(current);
        return;
    case Qt::Key_Escape:
        // Escape is consumed only when it clears a selection; otherwise the base class gets it.
        if (!selection.isEmpty())
            return ClearSelection();
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}
