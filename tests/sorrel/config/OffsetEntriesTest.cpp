// SPDX-License-Identifier: GPL-2.0-or-later
#include "ConfigFixtures.h"
#include "RomBuilder.h"
#include "SorrelTestSupport.h"
#include "config/ConfigErrors.h"
#include "config/IniFile.h"
#include "config/OffsetEntries.h"
#include "config/ProgramFiles.h"
#include "rom/Errors.h"
#include "rom/Rom.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

QString NotFound(const QString& section)
{
    // Error text for a section that applies to the game but gives no usable position.
    return QStringLiteral("Die Position %1 konnte nicht gefunden werden!").arg(section);
}

QString NoEntry(const QString& name)
{
    // Error text for when no section in the numbered chain applies to the game.
    return QStringLiteral("Es wurde für diese Spielversion keinen ini Eintrag mit name %1 in der Brindle.ini gefunden.").arg(name);
}

// A FireRed (BPRE) image with a few patterns to find.
RomBuilder PatternImage(qint32 size = 0x10000, const QByteArray& code = "BPRE")
{
    RomBuilder image(size);
    image.GameCode(code);
    // The six-byte pattern appears twice, so a nummer key can pick the second match; the 0xFF at
    // 0x800 and the three bytes at 0xA00 serve the nach cases with $ and ! marks.
    image.Bytes(0x500, {0x00, 0x04, 0x00, 0x0C, 0x09, 0x88});
    image.Bytes(0x700, {0x00, 0x04, 0x00, 0x0C, 0x09, 0x88});
    image.Byte(0x800, 0xFF);
    image.Bytes(0xA00, {0x0C, 0x01, 0x09});
    return image;
}

class OffsetEntries : public ::testing::Test {
protected:
    // Each call rewrites the settings file, reopens the ROM and builds a new TIniFile and
    // TOffsetEntries, so loop passes share no state.
    void Setup(const IniSections& sections, const RomBuilder& image = PatternImage())
    {
        dir.WriteSettings(sections);
        dir.OpenRom(rom, image);
        settings = std::make_unique<TIniFile>(SettingsFilePath(dir.Dir()));
        entries = std::make_unique<TOffsetEntries>(rom, *settings);
    }

    TestProgramDir dir;
    TRom rom;
    std::unique_ptr<TIniFile> settings;
    std::unique_ptr<TOffsetEntries> entries;
};

using Keys = QList<QPair<QString, QString>>;

