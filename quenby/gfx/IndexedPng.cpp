// SPDX-License-Identifier: GPL-2.0-or-later
#include "IndexedPng.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <png.h>

namespace quenby {

namespace {
// Bounds for what a file may make us allocate: far above any door sheet,
// far below what would exhaust the machine.
constexpr png_uint_32 MaxSide = 65535;
// 2^26 pixels, checked against width × height before any pixel buffer is allocated. Files over 256
// MiB are refused before they are read.
constexpr quint64 MaxPixels = quint64(1) << 26;
constexpr qint64 MaxFileBytes = qint64(256) << 20;

struct MemoryInput {
    const uchar* Data = nullptr;
    size_t Size = 0;
    size_t Position = 0;
};

// Position never passes Size, because a request larger than what remains raises png_error. That
// call longjmps back to Decode's setjmp, so the memcpy runs only on a full request.
void ReadFromMemory(png_structp png, png_bytep out, size_t count)
{
    auto* input = static_cast<MemoryInput*>(png_get_io_ptr(png));
    if (count > input->Size - input->Position)
        png_error(png, "the file ends too early");
    std::memcpy(out, input->Data + input->Position, count);
    input->Position += count;
}

// libpng warns about palette indices beyond the palette; those are reported
// by CheckSixteenColors in words the user understands.
void IgnoreWarning(png_structp, png_const_charp) { }

// Plain data with fixed arrays and no destructor, so a longjmp out of libpng leaves it consistent.
// Error is zero-filled, so it is always terminated.
struct Decoded {
    bool Palette = false;
    png_uint_32 Width = 0;
    png_uint_32 Height = 0;
    int PaletteEntries = 0;
    png_color PaletteColors[256] {};
    char Error[160] {};
};

// Copies at most 159 characters, which leaves the last zero of Error in place, then jumps back to
// Decode, which returns false.
void KeepError(png_structp png, png_const_charp message)
{
    auto* decoded = static_cast<Decoded*>(png_get_error_ptr(png));
    std::strncpy(decoded->Error, message, sizeof decoded->Error - 1);
    png_longjmp(png, 1);
}

// libpng leaves by longjmp on errors, so every object with a destructor
// lives in the caller; pixels and rows are only resized here.
bool Decode(png_structp png, png_infop info, Decoded& decoded, std::vector<quint8>& pixels,
    std::vector<png_bytep>& rows)
{
    // A later png_error or KeepError lands here with a non-zero value, and Decode then reports
    // failure.
    if (setjmp(png_jmpbuf(png)))
        return false;
    // The side limits stop libpng before it allocates anything for huge headers.
    png_set_user_limits(png, MaxSide, MaxSide);
    // Benign errors become warnings, which IgnoreWarning drops, so slightly damaged files still
    // load.
    png_set_benign_errors(png, 1);
    png_read_info(png, info);
    // Returning true with Palette still false makes ReadIndexedPng answer NotIndexed rather than
    // Failed.
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE)
        return true;
    decoded.Palette = true;
    decoded.Width = png_get_image_width(png, info);
    decoded.Height = png_get_image_height(png, info);
    if (quint64(decoded.Width) * decoded.Height > MaxPixels)
        png_error(png, "the image is too large");
    png_colorp palette = nullptr;
    int entries = 0;
    // Without a PLTE chunk the palette stays empty, and every pixel then lies beyond it for the
    // caller's checks.
    if (png_get_PLTE(png, info, &palette, &entries) == PNG_INFO_PLTE) {
        decoded.PaletteEntries = std::clamp(entries, 0, 256);
        std::copy_n(palette, decoded.PaletteEntries, decoded.PaletteColors);
    }
    // Packing spreads 1-, 2- and 4-bit pixels to one byte each while keeping their raw numbers.
    if (png_get_bit_depth(png, info) < 8)
        png_set_packing(png); // one colour number a byte
    // Lets png_read_image combine interlaced passes into whole rows.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // After the transforms each row must be exactly one byte a pixel, which the row pointers below
    // assume.
    if (png_get_rowbytes(png, info) != decoded.Width)
        png_error(png, "unexpected row size");
    // The vectors belong to the caller, so a longjmp during png_read_image leaks nothing.
    pixels.resize(size_t(decoded.Width) * decoded.Height);
    rows.resize(decoded.Height);
    for (png_uint_32 y = 0; y < decoded.Height; ++y)
        rows[y] = pixels.data() + size_t(y) * decoded.Width;
    png_read_image(png, rows.data());
    return true;
}

// The result keeps its default Kind, which is Failed.
IndexedPngRead Failed(const QString& fileName, const QString& reason)
{
    IndexedPngRead result;
    result.Error = QStringLiteral("Cannot read the image \"%1\": %2").arg(fileName, reason);
    return result;
}
} // namespace

// Negative sizes clamp to 0, and every pixel starts as colour 0.
IndexedPicture::IndexedPicture(int width, int height, QList<QRgb> colors)
    : Width(std::max(width, 0))
    , Height(std::max(height, 0))
    , Pixels(size_t(Width) * size_t(Height), 0)
    , Colors(std::move(colors))
{
}

