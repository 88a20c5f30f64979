// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <stdexcept>

// A text typed by the user where a number belongs that is no number.
class ENumberTextError : public std::runtime_error {
public:
    explicit ENumberTextError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString Message() const { return QString::fromStdString(what()); }
};

// Offsets and sizes typed by the user: decimal, or hexadecimal after a
// leading "$". Raises ENumberTextError for anything else.
qint32 NumberFromText(const QString& text);

// "$" and the offset as upper-case hexadecimal with at least six digits.
QString OffsetText(qint32 offset);
