// SPDX-License-Identifier: GPL-2.0-or-later
#include "DemoCanvas.h"

#include <cmath>

// Width times height is taken in qsizetype. fill is stored as given, without the mask that Set
// applies.
TDemoCanvas::TDemoCanvas(int width, int height, quint8 fill)
    : width(width)
    , height(height)
    , pixels(qsizetype(width) * height, fill)
{
}

// Row-major, y * width + x, with no bounds check, so callers must pass points inside the canvas.
quint8 TDemoCanvas::At(int x, int y) const
{
    return pixels[qsizetype(y) * width + x];
}

// Only the low nibble is kept, so 0x1C is stored as 12.
void TDemoCanvas::Set(int x, int y, quint8 colour)
{
    if (x >= 0 && y >= 0 && x < width && y < height)
        pixels[qsizetype(y) * width + x] = colour & 0x0F;
}

void TDemoCanvas::FillRect(int x, int y, int w, int h, quint8 colour)
{
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            Set(xx, yy, colour);
}

void TDemoCanvas::FillCircle(double cx, double cy, double radius, quint8 colour)
{
    for (int y = int(std::floor(cy - radius)); y <= int(std::ceil(cy + radius)); ++y)
        for (int x = int(std::floor(cx - radius)); x <= int(std::ceil(cx + radius)); ++x) {
            const double dx = x + 0.5 - cx;
            const double dy = y + 0.5 - cy;
            if (dx * dx + dy * dy <= radius * radius)
                Set(x, y, colour);
        }
}

// A partial tile at the right or bottom edge is dropped. Pixels 3 and 9 side by side give the byte
// 0x93.
QByteArray TDemoCanvas::ToTiles() const
{
    QByteArray tiles;
    for (int ty = 0; ty < height / 8; ++ty)
        for (int tx = 0; tx < width / 8; ++tx)
            for (int row = 0; row < 8; ++row)
                for (int pair = 0; pair < 4; ++pair) {
                    const int x = tx * 8 + pair * 2;
                    const int y = ty * 8 + row;
                    tiles.append(char(At(x, y) | (At(x + 1, y) << 4)));
                }
    return tiles;
}

// Unsigned arithmetic wraps. The low 16 bits divided by 65535 give a value from 0 to 1, both ends
// included.
double DemoNoise(int x, int y, int seed)
{
    quint32 h = quint32(x) * 374761393u + quint32(y) * 668265263u + quint32(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return double(h & 0xFFFF) / 65535.0;
}
