// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "GbaAddress.h"

#include <QByteArrayView>
#include <QtEndian>
#include <optional>

// Reads of ROM bytes that may lie anywhere: a place outside the image gives
// nothing instead of an error, so a walk over the game's tables can stop
// where its data ends.
class TRomView {
public:
    explicit TRomView(QByteArrayView bytes)
        : bytes(bytes)
    {
    }

    qint64 Size() const { return bytes.size(); }
    bool Holds(qint64 offset, qint64 count) const
    {
        return offset >= 0 && count >= 0 && offset + count <= bytes.size();
    }
    std::optional<quint16> Halfword(qint64 offset) const
    {
        if (!Holds(offset, 2))
            return std::nullopt;
        return qFromLittleEndian<quint16>(bytes.data() + offset);
    }
    std::optional<quint32> Word(qint64 offset) const
    {
        if (!Holds(offset, 4))
            return std::nullopt;
        return qFromLittleEndian<quint32>(bytes.data() + offset);
    }
    // A word that is a GBA ROM pointer to a place inside the image, as an offset.
    std::optional<qint32> Pointer(qint64 offset) const
    {
        const auto word = Word(offset);
        if (!word || !GbaAddress::IsRomPointerInto(*word, bytes.size()))
            return std::nullopt;
        return qint32(GbaAddress::RomOffsetOf(*word));
    }
    QByteArrayView Bytes() const { return bytes; }

private:
    QByteArrayView bytes;
};
