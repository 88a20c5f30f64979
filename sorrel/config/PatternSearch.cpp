// SPDX-License-Identifier: GPL-2.0-or-later
#include "PatternSearch.h"

#include "ConfigErrors.h"
#include "rom/Rom.h"

#include <cstring>

namespace {
// True only for a non-empty text of ASCII hex digits; characters above 0x7F are turned away before
// isxdigit sees them, since isxdigit takes only values in the unsigned char range.
bool IsHexText(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c.unicode() > 0x7F || !isxdigit(c.unicode()))
            return false;
    }
    return true;
}

// pattern is used only in the error message. The digits are at most six long for a start and two
// for an item, so toUInt cannot overflow.
quint32 HexValue(const QString& digits, const QString& pattern)
{
    if (!IsHexText(digits))
        throw EPatternConvertError(
            QStringLiteral("\"%1\" is not a hexadecimal number (search pattern \"%2\").")
                .arg(digits, pattern));
    return digits.toUInt(nullptr, 16);
}
} // namespace

// Never, which comes from "!XX", accepts no byte, so a pattern holding it has no match.
bool TPatternSearch::Item::Accepts(quint8 b) const
{
    switch (kind) {
    case ItemKind::Exact:
        return b == value;
    case ItemKind::Any:
        return true;
    case ItemKind::Not:
        return b != value;
    case ItemKind::Never:
        break;
    }
    return false;
}

TPatternSearch::TPatternSearch(TRom& rom)
    : rom(rom)
{
}

std::vector<TPatternSearch::Item> TPatternSearch::ParseItems(const QString& text, qint32& startPosition)
{
    // Without a leading "$" the search starts at 0. "$" takes up to six following characters, all
    // of which must be hex: "$1A2B3C0812" starts at 0x1A2B3C and its items begin with "08".
    startPosition = 0;
    qsizetype i = 0;
    if (text.startsWith(u'$')) {
        const QString start = text.mid(1, 6);
        startPosition = qint32(HexValue(start, text));
        i = 1 + start.size();
    }
    std::vector<Item> items;
    // When fewer than two characters are left the parse ends, so a trailing single character is
    // dropped; items past MaxItems are ignored. Only a capital "XX" means any byte: "xx" reaches
    // HexValue and raises.
    while (text.size() - i >= 2 && int(items.size()) < MaxItems) {
        const QString pair = text.mid(i, 2);
        if (pair == QLatin1String("XX")) {
            items.push_back({ ItemKind::Any, 0 });
            i += 2;
        } else if (text[i] == u'!') {
            // "!" takes the next two characters, or the one that is left.
            const QString digits = text.mid(i + 1, 2);
            // "!XX" becomes Never; a final "!5" becomes Not 0x05.
            if (digits == QLatin1String("XX"))
                items.push_back({ ItemKind::Never, 0 });
            else
                items.push_back({ ItemKind::Not, quint8(HexValue(digits, text)) });
            i += 1 + digits.size();
        } else {
            items.push_back({ ItemKind::Exact, quint8(HexValue(pair, text)) });
            i += 2;
        }
    }
    return items;
}

qint32 TPatternSearch::StartSearch(const QString& text)
{
    // items and startPosition are replaced on every call; with no items FindNext returns -1 until
    // the next StartSearch.
    items = ParseItems(text, startPosition);
    if (items.empty())
        return 0;
    ChooseAnchor();
    nextPosition = startPosition;
    return FindNext();
}

// Candidates come from memchr on one exact item. 0x00 and 0xFF fill large
// parts of a ROM, so another byte is preferred; a pattern made of those two
// alone is found by memmem on its longest run of exact items.
void TPatternSearch::ChooseAnchor()
{
    // The anchor is the first exact item that is neither 0x00 nor 0xFF. Runs are compared
    // strictly, so of equally long runs the first is kept. Example: "00 00 XX 12" anchors on item
    // 3; "FF FF XX 00" has no anchor and uses memmem on "FF FF" at offset 0.
    anchor = -1;
    runBytes.clear();
    int runStart = -1;
    for (int i = 0; i < int(items.size()); ++i) {
        if (items[i].kind != ItemKind::Exact) {
            runStart = -1;
            continue;
        }
        if (runStart < 0)
            runStart = i;
        if (i - runStart + 1 > runBytes.size()) {
            runOffset = runStart;
            runBytes.resize(i - runStart + 1);
            for (int k = runStart; k <= i; ++k)
                runBytes[k - runStart] = char(items[k].value);
        }
        const bool common = items[i].value == 0x00 || items[i].value == 0xFF;
        if (!common && (anchor < 0 || items[anchor].value == 0x00 || items[anchor].value == 0xFF))
            anchor = i;
    }
    // A run of one byte is searched as well by memchr, so a lone 0x00 or 0xFF becomes the anchor.
    // With no exact item neither is set, and Scan tries every start.
    if (anchor < 0 && runBytes.size() == 1)
        anchor = runOffset;
    if (anchor >= 0)
        runBytes.clear();
}

bool TPatternSearch::Matches(const quint8* at) const
{
    for (const Item& item : items) {
        if (!item.Accepts(*at++))
            return false;
    }
    return true;
}

// Lowest match start in [from, lastStart]; every byte of such a match lies in bytes.
qint32 TPatternSearch::Scan(const quint8* bytes, qint32 from, qint32 lastStart) const
{
    const auto at = [bytes](qint32 pos) { return bytes + pos; };
    const auto posOf = [bytes](const void* p) { return qint32(static_cast<const quint8*>(p) - bytes); };
    if (!runBytes.isEmpty()) {
        const qint32 runLength = qint32(runBytes.size());
        const qint32 last = lastStart + runOffset; // last start of the run inside candidates
        for (qint32 p = from + runOffset; p <= last;) {
            // The span ends at last + runLength, that is lastStart + runOffset + runLength, so it
            // never goes past the last start's items. A hit that fails the full pattern resumes
            // one byte later, so overlapping candidates are still tried.
            const void* hit
                = memmem(at(p), size_t(last - p + runLength), runBytes.constData(), size_t(runLength));
            if (!hit)
                return -1;
            const qint32 h = posOf(hit);
            if (Matches(at(h - runOffset)))
                return h - runOffset;
            p = h + 1;
        }
        return -1;
    }
    if (anchor >= 0) {
        const quint8 value = items[anchor].value;
        const qint32 last = lastStart + anchor;
        for (qint32 p = from + anchor; p <= last;) {
            // memchr must reach the anchor at last as well, hence the + 1.
            const void* hit = memchr(at(p), value, size_t(last - p + 1));
            if (!hit)
                return -1;
            const qint32 h = posOf(hit);
            if (Matches(at(h - anchor)))
                return h - anchor;
            p = h + 1;
        }
        return -1;
    }
    for (qint32 s = from; s <= lastStart; ++s) {
        if (Matches(at(s)))
            return s;
    }
    return -1;
}

qint32 TPatternSearch::FindNext()
{
    if (items.empty())
        return -1;
    const QByteArrayView view = rom.View();
    // This is negative when the pattern is longer than the ROM, so such a search fails at once.
    const qint64 lastStart = view.size() - qint64(items.size());
    if (nextPosition <= lastStart) {
        const auto* bytes = reinterpret_cast<const quint8*>(view.data());
        const qint32 found = Scan(bytes, nextPosition, qint32(lastStart));
        if (found >= 0) {
            // The next search begins after the whole match: "0000" in eight zero bytes is found at
            // 0, 2, 4 and 6.
            nextPosition = found + qint32(items.size());
            return found;
        }
    }
    nextPosition = rom.FileLength + 1;
    return -1;
}