TEST_F(OffsetEntries, ResolvesPositions)
{
    const struct {
        const char* what;
        Keys keys;
        qint32 position;
        bool notFoundMessage;
    } cases[] = {
        {"position plus", {{"position", "$3A0000"}, {"plus", "16"}}, 0x3A0010, false},
        {"position minus", {{"position", "$3A0000"}, {"plus", "0"}, {"minus", "16"}}, 0x39FFF0, false},
        {"plus wins over minus", {{"position", "$3A0000"}, {"plus", "16"}, {"minus", "16"}}, 0x3A0010, false},
        {"hexadecimal plus", {{"position", "4096"}, {"plus", "$10"}}, 0x1010, false},
        {"position wins over a pattern", {{"position", "$1234"}, {"bei", "0004000C0988"}}, 0x1234, false},
        {"bei", {{"bei", "0004000C0988"}}, 0x500, false},
        {"bei nummer 2", {{"bei", "0004000C0988"}, {"nummer", "2"}}, 0x700, false},
        {"bei nummer 3", {{"bei", "0004000C0988"}, {"nummer", "3"}}, 0, true},
        {"nach", {{"nach", "0004000C0988"}}, 0x506, false},
        {"vor", {{"vor", "0004000C0988"}}, 0x4FC, false},
        {"nach before vor and bei", {{"bei", "FF"}, {"vor", "FF"}, {"nach", "0004000C0988"}}, 0x506, false},
        {"vor before bei", {{"bei", "FF"}, {"vor", "0004000C0988"}}, 0x4FC, false},
        {"nach counts the $ start", {{"nach", "$000600FF"}}, 0x804, false},
        {"nach halves the ! marks", {{"nach", "!FF!FF0C"}}, 0x501 + 4, false},
        {"nach drops half a byte", {{"nach", "0C!0009"}}, 0xA00 + 3, false},
        {"nach plus", {{"nach", "0004000C0988"}, {"plus", "2"}}, 0x508, false},
        {"pattern not found", {{"bei", "DEADBEEF"}}, 0, true},
        {"position that ends at 0", {{"position", "16"}, {"minus", "16"}}, 0, true},
        {"found, then moved to 0", {{"bei", "0004000C0988"}, {"minus", "$500"}}, 0, true},
        {"no position and no pattern", {{"plus", "16"}}, 0, false},
        {"position that is no number", {{"position", "abc"}, {"bei", "0004000C0988"}}, 0x500, false},
        {"names are not case-sensitive", {{"POSITION", "$2000"}, {"Plus", "1"}}, 0x2001, false},
        {"minus of the lowest integer", {{"position", "$1000"}, {"minus", "$80000000"}}, 0, true},
        {"position of the highest integer plus 1", {{"position", "$7FFFFFFF"}, {"plus", "1"}}, 0, true},
        {"the last byte of the file", {{"position", "$3AFFFF"}}, 0x3AFFFF, false},
        {"past the end of the file", {{"position", "$3AFFFF"}, {"plus", "1"}}, 0, true},
        {"before the start of the file", {{"position", "$100"}, {"minus", "$101"}}, 0, true},
        {"a pattern moved past the end", {{"bei", "0004000C0988"}, {"plus", "$7FFFFFFF"}}, 0, true},
    };
    // Worked cases: $3A0000 minus 16 is 0x39FFF0; nach on the pattern at 0x500 gives 0x506, the
    // byte after its six bytes, and plus 2 then gives 0x508; vor gives 0x4FC. Minus applies only
    // when plus is missing or 0. A result of 0 or below, at or past the image size 0x3B0000, or
    // past qint32 limits returns 0 with a not-found message. An entry with neither position nor
    // pattern returns 0 silently.
    for (const auto& c : cases) {
        Keys keys = c.keys;
        // Every case gets a spiele key for BPR; the 0x3B0000-byte image makes positions near
        // $3A0000 valid.
        keys.prepend({"spiele", "BPR,BPG"});
        Setup({{"Entry", keys}}, PatternImage(0x3B0000));
        MessageRecorder messages;
        QString name = QStringLiteral("Entry");
        // Key precedence shown by the cases: a numeric position beats any pattern, an unparsable
        // position is ignored, and among patterns nach is tried before vor and vor before bei.
        EXPECT_EQ(entries->ResolvePosition(name), c.position) << c.what;
        EXPECT_EQ(messages.Errors(), c.notFoundMessage ? QStringList{NotFound("Entry")} : QStringList()) << c.what;
        // No case may give info messages, only the expected error.
        EXPECT_TRUE(messages.Infos().isEmpty()) << c.what;
    }
}

