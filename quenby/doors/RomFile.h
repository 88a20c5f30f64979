#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The ROM file, open for one command: construct it at the start of the
// command and let it close at the end. Nothing is cached; every write is in
// the file when the call returns.
//
// No access ever touches bytes outside the file:
// - reads return exactly the bytes asked for; the part before offset 0 or
//   past the end reads as zeros;
// - writes and fills happen only when the whole range lies inside the file,
//   otherwise they raise EOutsideRomFile and write nothing.
// Opening or I/O failures raise EQuenbyFileError.
class RomFile {
public:
    explicit RomFile(const QString& path);
    RomFile(const RomFile&) = delete;
    RomFile& operator=(const RomFile&) = delete;

    qint64 Size() const { return size; }
    const QString& Path() const { return path; }
    bool Contains(qint64 offset, qint64 count) const;

    QByteArray Read(qint64 offset, qint64 count);
    quint8 ReadByte(qint64 offset);
    quint32 ReadWord(qint64 offset);

    void Write(qint64 offset, const QByteArray& bytes);
    void WriteWord(qint64 offset, quint32 value);
    void Fill(qint64 offset, qint64 count, char value);

private:
    void RequireInside(qint64 offset, qint64 count) const;
    QString path;
    QFile file;
    qint64 size = 0;
};
