// SPDX-License-Identifier: GPL-2.0-or-later
// The settings reader and the offset entries. Input: two bytes of length, the
// settings text, then ROM bytes (after a FireRed cartridge header).
// Properties:
//  - every key the text holds reads back as a plain line-by-line reading of
//    the text gives it (sections and keys without case, the first of equal
//    keys, values trimmed), numbers as decimal or "$" hexadecimal;
//  - an offset entry resolves to 0 (the user is told) or to a position inside
//    the file, the one its "position" or its pattern's n-th match gives plus
//    "plus" or minus "minus"; a pointer site holds a GBA pointer;
//  - only the program's own errors are raised, and the ROM is not changed.
#include "FuzzSupport.h"

#include "config/ConfigErrors.h"
#include "config/Configuration.h"
#include "config/IniFile.h"
#include "config/OffsetEntries.h"
#include "config/PatternSearch.h"
#include "rom/Errors.h"
#include "rom/Rom.h"

#include <QStringDecoder>
#include <map>
#include <memory>
#include <optional>

namespace {

constexpr qint32 HeaderSize = 0xC0;
constexpr int MaxEntries = 12;

using Sections = std::map<QString, std::map<QString, QString>>;

QString Fold(const QString& s)
{
    return s.trimmed().toCaseFolded();
}

QString DecodeText(QByteArray bytes)
{
    bytes.removeIf([](char c) { return c == '\0'; });
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// Sections in order of appearance, for the entries to resolve.
Sections ReferenceRead(const QString& text, QStringList& order)
{
    Sections sections;
    QString section;
    for (const QString& raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line[0] == u';' || line[0] == u'#')
            continue;
        if (line[0] == u'[') {
            const qsizetype end = line.indexOf(u']');
            if (end > 0) {
                section = Fold(line.mid(1, end - 1));
                if (!order.contains(section))
                    order << section;
            }
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        sections[section].try_emplace(Fold(line.left(eq)), line.mid(eq + 1).trimmed());
    }
    return sections;
}

std::optional<qint64> ReferenceInteger(const QString& value)
{
    const QString t = value.trimmed();
    if (t.startsWith(u'$')) {
        const QString digits = t.mid(1);
        if (digits.isEmpty() || digits.size() > 8)
            return std::nullopt;
        quint32 v = 0;
        for (QChar c : digits) {
            const int d = c.unicode() < 0x80 ? QString(c).toInt(nullptr, 16) : -1;
            if (d < 0 || (d == 0 && c != u'0'))
                return std::nullopt;
            v = v * 16 + quint32(d);
        }
        return qint32(v);
    }
    bool ok = false;
    const int v = t.toInt(&ok, 10);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

struct Reference {
    const Sections& sections;
    const QByteArray& image;

    QString Value(const QString& section, const char* key) const
    {
        const auto s = sections.find(Fold(section));
        if (s == sections.end())
            return QString();
        const auto k = s->second.find(Fold(QString::fromLatin1(key)));
        return k == s->second.end() ? QString() : k->second;
    }
    qint64 Integer(const QString& section, const char* key, qint64 fallback) const
    {
        return ReferenceInteger(Value(section, key)).value_or(fallback);
    }

    // name, name2, ..., name9, name10, ..., name19, name20: the trailing
    // number counts up. Nothing for numbers this reference does not follow
    // (a leading zero, more than nine digits).
    static std::optional<QString> Next(const QString& name)
    {
        qsizetype digits = 0;
        while (digits < name.size() && name[name.size() - 1 - digits].unicode() >= '0'
            && name[name.size() - 1 - digits].unicode() <= '9')
            ++digits;
        if (digits == 0)
            return name + QStringLiteral("2");
        const QString number = name.right(digits);
        if (digits > 9 || (digits > 1 && number[0] == u'0'))
            return std::nullopt;
        return name.left(name.size() - digits) + QString::number(number.toLongLong() + 1);
    }

    // Empty when no section applies; nothing when the walk is beyond this reference.
    std::optional<QString> EntryName(const QString& name) const
    {
        for (std::optional<QString> candidate = name; candidate; candidate = Next(*candidate)) {
            const QString games = Value(*candidate, "spiele");
            if (games.isEmpty())
                return QString();
            const bool language = Value(*candidate, "inkSprache").startsWith(u'1');
            if (games.contains(language ? QStringLiteral("BPRE") : QStringLiteral("BPR")))
                return candidate;
        }
        return std::nullopt;
    }

    // The position, 0 for not found; nothing when the pattern text is refused
    // or the walk of names is beyond what this reference follows.
    std::optional<qint64> Position(const QString& name) const
    {
        const std::optional<QString> entry = EntryName(name);
        if (!entry)
            return std::nullopt;
        const QString section = *entry;
        if (section.isEmpty())
            return 0;
        qint64 p = Integer(section, "position", -1);
        if (p == -1) {
            int mode = 0;
            QString text = Value(section, "nach");
            for (const char* key : { "vor", "bei" })
                if (text.isEmpty()) {
                    text = Value(section, key);
                    ++mode;
                }
            if (text.isEmpty())
                return 0;
            std::optional<qint64> found = Search(text, Integer(section, "nummer", 1));
            if (!found || *found < 0)
                return found ? std::optional<qint64>(0) : std::nullopt;
            p = *found + (mode == 0 ? text.size() / 2 : mode == 1 ? -4 : 0);
        }
        qint64 d = Integer(section, "plus", 0);
        if (d == 0)
            d = -Integer(section, "minus", 0);
        p += d;
        return p <= 0 || p >= image.size() ? 0 : p;
    }

    // The count-th match (at least the first), -1 for none; nothing for a refused text.
    std::optional<qint64> Search(const QString& text, qint64 count) const
    {
        qint32 start = 0;
        std::vector<TPatternSearch::Item> items;
        try {
            items = TPatternSearch::ParseItems(text, start);
        } catch (const EPatternConvertError&) {
            return std::nullopt;
        }
        if (items.empty())
            return count > 1 ? -1 : 0;
        const qint64 n = qint64(items.size());
        qint64 seen = 0;
        for (qint64 s = start; s + n <= image.size();) {
            bool match = true;
            for (qint64 k = 0; k < n && match; ++k)
                match = items[size_t(k)].Accepts(quint8(image[s + k]));
            if (!match) {
                ++s;
                continue;
            }
            if (++seen >= count)
                return s;
            s += n;
        }
        return -1;
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitFuzzedQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t textSize = std::min<size_t>(data[0] | data[1] << 8, size - 2);
    const QByteArray textBytes = FuzzBytes(data + 2, textSize);
    QByteArray image(HeaderSize, '\0');
    image.replace(0xA0, 16, QByteArray("POKEMON FIREBPRE", 16));
    image += FuzzBytes(data + 2 + textSize, size - 2 - textSize);

    FuzzMessages messages;
    const TIniFile settingsFile = TIniFile::FromContent(textBytes);
    const TIniFile* const settings = &settingsFile;
    QStringList order;
    const Sections sections = ReferenceRead(DecodeText(textBytes), order);
    for (const auto& [section, keys] : sections)
        for (const auto& [key, value] : keys) {
            const QString where = QStringLiteral("[%1] %2").arg(section, key);
            FUZZ_CHECK(
                settings->HasValue(section, key) && settings->ReadString(section, key, QString()) == value,
                where
                    + QStringLiteral(" = \"%1\", read \"%2\"")
                          .arg(value, settings->ReadString(section, key, QString())));
            const std::optional<qint64> number = ReferenceInteger(value);
            FUZZ_CHECK(settings->ReadInteger(section, key, 12345) == (number ? *number : 12345),
                where + QStringLiteral(" as a number"));
        }

    TRom rom;
    OpenImage(rom, image);
    TOffsetEntries entries(rom, *settings);
    const Reference reference { sections, image };
    for (const QString& section : order.mid(0, MaxEntries)) {
        QString name = section;
        const std::optional<qint64> expected = reference.Position(section);
        qint32 position = -1;
        try {
            position = entries.ResolvePosition(name);
        } catch (const EPatternConvertError&) {
            FUZZ_CHECK(!expected, QStringLiteral("[%1] pattern refused").arg(section));
            continue;
        }
        FUZZ_CHECK(position == 0 || (position > 0 && position < rom.FileLength),
            QStringLiteral("[%1] resolves to %2 in a file of %3")
                .arg(section)
                .arg(position)
                .arg(rom.FileLength));
        if (expected)
            FUZZ_CHECK(position == *expected,
                QStringLiteral("[%1] resolves to %2, expected %3").arg(section).arg(position).arg(*expected));
        try {
            const qint32 site = entries.ResolvePointerSite(section);
            FUZZ_CHECK(
                site == 0 || (site > 0 && qint64(site) + 4 <= image.size() && image[site + 3] == '\x08'),
                QStringLiteral("[%1] pointer site %2").arg(section).arg(site));
            entries.ResolveOffset(section);
        } catch (const EVarkoError&) {
            // The ROM image's errors: a value that is no pointer, a read outside the file.
        } catch (const EInOutError&) {
            // A pointer site in the last three bytes of the file reads past its end.
        }
    }
    // Load Rom's reading of the whole configuration.
    TConfiguration config(rom, TSettingsTexts { textBytes, QByteArray() });
    try {
        config.LoadConfiguration();
        for (const qint32 value : { config.AddAnimStack, config.AnimationsRoutine_Tileset_Part1,
                 config.AnimationsRoutine_Tileset_Part2, config.animate_tiles, config.MOD_R0_R1,
                 config.MapHeaderRAM, config.MapBankTable, config.FirstTilesetHeader })
            FUZZ_CHECK(value >= 0 && value < rom.FileLength,
                QStringLiteral("a configuration value of %1").arg(value));
    } catch (const EVarkoError&) {
    } catch (const EInOutError&) {
    }
    FUZZ_CHECK(SameBytes(RomBytes(rom), image), QStringLiteral("resolving changed the ROM"));
    return 0;
}