TEST_F(OffsetEntries, ChoosesTheSectionForTheGame)
{
    const struct {
        const char* what;
        IniSections sections;
        const char* romCode;
        const char* asked;
        const char* used; // empty: no section applies
    } cases[] = {
        {"name itself", {{"animate_tiles", {{"spiele", "BPR,BPG"}}}}, "BPRE", "animate_tiles", "animate_tiles"},
        {"second variant",
         {{"animate_tiles", {{"spiele", "AXV,AXP"}}}, {"animate_tiles2", {{"spiele", "BPE"}}}, {"animate_tiles3", {{"spiele", "BPR"}}}},
         "BPRE", "animate_tiles", "animate_tiles3"},
        {"name ending in a digit counts it up",
         {{"MOD_R0_R1", {{"spiele", "AXV,AXP"}}}, {"MOD_R0_R2", {{"spiele", "BPR,BPG,BPE"}}}}, "BPRE", "MOD_R0_R1", "MOD_R0_R2"},
        {"chain stops at the first missing section",
         {{"animate_tiles", {{"spiele", "AXV"}}}, {"animate_tiles3", {{"spiele", "BPR"}}}}, "BPRE", "animate_tiles", ""},
        {"an empty spiele ends the chain",
         {{"animate_tiles", {{"spiele", "AXV"}}}, {"animate_tiles2", {{"spiele", ""}, {"position", "1"}}}, {"animate_tiles3", {{"spiele", "BPR"}}}},
         "BPRE", "animate_tiles", ""},
        {"inkSprache with the right language", {{"E", {{"spiele", "BPRE"}, {"inkSprache", "1"}}}}, "BPRE", "E", "E"},
        {"inkSprache with another language", {{"E", {{"spiele", "BPRE"}, {"inkSprache", "1"}}}}, "BPRD", "E", ""},
        {"inkSprache is true when it begins with 1", {{"E", {{"spiele", "BPRE"}, {"inkSprache", "1 ja"}}}}, "BPRD", "E", ""},
        {"inkSprache other than 1 compares the game code", {{"E", {{"spiele", "BPRE"}, {"inkSprache", "ja"}}}}, "BPRD", "E", "E"},
        {"spiele is plain text", {{"E", {{"spiele", "xxBPRxx"}}}}, "BPRE", "E", "E"},
        {"spiele is case-sensitive", {{"E", {{"spiele", "bpr"}}}}, "BPRE", "E", ""},
        {"section names are not case-sensitive", {{"ANIMATE_TILES", {{"spiele", "BPR"}}}}, "BPRE", "animate_tiles", "animate_tiles"},
    };
    for (const auto& c : cases) {
        Setup(c.sections, PatternImage(0x10000, c.romCode));
        // The chain tries animate_tiles, animate_tiles2, animate_tiles3 in turn until one's spiele
        // holds the game code. A missing number or an empty spiele stops it with an empty result.
        // spiele is plain, case-sensitive text, so xxBPRxx matches. With inkSprache starting with
        // 1 the full four-letter code must appear, so BPRE does not match BPRD; other inkSprache
        // values match without the last letter.
        EXPECT_EQ(entries->ResolveEntryName(QString::fromLatin1(c.asked)), QString::fromLatin1(c.used)) << c.what;
    }
}

TEST_F(OffsetEntries, VariantsAfterNine)
{
    IniSections sections{{"t", {{"spiele", "AXV"}}}};
    for (int i = 2; i <= 9; ++i)
        sections << IniSection{QStringLiteral("t%1").arg(i), {{"spiele", "AXV"}}};
    sections << IniSection{"t10", {{"spiele", "AXV"}}} << IniSection{"t11", {{"spiele", "BPR"}}};
    Setup(sections);
    // Numbering continues past nine: t10 is tried after t9, and t11 after it.
    EXPECT_EQ(entries->ResolveEntryName(QStringLiteral("t")), QStringLiteral("t11"));
}

TEST_F(OffsetEntries, VariantsAfterNineteenCountTheNumber)
{
    const struct {
        const char* first;
        const char* wanted; // the variant whose spiele holds the game; the ones before it are for another game
    } cases[] = {{"t19", "t20"}, {"t99", "t100"}, {"Part1", "Part2"}, {"t09", "t10"}, {"t199", "t200"}};
    // A name already ending in digits has that number counted up with carries: t19 gives t20, t99
    // t100, t199 t200, and t09 gives t10 without the leading zero.
    for (const auto& c : cases) {
        Setup({{c.first, {{"spiele", "AXV"}}}, {c.wanted, {{"spiele", "BPR"}}}});
        EXPECT_EQ(entries->ResolveEntryName(QString::fromLatin1(c.first)), QString::fromLatin1(c.wanted)) << c.first;
    }
}

