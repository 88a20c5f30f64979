// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/CliOutput.h"

#include <QJsonDocument>
#include <cstdio>

namespace {
// Writes the UTF-8 bytes as they are and flushes at once, so a message on standard error is out
// before anything printed after it on standard output.
void Print(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}
} // namespace

void CliOutput::Message(const QString& text) const
{
    Print(stderr, QStringLiteral("quenby-cli: %1\n").arg(text));
}

void CliOutput::Finish() const
{
    // In text mode nothing at all is printed, not even a newline, when no line was added.
    if (json)
        Print(stdout, QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Indented)));
    else if (!lines.isEmpty())
        Print(stdout, lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

void CliOutput::Fail(const QString& why) const
{
    Message(why);
    if (json)
        Print(stdout,
            QString::fromUtf8(QJsonDocument(QJsonObject { { QStringLiteral("error"), why } }).toJson()));
}

QString HexOffset(qint64 offset)
{
    // The sign goes before the prefix, so -16 gives "-0x10", and digits are upper case, so
    // 0x3b0000 gives "0x3B0000".
    return (offset < 0 ? QStringLiteral("-0x") : QStringLiteral("0x"))
        + QString::number(qAbs(offset), 16).toUpper();
}
