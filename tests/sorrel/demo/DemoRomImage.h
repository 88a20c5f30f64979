// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QtEndian>

// The demo ROM, made once per test program.
const QByteArray& DemoRom();

inline quint32 RomWord(const QByteArray& rom, quint32 address)
{
    return qFromLittleEndian<quint32>(rom.constData() + (address & 0x01FFFFFF));
}
