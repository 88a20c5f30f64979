// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

// An outlined square drawn over another control; clicks go through it to the control below.
class ShapeOutline : public QWidget {
public:
    ShapeOutline(QWidget* parent, const QColor& borderColor);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor borderColor;
};
