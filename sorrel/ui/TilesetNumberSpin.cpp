// SPDX-License-Identifier: GPL-2.0-or-later
#include "TilesetNumberSpin.h"

TTilesetNumberSpin::TTilesetNumberSpin(QWidget* parent)
    : QSpinBox(parent)
{
}

int TTilesetNumberSpin::NumberOf(const QString& text) const
{
    bool ok = false;
    // Everything after the leading "$" is read as hexadecimal, so "$1A2B" gives offset 0x1A2B. An
    // empty or non-hex rest fails, and so does a missing lookup.
    const qint64 offset = text.trimmed().mid(1).toLongLong(&ok, 16);
    if (!ok || !numberOfHeader)
        return -1;
    const int n = numberOfHeader(offset);
    // The lookup's number must also lie in the box's range, or the text names nothing.
    return n >= minimum() && n <= maximum() ? n : -1;
}

QValidator::State TTilesetNumberSpin::validate(QString& text, int& pos) const
{
    // A text without "$" is validated as a plain number by QSpinBox.
    if (!text.trimmed().startsWith(QLatin1Char('$')))
        return QSpinBox::validate(text, pos);
    if (NumberOf(text) >= 0)
        return QValidator::Acceptable;
    const QString digits = text.trimmed().mid(1);
    bool hex = true;
    for (QChar c : digits)
        hex = hex && (c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')));
    // A "$" text that names no tileset yet stays Intermediate while it has up to 8 hex digits, "$"
    // alone included, so typing can go on. Any other character, or a ninth digit, makes it
    // Invalid.
    return hex && digits.size() <= 8 ? QValidator::Intermediate : QValidator::Invalid;
}

int TTilesetNumberSpin::valueFromText(const QString& text) const
{
    if (text.trimmed().startsWith(QLatin1Char('$'))) {
        const int n = NumberOf(text);
        // A text naming no tileset leaves the current value as it is.
        return n >= 0 ? n : value();
    }
    return QSpinBox::valueFromText(text);
}
