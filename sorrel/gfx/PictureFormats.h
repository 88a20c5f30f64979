// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

// The picture file formats the image dialogs offer, by file extension. Qt
// decides a file's format from its extension when writing, so extensions it
// does not know (like "dib") are registered here with the Qt format that
// reads and writes them.
struct TPictureFormat {
    QString Extension; // lower case, without the dot
    QString Description;
    QByteArray QtFormat;
};

// Adds or replaces the format for extension (compared without regard to case).
void RegisterPictureFormat(const QString& extension, const QString& description, const QByteArray& qtFormat);

QList<TPictureFormat> PictureFormats();

// The Qt format for fileName's extension; empty when the extension is not registered.
QByteArray PictureFormatForFile(const QString& fileName);

// Read and write in the registered format of the file's extension (Qt's own
// choice when the extension is not registered). A null image or false on failure.
QImage LoadPicture(const QString& fileName);
bool SavePicture(const QImage& image, const QString& fileName);
// The same write, all or nothing (WholeFile.h): empty on success, else the reason.
QString WritePicture(const QImage& image, const QString& fileName);
