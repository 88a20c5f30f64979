// SPDX-License-Identifier: GPL-2.0-or-later
#include "OffsetEntries.h"

#include "ConfigErrors.h"
#include "IniFile.h"
#include "PatternSearch.h"
#include "rom/GbaAddress.h"
#include "rom/Messages.h"
#include "rom/Rom.h"

namespace {
// name, name2, ..., name9, name10, ..., name19, name20: a trailing number
// counts up, else "2" is appended.
QString NextCandidate(const QString& name)
{
    // Examples: "Foo" gives "Foo2", "Foo9" gives "Foo10", "Foo19" gives "Foo20". For "Foo99" both
    // 9s turn to 0 and a 1 is inserted before them, giving "Foo100".
    const auto isDigit = [](QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; };
    qsizetype digits = 0;
    while (digits < name.size() && isDigit(name[name.size() - 1 - digits]))
        ++digits;
    if (digits == 0)
        return name + QStringLiteral("2");
    // Decimal +1 on the text, so that a number of any length counts on.
    QString next = name;
    qsizetype i = name.size() - 1;
    for (; i >= name.size() - digits && next[i] == u'9'; --i)
        next[i] = u'0';
    if (i >= name.size() - digits)
        next[i] = QChar(next[i].unicode() + 1);
    else
        next.insert(i + 1, u'1');
    return next;
}
} // namespace

TOffsetEntries::TOffsetEntries(TRom& rom, const TIniFile& settings, TLanguageLookup languageText)
    : rom(rom)
    , settings(settings)
    , languageText(std::move(languageText))
{
}

QString TOffsetEntries::Text(const char* key, const char* defaultText) const
{
    const QString builtIn = QString::fromUtf8(defaultText);
    // The language lookup may be empty; then the built-in text is used.
    return languageText ? languageText(QLatin1String(key), builtIn) : builtIn;
}

QString TOffsetEntries::NotFoundMessage(const QString& section) const
{
    return Text(NotFoundKey, NotFoundText).arg(section);
}

QString TOffsetEntries::Value(const QString& section, const char* key) const
{
    return settings.ReadString(section, QLatin1String(key), QString());
}

QString TOffsetEntries::Art(const QString& section) const
{
    return settings.ReadString(section, QStringLiteral("art"), QStringLiteral("pointer"));
}

qint32 TOffsetEntries::Integer(const QString& section, const char* key, qint32 defaultValue) const
{
    return settings.ReadInteger(section, QLatin1String(key), defaultValue);
}

QString TOffsetEntries::ResolveEntryName(const QString& name) const
{
    // Tries name, name2, name3 and so on until a section's "spiele" text contains the game code,
    // with the language code appended when "inkSprache" starts with 1. A candidate without
    // "spiele" ends the search with an empty string.
    for (QString candidate = name;; candidate = NextCandidate(candidate)) {
        const QString games = Value(candidate, "spiele");
        if (games.isEmpty())
            return QString();
        const bool withLanguage = Value(candidate, "inkSprache").startsWith(u'1');
        const QString key = withLanguage ? rom.GameCode + rom.LanguageCode : rom.GameCode;
        if (games.contains(key))
            return candidate;
    }
}

qint32 TOffsetEntries::ResolvePosition(QString& name) const
{
    const QString section = ResolveEntryName(name);
    if (section.isEmpty()) {
        ShowError(Text(NoEntryKey, NoEntryText).arg(name));
        return 0;
    }
    // The matching section's name is written back, so the caller reads "art" from the same
    // section.
    name = section;

    // The numbers come from the settings file: added in 64 bits, and a sum
    // outside the file is no position in it.
    qint64 p = Integer(section, "position", -1);
    // Without a "position" key, the entry's search pattern supplies the position.
    if (p == -1) {
        const std::optional<qint64> found = SearchPosition(section);
        if (!found)
            return 0;
        p = *found;
    }
    // "plus" wins over "minus"; "minus" is only read when "plus" is 0 or absent. For example,
    // position $1000 with minus 4 gives $FFC.
    qint64 d = Integer(section, "plus", 0);
    if (d == 0)
        d = -qint64(Integer(section, "minus", 0));
    p += d;
    // 0 is refused as well, because callers treat 0 as the failure value.
    if (p <= 0 || p >= rom.FileLength) {
        ShowError(NotFoundMessage(section));
        return 0;
    }
    return qint32(p);
}

