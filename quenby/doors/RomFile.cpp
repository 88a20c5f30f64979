// SPDX-License-Identifier: GPL-2.0-or-later
#include "doors/RomFile.h"

#include "edits/RomJournal.h"
#include "support/FileErrors.h"

#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {
// Whether path still names the file open as file: not removed, and not
// replaced by another file (a save of another program renames its new file
// over the old), so a write would reach the ROM the user sees.
bool PathStillNamesOpenFile(const QString& path, const QFile& file)
{
#ifdef Q_OS_UNIX
    struct stat named {
    }, open {};
    return ::stat(QFile::encodeName(path).constData(), &named) == 0 && ::fstat(file.handle(), &open) == 0
        && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
#else
    Q_UNUSED(file);
    return QFileInfo::exists(path);
#endif
}
} // namespace

RomFile::RomFile(const QString& path)
    : path(path)
    , file(std::make_unique<QFile>(path))
{
    // QFile would create a missing file when opened for writing; a pipe or a
    // device could keep a read waiting for ever.
    const QFileInfo info(path);
    if (!info.exists())
        throw EQuenbyFileError(QStringLiteral("The file \"%1\" does not exist.").arg(path));
    if (!info.isFile())
        throw EQuenbyFileError(
            QStringLiteral("\"%1\" is not a ROM file (it is a folder, a pipe or a device).").arg(path));
    if (!file->open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        readOnlyReason = file->errorString();
        if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            throw EQuenbyFileError(QStringLiteral("Cannot open \"%1\": %2").arg(path, file->errorString()));
    }
    const qint64 size = file->size();
    if (size > MaxSize)
        throw EQuenbyFileError(QStringLiteral("\"%1\" (%2 bytes) is too large to be a Game Boy Advance ROM.")
                                   .arg(path)
                                   .arg(size));
    view = QByteArray(size, Qt::Uninitialized);
    // A file shortened while it is read gives fewer bytes: refused, not padded.
    if (size > 0 && file->read(view.data(), size) != size)
        throw EQuenbyFileError(
            QStringLiteral("Cannot read \"%1\": it changed while it was read. Try again.").arg(path));
}

RomFile::RomFile(InMemory, QByteArray bytes)
    : view(std::move(bytes))
{
    if (view.size() > MaxSize)
        view.clear();
}

RomFile RomFile::FromBytes(QByteArray bytes)
{
    return RomFile(InMemory {}, std::move(bytes));
}

RomFile::~RomFile() = default;

bool RomFile::Contains(qint64 offset, qint64 count) const
{
    return offset >= 0 && count >= 0 && offset <= Size() && count <= Size() - offset;
}

QByteArray RomFile::Read(qint64 offset, qint64 count) const
{
    QByteArray result(qMax<qint64>(count, 0), '\0');
    // Compared before adding, so no offset can overflow the sum.
    if (result.isEmpty() || offset >= Size() || offset <= -result.size())
        return result;
    const qint64 first = std::max<qint64>(offset, 0);
    const qint64 end = std::min(Size(), offset + result.size());
    std::memcpy(result.data() + (first - offset), view.constData() + first, size_t(end - first));
    return result;
}

quint8 RomFile::ReadByte(qint64 offset) const
{
    return Contains(offset, 1) ? quint8(view[offset]) : 0;
}

quint32 RomFile::ReadWord(qint64 offset) const
{
    return qFromLittleEndian<quint32>(Read(offset, 4).constData());
}

void RomFile::RequireInside(qint64 offset, qint64 count) const
{
    if (!Contains(offset, count))
        throw EOutsideRomFile(QStringLiteral("%1 bytes at 0x%2 lie outside the ROM file (%3 bytes).")
                                  .arg(count)
                                  .arg(QString::number(offset, 16).toUpper())
                                  .arg(Size()));
}

void RomFile::RequireFileUnchanged(qint64 offset, qint64 count) const
{
    if (!PathStillNamesOpenFile(path, *file))
        throw EQuenbyFileError(
            QStringLiteral("\"%1\" was removed or replaced by another file while Quenby had "
                           "it open: nothing more was written. Open it again.")
                .arg(path));
    const qint64 now = file->size();
    QByteArray there(count, '\0');
    const bool same = now == Size() && file->seek(offset) && file->read(there.data(), count) == count
        && there == QByteArrayView(view).sliced(offset, count);
    if (!same)
        throw EQuenbyFileError(
            QStringLiteral("\"%1\" was changed outside Quenby while Quenby had it open (it holds %2 bytes, "
                           "%3 when it was read): nothing more was written. Open it again.")
                .arg(path)
                .arg(now)
                .arg(Size()));
}

void RomFile::Write(qint64 offset, const QByteArray& bytes)
{
    RequireInside(offset, bytes.size());
    if (bytes.isEmpty())
        return;
    // Read-only is known before the journal's first write makes the backup;
    // a change by another program is looked for last, just before the write.
    if (file && !file->isWritable())
        throw EQuenbyFileError(
            QStringLiteral("\"%1\" is read-only (%2): Quenby cannot change it. Nothing was "
                           "written and no backup was made.")
                .arg(path, readOnlyReason));
    if (journal)
        journal->BeforeWrite(offset, Read(offset, bytes.size()));
    if (file)
        RequireFileUnchanged(offset, bytes.size());
    if (file && (!file->seek(offset) || file->write(bytes) != bytes.size() || !file->flush()))
        throw EQuenbyFileError(QStringLiteral("Cannot write \"%1\": %2").arg(path, file->errorString()));
    view.replace(offset, bytes.size(), bytes);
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
