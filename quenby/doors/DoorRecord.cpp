// SPDX-License-Identifier: GPL-2.0-or-later
#include "doors/DoorRecord.h"

namespace {
// The entry's fields in file order.
struct Field {
    // Byte position of the field within the 12-byte entry.
    int offset;
    int width;
};
constexpr Field TileNumberField { 0, 2 };
constexpr Field DoorTypeField { 2, 2 };
constexpr Field GraphicsPointerField { 4, 4 };
constexpr Field PaletteDataPointerField { 8, 4 };

// Builds the value from the highest byte down, so the bytes are read little-endian. For example,
// bytes 34 12 at +0 give TileNumber 0x1234. Bytes past the end of the array read as 0.
quint32 Get(const QByteArray& bytes, Field f)
{
    quint32 value = 0;
    for (int i = f.width - 1; i >= 0; --i)
        value = (value << 8) | (f.offset + i < bytes.size() ? quint8(bytes[f.offset + i]) : 0);
    return value;
}

// Writes the low byte first and drops bits beyond the field's width. bytes must already hold
// offset + width bytes.
void Put(QByteArray& bytes, Field f, quint32 value)
{
    for (int i = 0; i < f.width; ++i, value >>= 8)
        bytes[f.offset + i] = char(value & 0xFF);
}
}

DoorRecord DoorRecord::FromBytes(const QByteArray& bytes)
{
    DoorRecord door;
    door.TileNumber = quint16(Get(bytes, TileNumberField));
    door.DoorType = quint16(Get(bytes, DoorTypeField));
    door.GraphicsPointer = Get(bytes, GraphicsPointerField);
    door.PaletteDataPointer = Get(bytes, PaletteDataPointerField);
    return door;
}

QByteArray DoorRecord::ToBytes() const
{
    // The array is sized to the whole 12 bytes first, so every field Put writes lies inside it.
    QByteArray bytes(DoorRecordSize, '\0');
    Put(bytes, TileNumberField, TileNumber);
    Put(bytes, DoorTypeField, DoorType);
    Put(bytes, GraphicsPointerField, GraphicsPointer);
    Put(bytes, PaletteDataPointerField, PaletteDataPointer);
    return bytes;
}