TEST_F(OffsetEntries, MessagesNameTheEntryAskedAndTheSectionUsed)
{
    Setup({{"animate_tiles", {{"spiele", "AXV"}}},
           {"MOD_R0_R1", {{"spiele", "AXV"}}},
           {"MOD_R0_R2", {{"spiele", "BPR"}, {"bei", "DEADBEEF"}}}});
    MessageRecorder messages;
    QString a = QStringLiteral("animate_tiles");
    QString m = QStringLiteral("MOD_R0_R1");
    EXPECT_EQ(entries->ResolvePosition(a), 0);
    EXPECT_EQ(entries->ResolvePosition(m), 0);
    // A name passed by reference becomes the section used when one applies (MOD_R0_R1 becomes
    // MOD_R0_R2) and stays as it is when none does. The messages name the entry asked for when no
    // section applies, and the section used when its search fails.
    EXPECT_EQ(a, QStringLiteral("animate_tiles"));
    EXPECT_EQ(m, QStringLiteral("MOD_R0_R2"));
    EXPECT_EQ(messages.Errors(), (QStringList{NoEntry("animate_tiles"), NotFound("MOD_R0_R2")}));
}

TEST_F(OffsetEntries, ResolveOffsetFollowsArt)
{
    RomBuilder image = PatternImage();
    image.Pointer(0x600, 0x1234);
    const struct {
        const char* art; // nullptr: key missing
        qint32 offset;
    } cases[] = {{nullptr, 0x1234}, {"pointer", 0x1234}, {"POINTER", 0x1234}, {"offset", 0x600}, {"Offset", 0x600}, {"table", 0x600}};
    // Without art, or with art pointer in any case, the pointer at the position is followed (0x600
    // points to 0x1234); offset in any case, and also table, return the position itself.
    for (const auto& c : cases) {
        Keys keys{{"spiele", "BPR"}, {"position", "$600"}};
        if (c.art)
            keys << qMakePair(QStringLiteral("art"), QString::fromLatin1(c.art));
        Setup({{"Entry", keys}}, image);
        EXPECT_EQ(entries->ResolveOffset(QStringLiteral("Entry")), c.offset) << (c.art ? c.art : "(none)");
    }
}

TEST_F(OffsetEntries, ResolveOffsetOfAPointerEntryWithoutPointer)
{
    Setup({{"Entry", {{"spiele", "BPR"}, {"position", "$A00"}}}});
    try {
        // The bytes at $A00 are no pointer, so following them throws ENotAPointer naming the
        // position with six hex digits.
        entries->ResolveOffset(QStringLiteral("Entry"));
        ADD_FAILURE() << "no error";
    } catch (const ENotAPointer& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("BrindleError(5): The value at $000A00 is not a Pointer!"));
    }
    // An unresolved entry reads nothing.
    Setup({{"Entry", {{"spiele", "BPR"}, {"bei", "DEADBEEF"}}}});
    MessageRecorder messages;
    // When the pattern is not found the entry resolves to 0, and ResolveOffset returns 0 instead
    // of reading there.
    EXPECT_EQ(entries->ResolveOffset(QStringLiteral("Entry")), 0);
}

