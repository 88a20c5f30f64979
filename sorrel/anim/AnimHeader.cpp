// SPDX-License-Identifier: GPL-2.0-or-later
#include "AnimHeader.h"

#include "LayoutFields.h"

namespace {
// The ROM layout of an animation header, field by field.
template <class Header, class Visit> void ForEachField(Header& h, Visit&& visit)
{
    // The offsets follow the field types' widths. The 4-byte pointer sits at 0, four single bytes
    // at 4 to 7, three 16-bit fields at 8, 10 and 12, and two bytes at 14 and 15, filling the 16
    // bytes of TAnimHeader::Size.
    visit(0, h.FramesPtr);
    visit(4, h.Speed);
    visit(5, h.SpecialStep);
    visit(6, h.SpeedMask);
    visit(7, h.Slot);
    visit(8, h.StartTile);
    visit(10, h.Steps);
    visit(12, h.TileAmount);
    visit(14, h.Flags);
    visit(15, h.AnimAmount);
}
} // namespace

TAnimHeader DecodeAnimHeader(std::span<const quint8, TAnimHeader::Size> bytes)
{
    TAnimHeader h;
    // Decoding and encoding both go through this one field list, so reading and writing never
    // disagree on an offset.
    ForEachField(h, [&](int offset, auto& field) { GetField(bytes.data(), offset, field); });
    return h;
}

std::array<quint8, TAnimHeader::Size> EncodeAnimHeader(const TAnimHeader& header)
{
    std::array<quint8, TAnimHeader::Size> bytes {};
    ForEachField(header, [&](int offset, const auto& field) { PutField(bytes.data(), offset, field); });
    return bytes;
}
