// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QLabel>

// An image control that stretches its picture over its size pixel for pixel
// (each picture pixel a sharp block), as tile graphics are meant to be seen.
class TPixelImage : public QLabel {
    Q_OBJECT

public:
    explicit TPixelImage(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
