// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QList>
#include <QRgb>
#include <QString>
#include <vector>

// Sorrel has a reader of the same name and argument (sorrel/gfx/IndexedPng.h):
// in Quenby's namespace the two never meet at link time, where a program or
// benchmark links both cores.
namespace quenby {

// A picture of colour numbers with the colours they stand for, as pixel
// artists' tools keep it: the numbers are the data, the palette only shows them.
struct IndexedPicture {
    int Width = 0;
    int Height = 0;
    std::vector<quint8> Pixels; // Width * Height colour numbers, row after row
    QList<QRgb> Colors; // the palette entries, in order (opaque)

    IndexedPicture() = default;
    IndexedPicture(int width, int height, QList<QRgb> colors);

    quint8 At(int x, int y) const { return Pixels[size_t(y) * size_t(Width) + size_t(x)]; }
    void Set(int x, int y, quint8 colorNr) { Pixels[size_t(y) * size_t(Width) + size_t(x)] = colorNr; }
};

// A door's tiles use 16 colours; a picture that needs more cannot be taken
// by its numbers. Empty when every entry and pixel fits, else a message
// that names the fault.
QString CheckSixteenColors(const IndexedPicture& picture);

// Writes a PNG of colour type "palette", 4 bits a pixel, with exactly the
// picture's palette (duplicate colours included), replacing the file only
// when all of it is written. Every pixel must be below Colors.size() (at most 16).
// Empty on success, else the reason.
QString WriteIndexedPng(const IndexedPicture& picture, const QString& fileName);

struct IndexedPngRead {
    enum class Kind { Indexed, NotIndexed, Failed };
    Kind Kind = Kind::Failed;
    IndexedPicture Picture; // for Indexed: the raw colour numbers, unchecked
    QString Error; // for Failed
};

// Reads a PNG file. A palette PNG (1, 2, 4 or 8 bits) gives its colour
// numbers exactly as stored, even those beyond its palette, so that the caller
// can refuse them; any other PNG, and a file that is no PNG, is NotIndexed.
IndexedPngRead ReadIndexedPng(const QString& fileName);

} // namespace quenby

using quenby::CheckSixteenColors;
using quenby::IndexedPicture;
using quenby::IndexedPngRead;
using quenby::ReadIndexedPng;
using quenby::WriteIndexedPng;
