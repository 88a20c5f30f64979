// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Writing a file all or nothing: the file gets every byte or stays as it
// was (an old file is kept, a new one is not left behind empty or cut short).
// Empty on success, else the reason, naming the file.
QString ReplaceFileContents(const QString& fileName, const QByteArray& bytes);

// The picture encoded in the Qt format (by the extension when empty), then
// written as above.
QString ReplaceFileWithPicture(const QString& fileName, const QImage& image, const QByteArray& qtFormat);
