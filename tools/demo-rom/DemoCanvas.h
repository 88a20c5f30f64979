// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QList>

// A small picture of colour numbers (0..15), drawn procedurally and cut into
// GBA 4bpp tiles.
class TDemoCanvas {
public:
    TDemoCanvas(int width, int height, quint8 fill = 0);

    int Width() const { return width; }
    int Height() const { return height; }
    quint8 At(int x, int y) const;
    void Set(int x, int y, quint8 colour); // ignored outside the canvas
    void FillRect(int x, int y, int w, int h, quint8 colour);
    void FillCircle(double cx, double cy, double radius, quint8 colour);

    // The tiles row by row, left to right: tile t is column t mod (width / 8),
    // row t div (width / 8). 32 bytes a tile, low nibble the left pixel.
    QByteArray ToTiles() const;

private:
    int width;
    int height;
    QList<quint8> pixels;
};

// Deterministic noise in 0..1 for a pixel, so every run draws the same picture.
double DemoNoise(int x, int y, int seed);
