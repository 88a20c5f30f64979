// SPDX-License-Identifier: GPL-2.0-or-later
#include "RomBuilder.h"

#include <QFile>
#include <QtEndian>
#include <stdexcept>

// The image starts as size bytes, each set to fill.
RomBuilder::RomBuilder(qint32 size, char fill) : image(size, fill) {}

// The image only ever grows, padding with zero bytes. The end is 64-bit so offset plus length
// cannot wrap.
void RomBuilder::Reserve(qint64 end)
{
    if (end > image.size())
        image.append(QByteArray(end - image.size(), '\0'));
}

RomBuilder& RomBuilder::GameCode(const QByteArray& code, const QByteArray& title, quint8 version)
{
    // The title is cut to 12 bytes and zero-padded to exactly 12. A 5-byte title gets 7 zeros, so
    // it fully overwrites the 12-byte field ending where the game code at 0xAC begins.
    QByteArray t = title.left(12);
    t.append(QByteArray(12 - t.size(), '\0'));
    Bytes(0xA0, t);
    Bytes(0xAC, code.left(4));
    return Byte(0xBC, version);
}

RomBuilder& RomBuilder::Bytes(qint32 offset, const QByteArray& bytes)
{
    // Growing first makes replace() write in place; without it, an offset past the end would not
    // land where asked.
    Reserve(qint64(offset) + bytes.size());
    image.replace(offset, bytes.size(), bytes);
    return *this;
}

RomBuilder& RomBuilder::Bytes(qint32 offset, std::initializer_list<quint8> bytes)
{
    QByteArray b;
    for (quint8 v : bytes)
        b.append(char(v));
    return Bytes(offset, b);
}

RomBuilder& RomBuilder::Byte(qint32 offset, quint8 value) { return Bytes(offset, QByteArray(1, char(value))); }

RomBuilder& RomBuilder::Halfword(qint32 offset, quint16 value)
{
    QByteArray b(2, '\0');
    // Values are stored least significant byte first, so 0x1234 is written as 34 12.
    qToLittleEndian(value, b.data());
    return Bytes(offset, b);
}

RomBuilder& RomBuilder::Word(qint32 offset, quint32 value)
{
    QByteArray b(4, '\0');
    qToLittleEndian(value, b.data());
    return Bytes(offset, b);
}

// A file offset of 0x90000 becomes the pointer 0x08090000.
RomBuilder& RomBuilder::Pointer(qint32 offset, qint32 target) { return Word(offset, 0x08000000u + quint32(target)); }

RomBuilder& RomBuilder::Fill(qint32 offset, qint32 count, char value) { return Bytes(offset, QByteArray(count, value)); }

QString RomBuilder::WriteTo(const QString& path) const
{
    WriteWholeFile(path, image);
    return path;
}

QByteArray ReadWholeFile(const QString& path)
{
    QFile f(path);
    // The function throws rather than returning empty data, so a missing file cannot pass as an
    // empty one.
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return f.readAll();
}

void WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A short write counts as a failure as well as a failed open.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}
