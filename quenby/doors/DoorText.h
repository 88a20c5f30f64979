// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <optional>

// How the windows show and read door values: upper-case hexadecimal, no
// prefix, no leading zeros.

// Offset boxes allow 6 digits, or 7 for files longer than 0x1000000 bytes.
int OffsetDigits(qint64 fileLength);

QString HexText(quint16 value); // TileNumber, DoorType: "FFFF"
QString PointerText(quint32 pointer); // the offset (pointer − 0x08000000), 32-bit wrap-around

// Parsing gives nullopt for an empty text or one that is not hexadecimal
// (at most 8 digits); such text must not be written.
std::optional<quint16> ParseHex16(const QString& text); // keeps the low 16 bits
std::optional<quint32> ParsePointerText(const QString& text); // adds 0x08000000
std::optional<qint64> ParseOffsetText(const QString& text); // the offset as typed

// A door amount is a whole number of doors, 1 to 3 decimal digits (0 to 999).
inline constexpr int MaxDoorAmount = 999;
std::optional<int> ParseDoorAmount(const QString& text);

// "Door #01" for door 1 (1-based); only the last two digits show: door 100 is "Door #00".
QString DoorListName(int doorNumber);

// "#07" for door 7 (1-based), every digit shown ("#100"): how messages and
// undo steps name a door.
QString DoorNumberText(int doorNumber);
