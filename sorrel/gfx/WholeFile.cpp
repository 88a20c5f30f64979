// SPDX-License-Identifier: GPL-2.0-or-later
#include "WholeFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

namespace {
QString WriteFault(const QString& fileName, const QString& reason)
{
    return QStringLiteral("\"%1\" could not be written: %2").arg(fileName, reason);
}
} // namespace

QString ReplaceFileContents(const QString& fileName, const QByteArray& bytes)
{
    // QSaveFile writes to a separate file and puts it in place only on commit, so cancelWriting
    // leaves any old file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return WriteFault(fileName, file.errorString());
    // A short write reports no error, and commit() succeeds (renaming an empty
    // file over the old one) after a failed flush: flush first and look at
    // every result.
    const qint64 written = file.write(bytes);
    if (written != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        const QString reason = file.error() != QFileDevice::NoError
            ? file.errorString()
            : QStringLiteral("only %1 of %2 bytes fit (is the disk full?)").arg(qMax<qint64>(written, 0)).arg(bytes.size());
        file.cancelWriting();
        return WriteFault(fileName, reason);
    }
    if (!file.commit() || file.error() != QFileDevice::NoError)
        return WriteFault(fileName, file.errorString());
    // The size on disk is checked after the commit. A file of any other size is removed and
    // reported.
    if (QFileInfo(fileName).size() != bytes.size()) {
        QFile::remove(fileName);
        return WriteFault(fileName, QStringLiteral("the file on disk is not %1 bytes long").arg(bytes.size()));
    }
    return {};
}

QString ReplaceFileWithPicture(const QString& fileName, const QImage& image, const QByteArray& qtFormat)
{
    QByteArray bytes;
    // The picture is encoded into memory first, so a failed encoding never touches the file.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Without a registered format, the suffix as written in the name is passed as the Qt format.
    QImageWriter writer(&buffer, qtFormat.isEmpty() ? QFileInfo(fileName).suffix().toLatin1() : qtFormat);
    if (!writer.write(image))
        return WriteFault(fileName, writer.errorString());
    return ReplaceFileContents(fileName, bytes);
}
