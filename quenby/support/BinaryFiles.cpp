// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/BinaryFiles.h"

#include "support/FileErrors.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>

namespace {
void OpenOrThrow(QFile& file, QIODevice::OpenMode mode)
{
    if (!file.open(mode))
        throw EQuenbyFileError(
            QStringLiteral("Cannot open \"%1\": %2").arg(file.fileName(), file.errorString()));
}

// ReadWrite keeps the bytes around the written range. A negative offset is refused before the file
// is opened.
void WriteAt(const QString& path, const QByteArray& bytes, qint64 offset)
{
    if (offset < 0)
        throw EQuenbyFileError(QStringLiteral("Cannot write before the start of \"%1\".").arg(path));
    // ReadWrite creates a missing file and, unlike WriteOnly, never truncates.
    QFile file(path);
    OpenOrThrow(file, QIODevice::ReadWrite);
    if (!file.seek(offset) || file.write(bytes) != bytes.size() || !file.flush())
        throw EQuenbyFileError(QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()));
}
}

// A length of 0 reads the whole file, and a negative length gives an empty buffer. Parts of the
// range before the start or past the end of the file stay 0. For example, with a 100-byte file,
// offset 90 and length 20, 10 bytes are read and 10 zeros follow.
QByteArray ReadBinary(const QString& path, qint64 offset, qint64 length)
{
    QFile file(path);
    OpenOrThrow(file, QIODevice::ReadOnly);
    const qint64 size = file.size();
    QByteArray buffer(length == 0 ? size : std::max<qint64>(length, 0), '\0');
    const qint64 first = std::max<qint64>(offset, 0);
    // Clipping to the file size keeps the read within the file. Writing at first - offset places
    // the data correctly when offset is negative.
    const qint64 end = std::min(size, offset + buffer.size());
    if (first < end
        && (!file.seek(first) || file.read(buffer.data() + (first - offset), end - first) != end - first))
        throw EQuenbyFileError(QStringLiteral("Cannot read \"%1\": %2").arg(path, file.errorString()));
    return buffer;
}

void WriteBinary(const QString& path, const QByteArray& buffer, qint64 offset)
{
    WriteAt(path, buffer, offset);
}

// Unlike WriteBinary, this replaces the whole file, and only once every byte is written.
void ReplaceFileContents(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EQuenbyFileError(QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()));
}

// Marks the range as free by filling it with 0xFF bytes. A negative length writes nothing, but the
// file is still opened and created if missing.
void FillFreeSpace(const QString& path, qint64 offset, qint64 length)
{
    WriteAt(path, QByteArray(std::max<qint64>(length, 0), char(0xFF)), offset);
}
