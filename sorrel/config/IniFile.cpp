#include "IniFile.h"

#include <INIReader.h>
#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <cctype>

namespace {
// The files are plain text; an old file may be in Latin-1 rather than UTF-8.
QString DecodeValue(const std::string& raw)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(QByteArrayView(raw.data(), qsizetype(raw.size())));
    if (utf8.hasError())
        return QString::fromLatin1(raw.data(), qsizetype(raw.size()));
    return text;
}
} // namespace

TIniFile::TIniFile(const QString& path) : path(path)
{
    QByteArray content;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        content = file.readAll();
    // The parser stops at a NUL byte; a damaged (or UTF-16) file should still
    // give what can be read from it.
    content.removeIf([](char c) { return c == '\0'; });
    reader = std::make_unique<INIReader>(content.constData(), size_t(content.size()));
}

TIniFile::~TIniFile() = default;

bool TIniFile::HasValue(const QString& section, const QString& key) const
{
    return reader->HasValue(section.toStdString(), key.toStdString());
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    if (!HasValue(section, key))
        return defaultValue;
    return DecodeValue(reader->Get(section.toStdString(), key.toStdString(), std::string()));
}

qint32 TIniFile::ReadInteger(const QString& section, const QString& key, qint32 defaultValue) const
{
    return ParseIniInteger(ReadString(section, key, QString())).value_or(defaultValue);
}

std::optional<qint32> ParseIniInteger(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    if (t.startsWith(u'$')) {
        const QString digits = t.mid(1);
        const bool allHex = std::all_of(digits.begin(), digits.end(), [](QChar c) {
            return c.unicode() < 0x80 && isxdigit(c.unicode());
        });
        if (digits.isEmpty() || digits.size() > 8 || !allHex)
            return std::nullopt;
        const quint32 value = digits.toUInt(&ok, 16);
        return ok ? std::optional<qint32>(qint32(value)) : std::nullopt;
    }
    const qint32 value = t.toInt(&ok, 10);
    return ok ? std::optional<qint32>(value) : std::nullopt;
}