// Position found by the entry's pattern; nothing when the entry has no
// pattern or it was not found (then the user has been told).
std::optional<qint64> TOffsetEntries::SearchPosition(const QString& section) const
{
    enum class Mode { After, Before, At };
    // "nach" is read first, then "vor", then "bei"; the first one that is not empty sets both the
    // pattern and how the match is used.
    Mode mode = Mode::After;
    QString text = Value(section, "nach");
    if (text.isEmpty()) {
        text = Value(section, "vor");
        mode = Mode::Before;
    }
    if (text.isEmpty()) {
        text = Value(section, "bei");
        mode = Mode::At;
    }
    if (text.isEmpty())
        return std::nullopt;

    TPatternSearch search(rom);
    qint64 p = -1;
    try {
        p = search.StartSearch(text);
    } catch (const EPatternConvertError& e) {
        throw EPatternConvertError(
            QStringLiteral("Settings entry ") + section + QStringLiteral(": ") + e.Message());
    }
    // "nummer" picks the nth match, 1 by default; the loop stops early once a search returns -1.
    const qint32 count = Integer(section, "nummer", 1);
    for (qint32 i = 1; i < count && p != -1; ++i)
        p = search.FindNext();
    if (p == -1) {
        ShowError(NotFoundMessage(section));
        return std::nullopt;
    }
    // "nach" moves past the matched bytes, two pattern characters per byte, so "0A0B0C0D" adds 4.
    // "vor" moves back one 4-byte word.
    if (mode == Mode::After)
        p += text.size() / 2;
    else if (mode == Mode::Before)
        p -= 4;
    return p;
}

qint32 TOffsetEntries::ResolveOffset(QString name) const
{
    qint32 p = ResolvePosition(name);
    // "art" defaults to "pointer": the position is then read as a pointer and its target is
    // returned. Any other art returns the position itself.
    if (p != 0 && Art(name).compare(QLatin1String("pointer"), Qt::CaseInsensitive) == 0)
        p = rom.ReadPointer(p);
    return p;
}

qint32 TOffsetEntries::ResolvePointerSite(QString name) const
{
    qint32 p = ResolvePosition(name);
    if (p == 0)
        return 0;
    // With art "offset" the position is the target, so the place that points at it is searched
    // for.
    if (Art(name).compare(QLatin1String("offset"), Qt::CaseInsensitive) == 0)
        p = FindPointerTo(p);
    // The word's top byte must be the ROM base top byte; otherwise the site holds no pointer and 0
    // is returned after the message.
    if (rom.ReadByte(p + 3) != GbaAddress::RomBaseTopByte) {
        ShowError(Text(NotAPointerKey, NotAPointerText).arg(name, HexForMessage(quint32(p))));
        return 0;
    }
    return p;
}

qint32 TOffsetEntries::FindPointerTo(qint32 offset) const
{
    // Every GBA pointer has the form 08xxxxxx..0Fxxxxxx; offsets outside the
    // 128 MiB pointer range cannot be pointed at.
    if (!GbaAddress::IsGamePakOffset(offset))
        return 0;
    const quint32 pointer = GbaAddress::GamePakPointerTo(offset);
    QString pattern;
    for (int i = 0; i < 4; ++i)
        pattern += QStringLiteral("%1").arg((pointer >> (8 * i)) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    TPatternSearch search(rom);
    const qint32 p = search.StartSearch(pattern);
    // A failed search (-1) becomes 0, the failure value the callers check.
    return p == -1 ? 0 : p;
}
