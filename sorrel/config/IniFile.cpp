// SPDX-License-Identifier: GPL-2.0-or-later
#include "IniFile.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <cctype>

namespace {
// The files are plain text; an old file may be in Latin-1 rather than UTF-8.
QString Decode(QByteArray content)
{
    // A damaged (or UTF-16) file should still give what can be read from it.
    content.removeIf([](char c) { return c == '\0'; });
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(content);
    if (utf8.hasError())
        text = QString::fromLatin1(content);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QString Folded(const QString& name)
{
    return name.trimmed().toCaseFolded();
}
} // namespace

// Section lines "[name]", key lines "key=value" (white space around both
// trimmed), comment lines starting with ";" or "#". Lines of any length; the
// first of several equal keys counts, as with the program's old reader.
TIniFile::TIniFile(const QString& path)
    : path(path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        Parse(file.readAll());
}

TIniFile TIniFile::FromContent(const QByteArray& content)
{
    TIniFile ini;
    ini.Parse(content);
    return ini;
}

void TIniFile::Parse(const QByteArray& content)
{
    QString section;
    const QString text = Decode(content);
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype end = line.indexOf(u']');
            if (end > 0)
                section = Folded(line.mid(1, end - 1).toString());
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0)
            continue;
        values[section].try_emplace(
            Folded(line.left(equals).toString()), line.mid(equals + 1).trimmed().toString());
    }
}

TIniFile::~TIniFile() = default;

const QString* TIniFile::Find(const QString& section, const QString& key) const
{
    const auto s = values.find(Folded(section));
    if (s == values.end())
        return nullptr;
    const auto k = s->second.find(Folded(key));
    return k == s->second.end() ? nullptr : &k->second;
}

bool TIniFile::HasValue(const QString& section, const QString& key) const
{
    return Find(section, key) != nullptr;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const QString* value = Find(section, key);
    return value ? *value : defaultValue;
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
        const bool allHex = std::all_of(digits.begin(), digits.end(),
            [](QChar c) { return c.unicode() < 0x80 && isxdigit(c.unicode()); });
        if (digits.isEmpty() || digits.size() > 8 || !allHex)
            return std::nullopt;
        const quint32 value = digits.toUInt(&ok, 16);
        return ok ? std::optional<qint32>(qint32(value)) : std::nullopt;
    }
    const qint32 value = t.toInt(&ok, 10);
    return ok ? std::optional<qint32>(value) : std::nullopt;
}
