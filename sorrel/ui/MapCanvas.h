// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "maps/MapPlayback.h"

#include <QWidget>

// Draws a map's playback enlarged, repaints only what a frame changed, tells
// which cell is under the pointer, and lets the user drag out a rectangle of
// cells (a click without dragging chooses a cell).
class TMapCanvas : public QWidget {
    Q_OBJECT

public:
    explicit TMapCanvas(QWidget* parent = nullptr);

    void SetPlayback(const TMapPlayback* playback);
    void SetZoom(int zoom);
    int Zoom() const { return zoom; }
    // Repaints the picture rectangles given in picture pixels.
    void Changed(const QList<QRect>& pictureRects);
    // The dragged rectangle in cells; empty for none.
    QRect Selection() const { return selection; }
    void ClearSelection();
    // The keyboard's cell: the arrow keys move it, Space or Enter chooses it.
    QPoint Current() const { return current; }
    QSize sizeHint() const override;

signals:
    void Hovered(QPoint cell); // (-1, -1) when the pointer left the map
    void CellChosen(QPoint cell);
    void SelectionChanged(QRect cells);
    // The keyboard's cell moved to rect (in the canvas's pixels).
    void CurrentMoved(const QRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPoint CellAt(QPoint widgetPixel) const;
    QRect OnScreen(QRect cells) const;
    void SetSelection(QRect cells);
    void MoveCurrent(QPoint by);

    const TMapPlayback* playback = nullptr;
    int zoom = 2;
    QRect selection;
    std::optional<QPoint> pressed; // the cell a drag started at
    bool dragged = false;
    QPoint current { 0, 0 };
};
