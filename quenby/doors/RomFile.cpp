#include "doors/RomFile.h"

#include "support/FileErrors.h"

#include <QFileInfo>
#include <QtEndian>
#include <algorithm>

RomFile::RomFile(const QString& path)
    : path(path)
    , file(path)
{
    // QFile would create a missing file when opened for writing.
    if (!QFileInfo(path).isFile())
        throw EQuenbyFileError(QStringLiteral("The file \"%1\" does not exist.").arg(path));
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)
        && !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw EQuenbyFileError(QStringLiteral("Cannot open \"%1\": %2").arg(path, file.errorString()));
    size = file.size();
}

bool RomFile::Contains(qint64 offset, qint64 count) const
{
    return offset >= 0 && count >= 0 && offset <= size && count <= size - offset;
}

QByteArray RomFile::Read(qint64 offset, qint64 count)
{
    QByteArray result(qMax<qint64>(count, 0), '\0');
    const qint64 first = std::max<qint64>(offset, 0);
    const qint64 end = std::min(size, offset + result.size());
    if (first >= end)
        return result;
    if (!file.seek(first) || file.read(result.data() + (first - offset), end - first) != end - first)
        throw EQuenbyFileError(QStringLiteral("Cannot read \"%1\": %2").arg(path, file.errorString()));
    return result;
}

quint8 RomFile::ReadByte(qint64 offset)
{
    return static_cast<quint8>(Read(offset, 1)[0]);
}

quint32 RomFile::ReadWord(qint64 offset)
{
    return qFromLittleEndian<quint32>(Read(offset, 4).constData());
}

void RomFile::RequireInside(qint64 offset, qint64 count) const
{
    if (!Contains(offset, count))
        throw EOutsideRomFile(QStringLiteral("%1 bytes at 0x%2 lie outside the ROM file (%3 bytes).")
                                  .arg(count)
                                  .arg(QString::number(offset, 16).toUpper())
                                  .arg(size));
}

void RomFile::Write(qint64 offset, const QByteArray& bytes)
{
    RequireInside(offset, bytes.size());
    if (bytes.isEmpty())
        return;
    if (!file.isWritable() || !file.seek(offset) || file.write(bytes) != bytes.size() || !file.flush())
        throw EQuenbyFileError(QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()));
}

void RomFile::WriteWord(qint64 offset, quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    Write(offset, bytes);
}

void RomFile::Fill(qint64 offset, qint64 count, char value)
{
    RequireInside(offset, count);
    Write(offset, QByteArray(count, value));
}
