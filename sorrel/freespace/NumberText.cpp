// SPDX-License-Identifier: GPL-2.0-or-later
#include "NumberText.h"

#include "config/IniFile.h"
#include "rom/Errors.h"

qint32 NumberFromText(const QString& text)
{
    // ParseIniInteger gives an empty result for text it cannot read, and that case raises
    // ENumberTextError quoting the text.
    if (const auto value = ParseIniInteger(text))
        return *value;
    throw ENumberTextError(QStringLiteral("\"%1\" is an invalid integer").arg(text));
}

QString OffsetText(qint32 offset)
{
    // The cast to quint32 makes a negative offset print as its unsigned value.
    return QLatin1Char('$') + HexForMessage(quint32(offset));
}
