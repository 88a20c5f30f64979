// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <initializer_list>

// Builds small ROM images byte by byte for tests. Offsets are file offsets;
// Pointer() writes 0x08000000 + offset. The image grows as bytes are placed.
class RomBuilder {
public:
    explicit RomBuilder(qint32 size = 0x10000, char fill = '\0');

    // Cartridge header: title at 0xA0, four-letter game code at 0xAC, version at 0xBC.
    RomBuilder& GameCode(const QByteArray& code, const QByteArray& title = "POKEMON TEST", quint8 version = 0);

    RomBuilder& Bytes(qint32 offset, const QByteArray& bytes);
    RomBuilder& Bytes(qint32 offset, std::initializer_list<quint8> bytes);
    RomBuilder& Byte(qint32 offset, quint8 value);
    RomBuilder& Halfword(qint32 offset, quint16 value);
    RomBuilder& Word(qint32 offset, quint32 value);
    RomBuilder& Pointer(qint32 offset, qint32 target);
    RomBuilder& Fill(qint32 offset, qint32 count, char value);

    QByteArray& Image() { return image; }
    const QByteArray& Image() const { return image; }
    qint32 Size() const { return image.size(); }

    // Writes the image to path (created or replaced) and returns path.
    QString WriteTo(const QString& path) const;

private:
    void Reserve(qint64 end);
    QByteArray image;
};

QByteArray ReadWholeFile(const QString& path);
void WriteWholeFile(const QString& path, const QByteArray& bytes);
