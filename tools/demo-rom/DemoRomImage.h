// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The image under construction. Addresses are GBA addresses (0x08000000 +
// offset) or file offsets; both are accepted.
class TDemoRomImage {
public:
    TDemoRomImage(qint32 size, quint32 freeSpaceFrom);

    void Bytes(quint32 address, QByteArrayView bytes);
    void Byte(quint32 address, quint8 value);
    void Halfword(quint32 address, quint16 value);
    void Word(quint32 address, quint32 value);

    // Puts bytes at the next 4-aligned free place of the given area and
    // returns its GBA address. Areas must not run into each other.
    struct TArea {
        quint32 Next;
        quint32 End;
    };
    quint32 Place(TArea& area, QByteArrayView bytes);

    const QByteArray& Image() const { return image; }
    QByteArray Take() { return std::move(image); }

private:
    qint32 Offset(quint32 address, qint64 count) const;
    QByteArray image;
};

constexpr quint32 GbaAddress(quint32 address)
{
    return 0x08000000u | (address & 0x01FFFFFFu);
}
