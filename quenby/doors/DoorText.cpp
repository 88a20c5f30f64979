// SPDX-License-Identifier: GPL-2.0-or-later
#include "doors/DoorText.h"

#include "doors/DoorRecord.h"

int OffsetDigits(qint64 fileLength)
{
    // A file of exactly 0x1000000 bytes ends at offset 0xFFFFFF, 6 digits; one byte more makes
    // offset 0x1000000 possible, which needs 7.
    return fileLength > 0x1000000 ? 7 : 6;
}

QString HexText(quint16 value)
{
    return QString::number(value, 16).toUpper();
}

QString PointerText(quint32 pointer)
{
    // A pointer below 0x08000000 gives a negative offset that the cast wraps: pointer 0 shows as
    // F8000000.
    return QString::number(quint32(PointerToOffset(pointer)), 16).toUpper();
}

static std::optional<quint32> ParseHex32(const QString& text)
{
    if (text.isEmpty() || text.size() > 8)
        return std::nullopt;
    // Only hex digits pass, so a sign, spaces or a 0x prefix are refused; 8 digits at most always
    // fit in 32 bits.
    for (QChar c : text)
        if (!QStringLiteral("0123456789abcdefABCDEF").contains(c))
            return std::nullopt;
    bool ok = false;
    const quint32 value = text.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<quint16> ParseHex16(const QString& text)
{
    const auto value = ParseHex32(text);
    if (!value)
        return std::nullopt;
    // For example "12345" gives 0x2345.
    return quint16(*value & 0xFFFF);
}

std::optional<quint32> ParsePointerText(const QString& text)
{
    const auto value = ParseHex32(text);
    if (!value)
        return std::nullopt;
    // Adds 0x08000000 with 32-bit wrap-around, so "F8000000" gives pointer 0, undoing what
    // PointerText shows.
    return OffsetToPointer(*value);
}

std::optional<qint64> ParseOffsetText(const QString& text)
{
    const auto value = ParseHex32(text);
    if (!value)
        return std::nullopt;
    return qint64(*value);
}

std::optional<int> ParseDoorAmount(const QString& text)
{
    if (text.isEmpty() || text.size() > 3)
        return std::nullopt;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    // At most 3 decimal digits, so the value is 0 to 999 and toInt cannot overflow.
    return text.toInt();
}

QString DoorListName(int doorNumber)
{
    return QStringLiteral("Door #") + QString::number(doorNumber % 100).rightJustified(2, QLatin1Char('0'));
}

QString DoorNumberText(int doorNumber)
{
    return QStringLiteral("#") + QString::number(doorNumber).rightJustified(2, QLatin1Char('0'));
}
