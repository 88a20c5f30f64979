// SPDX-License-Identifier: GPL-2.0-or-later
#include "PictureFormats.h"

#include "WholeFile.h"

#include <QFileInfo>

namespace {
QList<TPictureFormat>& Formats()
{
    // The list is built on first use and kept for the program's run, so registrations add to or
    // change this one list.
    static QList<TPictureFormat> formats {
        { QStringLiteral("bmp"), QStringLiteral("Bitmap"), "BMP" },
        // The image dialogs offer ".dib"; Qt reads and writes it as a Windows bitmap.
        { QStringLiteral("dib"), QStringLiteral("Device Intependent Bitmap"), "BMP" },
        { QStringLiteral("png"), QStringLiteral("Portable Network Graphics"), "PNG" },
        { QStringLiteral("jpg"), QStringLiteral("JPEG/JPG"), "JPG" },
        { QStringLiteral("jpeg"), QStringLiteral("JPEG/JPG"), "JPG" },
    };
    return formats;
}
} // namespace

void RegisterPictureFormat(const QString& extension, const QString& description, const QByteArray& qtFormat)
{
    // Lower-casing here and in PictureFormatForFile makes the match ignore case.
    const QString ext = extension.toLower();
    for (TPictureFormat& f : Formats()) {
        if (f.Extension == ext) {
            // A replaced entry keeps its place in the list; a new one goes last.
            f = { ext, description, qtFormat };
            return;
        }
    }
    Formats().append({ ext, description, qtFormat });
}

QList<TPictureFormat> PictureFormats()
{
    // This returns a copy, so callers cannot change the registered list through it.
    return Formats();
}

QByteArray PictureFormatForFile(const QString& fileName)
{
    // The suffix is what follows the last dot: "a.b.PNG" gives "png". A name without a dot gives
    // an empty suffix, which matches no entry.
    const QString ext = QFileInfo(fileName).suffix().toLower();
    for (const TPictureFormat& f : Formats())
        if (f.Extension == ext)
            return f.QtFormat;
    return {};
}

QImage LoadPicture(const QString& fileName)
{
    const QByteArray format = PictureFormatForFile(fileName);
    // A null format pointer leaves the choice of reader to Qt.
    QImage image(fileName, format.isEmpty() ? nullptr : format.constData());
    return image;
}

bool SavePicture(const QImage& image, const QString& fileName)
{
    // The reason is dropped; only whether it is empty counts.
    return WritePicture(image, fileName).isEmpty();
}

QString WritePicture(const QImage& image, const QString& fileName)
{
    return ReplaceFileWithPicture(fileName, image, PictureFormatForFile(fileName));
}
