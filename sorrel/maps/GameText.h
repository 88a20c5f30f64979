// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

// Text in the games' own character set (the same in Ruby, Sapphire, Emerald,
// FireRed and LeafGreen, German letters included), up to its end byte 0xFF
// or the end of bytes. A byte the set gives no letter shows as "[hh]".
QString DecodeGameText(QByteArrayView bytes);

// The game's end byte of a text.
constexpr quint8 GameTextEnd = 0xFF;
