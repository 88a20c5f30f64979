// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

// A picture surface with persistent drawing: what is drawn into Image() stays
// until cleared, and painting only shows it. Reports mouse presses with the
// button pressed and the point in pixels.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    PictureBox(QWidget* parent, const QColor& background);

    // Sets the size of the control and its picture; the picture starts cleared.
    void SetPictureSize(int width, int height);
    QImage& Image() { return image; }
    const QImage& Image() const { return image; }
    // Fills the picture with its background colour.
    void Clear();
    void DrawImage(QPoint at, const QImage& picture);
    QColor Background() const { return background; }

signals:
    void MouseDown(Qt::MouseButton button, QPoint at);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QColor background;
    QImage image;
};
