// SPDX-License-Identifier: GPL-2.0-or-later
// Pattern text and search. The input is the pattern text, a zero byte, then
// ROM bytes (after a cartridge header; large inputs are repeated to span
// several of the search's windows). Properties: the text is read as a plain
// reading of its rule gives ("$" and up to six hex digits of start, then
// "hh", "XX" and "!hh" items, at most 60), a text that is not hexadecimal is
// refused; the matches StartSearch and FindNext return are those of a naive
// scan, in order, never overlapping, and the ROM is not changed.
#include "FuzzSupport.h"

#include "config/ConfigErrors.h"
#include "config/PatternSearch.h"
#include "rom/Rom.h"

#include <optional>
#include <vector>

namespace {

using Item = TPatternSearch::Item;
using Kind = TPatternSearch::ItemKind;

constexpr qint32 HeaderSize = 0xC0;
constexpr int MaxMatches = 200;

std::optional<quint32> Hex(const QString& digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    quint32 v = 0;
    for (QChar c : digits) {
        const int d = c.unicode() < 0x80 ? QChar(c).digitValue() : -1;
        const ushort u = c.unicode() | 0x20;
        if (d >= 0 && d <= 9)
            v = v * 16 + quint32(d);
        else if (u >= 'a' && u <= 'f')
            v = v * 16 + (u - 'a' + 10);
        else
            return std::nullopt;
    }
    return v;
}

// Nothing when the text is refused.
std::optional<std::vector<Item>> ReferenceItems(const QString& text, qint32& start)
{
    start = 0;
    qsizetype i = 0;
    if (text.startsWith(u'$')) {
        const QString digits = text.mid(1, 6);
        const auto v = Hex(digits);
        if (!v)
            return std::nullopt;
        start = qint32(*v);
        i = 1 + digits.size();
    }
    std::vector<Item> items;
    while (text.size() - i >= 2 && items.size() < size_t(TPatternSearch::MaxItems)) {
        if (text.mid(i, 2) == QLatin1String("XX")) {
            items.push_back({ Kind::Any, 0 });
            i += 2;
        } else if (text[i] == u'!') {
            const QString digits = text.mid(i + 1, 2);
            if (digits == QLatin1String("XX")) {
                items.push_back({ Kind::Never, 0 });
            } else {
                const auto v = Hex(digits);
                if (!v)
                    return std::nullopt;
                items.push_back({ Kind::Not, quint8(*v) });
            }
            i += 1 + digits.size();
        } else {
            const auto v = Hex(text.mid(i, 2));
            if (!v)
                return std::nullopt;
            items.push_back({ Kind::Exact, quint8(*v) });
            i += 2;
        }
    }
    return items;
}

bool Accepts(const Item& item, quint8 b)
{
    return item.kind == Kind::Any || (item.kind == Kind::Exact && b == item.value)
        || (item.kind == Kind::Not && b != item.value);
}

std::vector<qint32> NaiveMatches(const QByteArray& rom, const std::vector<Item>& items, qint32 start)
{
    std::vector<qint32> found;
    const qint64 n = qint64(items.size());
    for (qint64 s = start; s + n <= rom.size() && found.size() < size_t(MaxMatches);) {
        bool match = true;
        for (qint64 k = 0; k < n && match; ++k)
            match = Accepts(items[size_t(k)], quint8(rom[s + k]));
        if (match) {
            found.push_back(qint32(s));
            s += n;
        } else {
            ++s;
        }
    }
    return found;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = FuzzBytes(data, size);
    const qsizetype split = input.indexOf('\0');
    if (split < 0)
        return 0;
    const QString text = QString::fromLatin1(input.left(split));
    QByteArray body = input.mid(split + 1);
    // Inputs of more than 1 KiB are repeated to 24 KiB: matches across window borders.
    if (body.size() > 1024)
        body = body.repeated(24 * 1024 / body.size() + 1).left(24 * 1024);
    QByteArray image(HeaderSize, '\0');
    image.replace(0xAC, 4, "BPRE");
    image += body;

    TRom rom;
    OpenImage(rom, image);
    qint32 start = 0;
    const auto expectedItems = ReferenceItems(text, start);
    TPatternSearch search(rom);
    qint32 first = 0;
    try {
        first = search.StartSearch(text);
    } catch (const EPatternConvertError&) {
        FUZZ_CHECK(!expectedItems, QStringLiteral("\"%1\" refused").arg(text));
        return 0;
    }
    FUZZ_CHECK(expectedItems, QStringLiteral("\"%1\" accepted").arg(text));
    const std::vector<Item>& items = search.Items();
    FUZZ_CHECK(items.size() == expectedItems->size() && search.StartPosition() == start,
        QStringLiteral("\"%1\": %2 items, expected %3")
            .arg(text)
            .arg(items.size())
            .arg(expectedItems->size()));
    for (size_t k = 0; k < items.size(); ++k)
        FUZZ_CHECK(items[k].kind == (*expectedItems)[k].kind && items[k].value == (*expectedItems)[k].value,
            QStringLiteral("\"%1\": item %2").arg(text).arg(k));
    if (items.empty()) {
        FUZZ_CHECK(first == 0, QString::number(first));
        return 0;
    }
    const std::vector<qint32> expected = NaiveMatches(image, items, start);
    qint32 p = first;
    for (size_t m = 0; m < expected.size(); ++m) {
        FUZZ_CHECK(p == expected[m],
            QStringLiteral("\"%1\" match %2: %3, expected %4").arg(text).arg(m).arg(p).arg(expected[m]));
        p = search.FindNext();
    }
    if (expected.size() < size_t(MaxMatches))
        FUZZ_CHECK(p == -1, QStringLiteral("\"%1\": one more match at %2").arg(text).arg(p));
    FUZZ_CHECK(SameBytes(RomBytes(rom), image), QStringLiteral("searching changed the ROM"));
    return 0;
}
