// SPDX-License-Identifier: GPL-2.0-or-later
// Image import (an image file and the ".pal" file beside it). Input: one byte
// choosing the image file's extension, one for the palette file's length
// (255 means no palette file), that many palette bytes, then the image file. Properties: without a palette
// file nothing changes and the user is told; an image that does not read
// raises EInOutError and changes nothing; else the tiles are what matching
// each pixel against palette 0 of the file gives (even pixels the highest
// matching colour number, odd ones the lowest, others the nearest colour), tile after tile,
// at most 2048 tiles, and the bytes after them stay as they were.
#include "FuzzSupport.h"

#include "gfx/Gfx.h"
#include "rom/Errors.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <array>
#include <memory>

namespace {

// Colour n of palette 0 in a ".pal" file (blue, green, red, 0); black when the file is too short.
std::array<QRgb, 16> PaletteOfFile(const QByteArray& pal)
{
    std::array<QRgb, 16> colors {};
    for (int n = 0; n < 16; ++n) {
        colors[n] = 0;
        if (4 * n + 4 <= pal.size())
            colors[n] = qRgb(quint8(pal[4 * n + 2]), quint8(pal[4 * n + 1]), quint8(pal[4 * n]));
    }
    return colors;
}

int SquaredDistance(QRgb a, QRgb b)
{
    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    return dr * dr + dg * dg + db * db;
}

// The nearest palette colours (the equal ones when there are), even pixels the highest of them.
quint8 Nibble(QRgb pixel, const std::array<QRgb, 16>& colors, bool even)
{
    int nearest = SquaredDistance(pixel, colors[0]);
    for (int n = 1; n < 16; ++n)
        nearest = std::min(nearest, SquaredDistance(pixel, colors[n]));
    int found = -1;
    for (int n = 0; n < 16; ++n)
        if (SquaredDistance(pixel, colors[n]) == nearest && (found < 0 || even))
            found = n;
    return quint8(found);
}

} // namespace

// Qt leaves the pixels of some damaged files unset (a BMP shorter than its
// header says). Every allocation filled with one byte makes them the same in
// each reading, so that the import can still be compared with the reference.
extern "C" const char* __asan_default_options()
{
    return "max_malloc_fill_size=268435456";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitFuzzedQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    static FuzzFiles files;
    static const char* const extensions[] = { ".bmp", ".png", ".jpg", ".jpeg" };
    const QString extension = QString::fromLatin1(extensions[data[0] % 4]);
    const bool withPalette = data[1] != 0xFF;
    const size_t palSize = withPalette ? std::min<size_t>(data[1], size - 2) : 0;
    const QByteArray pal = FuzzBytes(data + 2, palSize);
    const QByteArray imageBytes = FuzzBytes(data + 2 + palSize, size - 2 - palSize);

    // The image of the last input goes, so that only one image file is there.
    for (const char* old : extensions)
        QFile::remove(files.Path(QStringLiteral("image") + QString::fromLatin1(old)));
    const QString imageName = files.Write(QStringLiteral("image") + extension, imageBytes);
    const QString palName = TGFX::PaletteFileOf(imageName);
    FUZZ_CHECK(palName == files.Path(QStringLiteral("image.pal")), palName);
    QFile::remove(palName);
    if (withPalette)
        files.Write(QStringLiteral("image.pal"), pal);

    auto gfx = std::make_unique<TGFX>();
    for (qsizetype i = 0; i < TGFX::DataSize; ++i)
        gfx->Data[i] = quint8(i * 7 + 3);
    const auto before = gfx->Data;
    FuzzMessages messages;
    bool loaded = false;
    bool raised = false;
    try {
        loaded = gfx->LoadFromImageFile(imageName, BuiltInText);
    } catch (const EInOutError&) {
        raised = true;
    }
    // The pixels as Qt reads the file (format from the content, as the import does).
    const auto readImage = [&] {
        QImageReader reader(imageName);
        reader.setDecideFormatFromContent(true);
        return reader.read().convertToFormat(QImage::Format_RGB32);
    };
    const QImage image = readImage();

    if (!withPalette) {
        FUZZ_CHECK(
            !loaded && !raised && messages.Errors() == 1, QStringLiteral("missing palette file not told"));
    } else {
        FUZZ_CHECK(raised == image.isNull(),
            QStringLiteral("raised %1, image null %2").arg(raised).arg(image.isNull()));
        FUZZ_CHECK(loaded == !raised, QString());
    }
    if (!loaded) {
        FUZZ_CHECK(gfx->Data == before && gfx->WidthInTiles == 16 && gfx->HeightInTiles == 32,
            QStringLiteral("a refused import changed the tiles"));
        return 0;
    }

    FUZZ_CHECK(gfx->WidthInTiles == image.width() / 8 && gfx->HeightInTiles == image.height() / 8,
        QStringLiteral("%1 x %2 tiles of %3 x %4 pixels")
            .arg(gfx->WidthInTiles)
            .arg(gfx->HeightInTiles)
            .arg(image.width())
            .arg(image.height()));
    // Unset pixels that still differ between readings: nothing fixed to compare with.
    if (image != readImage())
        return 0;
    const auto colors = PaletteOfFile(pal);
    qint64 index = 0;
    for (int ty = 0; ty < image.height() / 8; ++ty)
        for (int tx = 0; tx < image.width() / 8; ++tx)
            for (int r = 0; r < 8; ++r)
                for (int c = 0; c < 8; c += 2, ++index) {
                    if (index >= TGFX::DataSize)
                        return 0;
                    const int x = tx * 8 + c, y = ty * 8 + r;
                    const quint8 expected = Nibble(image.pixel(x, y), colors, true)
                        | Nibble(image.pixel(x + 1, y), colors, false) << 4;
                    FUZZ_CHECK(gfx->Data[index] == expected,
                        QStringLiteral("byte %1: %2, expected %3")
                            .arg(index)
                            .arg(gfx->Data[index])
                            .arg(expected));
                }
    FUZZ_CHECK(std::equal(gfx->Data.begin() + index, gfx->Data.end(), before.begin() + index),
        QStringLiteral("bytes after the image changed"));
    return 0;
}