// The palette size is checked first. Then the first pixel above 15 is reported as x = index mod
// Width, y = index div Width. For example, index 100 in a 48-wide picture is (4, 2).
QString CheckSixteenColors(const IndexedPicture& picture)
{
    if (picture.Colors.size() > 16)
        return QStringLiteral("The image has %1 colours in its palette; an indexed image of at most 16 "
                              "colours is needed. Nothing was changed.")
            .arg(picture.Colors.size());
    const auto beyond
        = std::find_if(picture.Pixels.begin(), picture.Pixels.end(), [](quint8 v) { return v > 15; });
    if (beyond != picture.Pixels.end()) {
        const qsizetype at = beyond - picture.Pixels.begin();
        return QStringLiteral(
            "The image uses colour number %1 at pixel (%2, %3); only colour numbers 0 to 15 "
            "are allowed. Nothing was changed.")
            .arg(*beyond)
            .arg(at % picture.Width)
            .arg(at / picture.Width);
    }
    return {};
}

QString WriteIndexedPng(const IndexedPicture& picture, const QString& fileName)
{
    const qsizetype entries = picture.Colors.size();
    // Refuses empty pictures, a palette outside 1..256 entries, and a pixel count that does not
    // match the size.
    if (picture.Width <= 0 || picture.Height <= 0 || entries < 1 || entries > 256
        || picture.Pixels.size() != size_t(picture.Width) * size_t(picture.Height))
        return QStringLiteral("There is no picture to write.");
    // Every colour number must have a palette entry, or libpng would map pixels to nothing.
    if (std::any_of(picture.Pixels.begin(), picture.Pixels.end(), [&](quint8 v) { return v >= entries; }))
        return QStringLiteral("The picture uses a colour number beyond its palette.");
    // libpng takes the colour map as packed RGB triplets in palette order, so duplicate colours
    // stay separate entries.
    std::vector<quint8> colormap;
    for (QRgb c : picture.Colors) {
        colormap.push_back(quint8(qRed(c)));
        colormap.push_back(quint8(qGreen(c)));
        colormap.push_back(quint8(qBlue(c)));
    }
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture.Width);
    image.height = png_uint_32(picture.Height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = png_uint_32(entries);
    png_alloc_size_t size = 0;
    // The first call only measures; the writer picks 4 bits a pixel for 16 entries.
    if (!png_image_write_to_memory(
            &image, nullptr, &size, 0, picture.Pixels.data(), picture.Width, colormap.data()))
        return QString::fromLatin1(image.message);
    QByteArray bytes(qsizetype(size), '\0');
    if (!png_image_write_to_memory(
            &image, bytes.data(), &size, 0, picture.Pixels.data(), picture.Width, colormap.data()))
        return QString::fromLatin1(image.message);
    // The measured size is an upper bound; the second call reports the size actually written.
    bytes.truncate(qsizetype(size));
    // QSaveFile replaces the file only on commit, so a failed write leaves the old file untouched.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("The image could not be written to \"%1\": %2")
            .arg(fileName, file.errorString());
    return {};
}

IndexedPngRead ReadIndexedPng(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Failed(fileName, file.errorString());
    // The size is checked before readAll, so a huge file is never loaded into memory.
    if (file.size() > MaxFileBytes)
        return Failed(fileName, QStringLiteral("the file is too large"));
    const QByteArray bytes = file.readAll();
    // A file without the PNG signature, such as a bitmap, is NotIndexed, not a read failure.
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.constData()), 0, 8) != 0) {
        IndexedPngRead other; // a bitmap or another kind of picture
        other.Kind = IndexedPngRead::Kind::NotIndexed;
        return other;
    }

    Decoded decoded;
    std::vector<quint8> pixels;
    std::vector<png_bytep> rows;
    MemoryInput input { reinterpret_cast<const uchar*>(bytes.constData()), size_t(bytes.size()), 0 };
    // The error pointer is decoded, so KeepError can store its message there. Warnings go to
    // IgnoreWarning.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &decoded, KeepError, IgnoreWarning);
    if (!png)
        return Failed(fileName, QStringLiteral("out of memory"));
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return Failed(fileName, QStringLiteral("out of memory"));
    }
    png_set_read_fn(png, &input, ReadFromMemory);
    const bool ok = Decode(png, info, decoded, pixels, rows);
    // The read struct is destroyed on success and on failure alike, before the result is looked
    // at.
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok)
        return Failed(fileName, QString::fromLatin1(decoded.Error));

    IndexedPngRead result;
    if (!decoded.Palette) {
        result.Kind = IndexedPngRead::Kind::NotIndexed;
        return result;
    }
    result.Kind = IndexedPngRead::Kind::Indexed;
    QList<QRgb> colors;
    // Each palette entry becomes an opaque QRgb, in order. Entries beyond PaletteEntries are never
    // read.
    for (int i = 0; i < decoded.PaletteEntries; ++i) {
        const png_color& c = decoded.PaletteColors[i];
        colors.append(qRgb(c.red, c.green, c.blue));
    }
    result.Picture.Width = int(decoded.Width);
    result.Picture.Height = int(decoded.Height);
    result.Picture.Pixels = std::move(pixels);
    result.Picture.Colors = std::move(colors);
    return result;
}

} // namespace quenby
