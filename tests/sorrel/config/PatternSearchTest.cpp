// SPDX-License-Identifier: GPL-2.0-or-later
#include "ConfigFixtures.h"
#include "RomBuilder.h"
#include "config/ConfigErrors.h"
#include "config/PatternSearch.h"
#include "rom/Rom.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

class PatternSearch : public ::testing::Test {
protected:
    void Open(RomBuilder image) { dir.OpenRom(rom, image.GameCode("BPRE")); }

    // Every non-overlapping match of text, as FindNext hands them out.
    QList<qint32> AllMatches(const QString& text)
    {
        TPatternSearch search(rom);
        QList<qint32> found;
        for (qint32 p = search.StartSearch(text); p != -1; p = search.FindNext())
            found << p;
        return found;
    }

    TestProgramDir dir;
    TRom rom;
};

TEST(PatternText, ReadsItemsAndStart)
{
    using K = TPatternSearch::ItemKind;
    const struct {
        const char* text;
        qint32 start;
        std::vector<std::pair<K, int>> items;
    } cases[] = {
        {"0004000C0988", 0, {{K::Exact, 0x00}, {K::Exact, 0x04}, {K::Exact, 0x00}, {K::Exact, 0x0C}, {K::Exact, 0x09}, {K::Exact, 0x88}}},
        {"XX7047!00", 0, {{K::Any, 0}, {K::Exact, 0x70}, {K::Exact, 0x47}, {K::Not, 0x00}}},
        {"$6B0000FFFFFFFF", 0x6B0000, {{K::Exact, 0xFF}, {K::Exact, 0xFF}, {K::Exact, 0xFF}, {K::Exact, 0xFF}}},
        {"$6B0000FF", 0x6B0000, {{K::Exact, 0xFF}}},
        {"ab", 0, {{K::Exact, 0xAB}}},          // lower-case digits are hexadecimal too
        {"12345", 0, {{K::Exact, 0x12}, {K::Exact, 0x34}}}, // a last single character is ignored
        {"!XX10", 0, {{K::Never, 0}, {K::Exact, 0x10}}},
        {"!F", 0, {{K::Not, 0x0F}}},            // "!" takes what is left
        {"$12", 0x12, {}},
        {"", 0, {}},
    };
    for (const auto& c : cases) {
        qint32 start = -1;
        const auto items = TPatternSearch::ParseItems(QString::fromLatin1(c.text), start);
        EXPECT_EQ(start, c.start) << c.text;
        ASSERT_EQ(items.size(), c.items.size()) << c.text;
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].kind, c.items[i].first) << c.text << " item " << i;
            if (items[i].kind == K::Exact || items[i].kind == K::Not) {
                EXPECT_EQ(items[i].value, c.items[i].second) << c.text << " item " << i;
            }
        }
    }
}

TEST(PatternText, CutsAfterSixtyItems)
{
    qint32 start = 0;
    EXPECT_EQ(TPatternSearch::ParseItems(QString(140, u'A'), start).size(), 60u);
    // Text past the sixtieth item is not read at all.
    EXPECT_EQ(TPatternSearch::ParseItems(QString(120, u'A') + QStringLiteral("ZZ"), start).size(), 60u);
}

TEST(PatternText, NonHexTextIsAClearError)
{
    // The last one holds a character beyond Latin-1, which no character table may be asked about.
    for (const char* text : {"00ZZ", "xx00", "$6B00G0FF", "$", "!GG", "0 01", "00\u20AC1"}) {
        qint32 start = 0;
        try {
            TPatternSearch::ParseItems(QString::fromUtf8(text), start);
            ADD_FAILURE() << text << " was accepted";
        } catch (const EPatternConvertError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(text))) << e.Message().toStdString();
        }
    }
}

TEST(PatternItem, AcceptsItsBytes)
{
    using K = TPatternSearch::ItemKind;
    for (int b = 0; b < 256; ++b) {
        EXPECT_TRUE((TPatternSearch::Item{K::Any, 0}.Accepts(quint8(b))));
        EXPECT_EQ((TPatternSearch::Item{K::Not, 0x00}.Accepts(quint8(b))), b != 0x00);
        EXPECT_EQ((TPatternSearch::Item{K::Not, 0xFF}.Accepts(quint8(b))), b != 0xFF);
        EXPECT_EQ((TPatternSearch::Item{K::Exact, 0x42}.Accepts(quint8(b))), b == 0x42);
        EXPECT_FALSE((TPatternSearch::Item{K::Never, 0}.Accepts(quint8(b))));
    }
}

