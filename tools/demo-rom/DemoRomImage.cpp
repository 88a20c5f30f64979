// SPDX-License-Identifier: GPL-2.0-or-later
#include "DemoRomImage.h"

#include <QtEndian>
#include <stdexcept>

// Builds a byte array that is zero below the free-space offset and 0xFF from there on. Every
// writer goes through Offset, which strips the GBA base and throws when a write would pass the
// end, and Place packs data 4-aligned into an area.
TDemoRomImage::TDemoRomImage(qint32 size, quint32 freeSpaceFrom)
    : image(size, '\0')
{
    const qint32 free = Offset(freeSpaceFrom, 0);
    image.fill(char(0xFF), size);
    image.replace(0, free, QByteArray(free, '\0'));
}

qint32 TDemoRomImage::Offset(quint32 address, qint64 count) const
{
    // Masking maps both address forms to one offset: 0x08001234 and 0x1234 both give 0x1234.
    const qint64 offset = address & 0x01FFFFFFu;
    if (offset + count > image.size())
        throw std::out_of_range("demo ROM layout runs past the end of the image");
    return qint32(offset);
}

void TDemoRomImage::Bytes(quint32 address, QByteArrayView bytes)
{
    image.replace(Offset(address, bytes.size()), bytes.size(), bytes.toByteArray());
}

void TDemoRomImage::Byte(quint32 address, quint8 value)
{
    image[Offset(address, 1)] = char(value);
}

void TDemoRomImage::Halfword(quint32 address, quint16 value)
{
    qToLittleEndian(value, image.data() + Offset(address, 2));
}

void TDemoRomImage::Word(quint32 address, quint32 value)
{
    qToLittleEndian(value, image.data() + Offset(address, 4));
}

quint32 TDemoRomImage::Place(TArea& area, QByteArrayView bytes)
{
    // Rounds Next up to a multiple of 4, so 0x08000105 becomes 0x08000108.
    const quint32 at = GbaAddress((area.Next + 3) & ~3u);
    if ((at & 0x01FFFFFFu) + bytes.size() > (area.End & 0x01FFFFFFu))
        throw std::length_error("demo ROM data area is full");
    Bytes(at, bytes);
    area.Next = at + quint32(bytes.size());
    return at;
}