TEST_F(OffsetEntries, PointerSites)
{
    RomBuilder image = PatternImage(0x3B0000);
    image.Pointer(0x600, 0x1234);
    image.Pointer(0x4000, 0x3A1B2C);
    image.Pointer(0x5000, 0x3A1B2C);
    const struct {
        const char* what;
        Keys keys;
        qint32 site;
        QStringList errors;
    } cases[] = {
        {"the position is the pointer", {{"position", "$600"}}, 0x600, {}},
        {"art offset finds the first pointer to the data", {{"position", "$3A1B2C"}, {"art", "OFFSET"}}, 0x4000, {}},
        {"not a pointer", {{"position", "$500"}}, 0, {"Die gefundene Position Entry ($000500) ist kein Pointer!"}},
        {"unresolved", {{"bei", "DEADBEEF"}}, 0, {NotFound("Entry")}},
        {"position of the highest integer plus 1", {{"position", "$7FFFFFFF"}, {"plus", "1"}}, 0, {NotFound("Entry")}},
        {"data past the end of the file", {{"position", "$7FFFFFF0"}, {"art", "offset"}}, 0, {NotFound("Entry")}},
    };
    // A pointer entry's position must itself hold a pointer. For art offset the position is data
    // and the site is the first pointer to it, 0x4000 before 0x5000. Positions past the image or
    // beyond qint32 give 0 with a not-found message; a position without a pointer gives 0 with a
    // message naming it.
    for (const auto& c : cases) {
        Keys keys = c.keys;
        keys.prepend({"spiele", "BPR"});
        Setup({{"Entry", keys}}, image);
        MessageRecorder messages;
        EXPECT_EQ(entries->ResolvePointerSite(QStringLiteral("Entry")), c.site) << c.what;
        EXPECT_EQ(messages.Errors(), c.errors) << c.what;
    }
}

TEST_F(OffsetEntries, PointerSiteOfDataNobodyPointsTo)
{
    Setup({{"Entry", {{"spiele", "BPR"}, {"position", "$2000"}, {"art", "offset"}}}});
    // When no pointer in the image refers to the data, the site lookup throws EReadPosNull instead
    // of returning 0.
    EXPECT_THROW(entries->ResolvePointerSite(QStringLiteral("Entry")), EReadPosNull);
}

TEST_F(OffsetEntries, FindPointerTo)
{
    // A 0x1300000-byte image, so a pointer can sit in its last four bytes and point above 16 MiB.
    RomBuilder image(0x1300000);
    image.GameCode("BPRE");
    image.Pointer(0x3000, 0x3A1B2C);
    // Three bytes equal to the start of the pointer, but without its top byte, must not count as a
    // match.
    image.Bytes(0x2FF0, {0x2C, 0x1B, 0x3A}); // the pointer's first bytes alone do not count
    image.Pointer(0x12FFFFC, 0x1234567);      // above 16 MiB: top byte 0x09
    image.Pointer(0x5000, 0x400);
    Setup({}, image);
    EXPECT_EQ(entries->FindPointerTo(0x3A1B2C), 0x3000);
    EXPECT_EQ(entries->FindPointerTo(0x1234567), 0x12FFFFC);
    EXPECT_EQ(entries->FindPointerTo(0x400), 0x5000);
    // A target nobody points to, a negative target and 0x08000000 all give 0.
    EXPECT_EQ(entries->FindPointerTo(0x3A1B2D), 0);
    EXPECT_EQ(entries->FindPointerTo(-4), 0);
    EXPECT_EQ(entries->FindPointerTo(0x08000000), 0);
}

TEST_F(OffsetEntries, BadPatternIsAClearError)
{
    // Each pattern holds a character that is not a hex digit. The search reaches animate_tiles2
    // only through the numbered chain, and the error must name both that section and the bad
    // pattern text.
    for (const char* pattern : {"0004ZZ", "$6B00Q0FF"}) {
        Setup({{"animate_tiles", {{"spiele", "AXV"}}}, {"animate_tiles2", {{"spiele", "BPR"}, {"bei", pattern}}}});
        try {
            entries->ResolveOffset(QStringLiteral("animate_tiles"));
            ADD_FAILURE() << pattern << " accepted";
        } catch (const EPatternConvertError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("animate_tiles2"))) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QString::fromLatin1(pattern))) << e.Message().toStdString();
        }
    }
}

} // namespace
