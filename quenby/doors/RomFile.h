// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>

class RomJournal;

// The ROM, open for one command: construct it at the start of the command and
// let it close at the end. The file is read once, whole, into memory, and every
// read is served from there: another program that shortens, rewrites or
// removes the file meanwhile cannot make a read fail or stop the program (as
// it can with a mapping of the file). Every write goes to the file and to the
// bytes in memory together, so a write is in the file when the call returns
// and in the next read at once.
//
// Before each write the file is checked: it must be open for writing (a
// read-only file is refused before anything, the automatic backup included,
// happens), still as long as when it was read, and still hold the bytes in
// memory where the write goes; otherwise EQuenbyFileError and nothing written.
//
// No access ever touches bytes outside the file:
// - reads return exactly the bytes asked for; the part before offset 0 or
//   past the end reads as zeros;
// - writes and fills happen only when the whole range lies inside the file,
//   otherwise they raise EOutsideRomFile and write nothing.
// Opening or I/O failures raise EQuenbyFileError.
class RomFile {
public:
    // Larger than any offset the windows can show (7 hexadecimal digits), so
    // no Game Boy Advance ROM; refused before anything is allocated.
    static constexpr qint64 MaxSize = 0x10000000;

    explicit RomFile(const QString& path);
    // A ROM that lives only in memory (tests, fuzz targets): writes change
    // the bytes and nothing else; Path() is empty. More than MaxSize bytes
    // give an empty ROM, as no file that large is opened either.
    static RomFile FromBytes(QByteArray bytes);
    RomFile(const RomFile&) = delete;
    RomFile& operator=(const RomFile&) = delete;
    ~RomFile();

    qint64 Size() const { return view.size(); }
    const QString& Path() const { return path; }
    bool Contains(qint64 offset, qint64 count) const;
    // Every byte as it is now, writes made through this object included.
    const QByteArray& Bytes() const { return view; }
    // Whether writes can reach the file (always for a ROM in memory).
    bool IsWritable() const { return !file || file->isWritable(); }

    QByteArray Read(qint64 offset, qint64 count) const;
    quint8 ReadByte(qint64 offset) const;
    quint32 ReadWord(qint64 offset) const;

    void Write(qint64 offset, const QByteArray& bytes);
    void WriteWord(qint64 offset, quint32 value);
    void Fill(qint64 offset, qint64 count, char value);

    // While set, every write is first shown to the journal, which keeps the
    // bytes it replaces and may stop it (by raising) before anything is written.
    void SetJournal(RomJournal* journal) { this->journal = journal; }

private:
    struct InMemory { };
    RomFile(InMemory, QByteArray bytes);
    void RequireInside(qint64 offset, qint64 count) const;
    void RequireFileUnchanged(qint64 offset, qint64 count) const;

    QString path;
    std::unique_ptr<QFile> file; // null for a ROM in memory
    QByteArray view; // the bytes read, with every write made since
    QString readOnlyReason; // why the file could not be opened for writing
    RomJournal* journal = nullptr;
};