TEST_F(PatternSearch, FindsOccurrencesThatDoNotOverlap)
{
    RomBuilder image(0x1000);
    image.Bytes(0x300, {0xAA, 0xAA, 0xAA, 0xAA, 0xAA});
    image.Bytes(0x500, {0x00, 0x04, 0x00, 0x0C, 0x09, 0x88});
    Open(image);
    EXPECT_EQ(AllMatches("AAAA"), (QList<qint32>{0x300, 0x302}));
    EXPECT_EQ(AllMatches("0004000C0988"), (QList<qint32>{0x500}));
    EXPECT_EQ(AllMatches("$000301AAAA"), (QList<qint32>{0x301, 0x303}));
}

TEST_F(PatternSearch, ResultsAtTheEdges)
{
    RomBuilder image(0x1000);
    image.Bytes(0x0FFD, {0x11, 0x22, 0x33});
    image.Bytes(0x0400, {0x70, 0x47, 0x00});
    Open(image);
    const struct {
        const char* text;
        qint32 first;
    } cases[] = {
        {"112233", 0x0FFD},   // ends exactly at the end of the file
        {"11223344", -1},     // would run past the end
        {"", 0},              // no items: 0 without a search
        {"$000400", 0},
        {"!XX", -1},          // an item that accepts nothing
        {"XX7047!00", -1},    // 0x47 is followed by 0x00
        {"7047!FF", 0x0400},
        {"$000401FF", -1},    // nothing but zeros and the bytes above from 0x401 on
        {"$000401XX", 0x0401},
    };
    for (const auto& c : cases) {
        TPatternSearch search(rom);
        EXPECT_EQ(search.StartSearch(QString::fromLatin1(c.text)), c.first) << c.text;
    }
}

TEST_F(PatternSearch, NoItemsFindNextGivesMinusOne)
{
    Open(RomBuilder(0x400));
    TPatternSearch search(rom);
    EXPECT_EQ(search.StartSearch(QString()), 0);
    EXPECT_EQ(search.FindNext(), -1);
}

TEST_F(PatternSearch, AfterTheLastMatchEveryCallGivesMinusOne)
{
    RomBuilder image(0x800);
    image.Bytes(0x600, {0x12, 0x34});
    Open(image);
    TPatternSearch search(rom);
    EXPECT_EQ(search.StartSearch(QStringLiteral("1234")), 0x600);
    EXPECT_EQ(search.FindNext(), -1);
    EXPECT_EQ(search.FindNext(), -1);
}

// The search against a plain byte-by-byte scan of the same image: matches
// across the borders of the 10240-byte windows the search once read, at the
// very end, and every kind of item.
TEST_F(PatternSearch, AgreesWithAPlainScanAcrossWindows)
{
    constexpr qint32 WindowSize = 10240;
    QRandomGenerator random(7);
    RomBuilder image(3 * WindowSize + 777);
    for (qint32 i = 0; i < image.Size(); ++i)
        image.Image()[i] = "\x00\x11\x22\x33\xFF"[random.bounded(5)]; // few values: many partial matches
    const QByteArray needle = QByteArray::fromHex("11223300");
    for (qint32 at : {WindowSize - 2, 2 * WindowSize - 1, image.Size() - 4})
        image.Bytes(at, needle);
    image.GameCode("BPRE");
    Open(image);
    const QByteArray bytes = image.Image();

    const char* patterns[] = {"11223300", "1122", "XX2233", "11!0033", "!11!22!33", "0000000000", "33XXXX11", "$002800113300",
                             "FF00", "FFXX00", "0000!00FF", "XXFFFF!00XX00", "!FF!00", "11"};
    for (const char* text : patterns) {
        qint32 start = 0;
        const auto items = TPatternSearch::ParseItems(QString::fromLatin1(text), start);
        QList<qint32> expected;
        const qint32 n = qint32(items.size());
        for (qint32 s = start; s + n <= bytes.size();) {
            bool ok = true;
            for (qint32 i = 0; i < n && ok; ++i)
                ok = items[i].Accepts(quint8(bytes[s + i]));
            if (ok) {
                expected << s;
                s += n;
            } else {
                ++s;
            }
        }
        EXPECT_EQ(AllMatches(QString::fromLatin1(text)), expected) << text;
    }
}

} // namespace
