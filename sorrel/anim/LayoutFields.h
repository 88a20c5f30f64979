// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QtEndian>
#include <type_traits>

// Little-endian field access for the byte layouts of the ROM records; each
// record lists its fields once and uses these for both directions.
template <class T> void GetField(const quint8* bytes, int offset, T& field)
{
    field = qFromLittleEndian<std::remove_cvref_t<T>>(bytes + offset);
}

template <class T> void PutField(quint8* bytes, int offset, const T& field)
{
    qToLittleEndian<std::remove_cvref_t<T>>(field, bytes + offset);
}
