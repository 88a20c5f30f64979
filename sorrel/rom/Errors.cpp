// SPDX-License-Identifier: GPL-2.0-or-later
#include "Errors.h"

// For example, 0x1A2B becomes "001A2B"; longer values keep all their digits.
QString HexForMessage(quint32 value)
{
    return QString::number(value, 16).toUpper().rightJustified(6, QLatin1Char('0'));
}
