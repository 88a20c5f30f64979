// SPDX-License-Identifier: GPL-2.0-or-later
#include "thumb/ThumbDecoder.h"
#include "TestRomFile.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Big enough for the literal at 0x1400 and the code addresses the cases use.
constexpr qint32 RomSize = 0x2000;

struct DecodeCase {
    const char* what;
    qint32 address;
    std::vector<quint16> code;
    // The address DecodeAt returns: the one after the instruction.
    qint32 result;
    qint32 kind;
    const char* text;
    QStringList values; // expected part values; empty = not checked
};

class ThumbDecoder : public ::testing::Test {
protected:
    // code at address; the literal words that the LDR cases read.
    std::unique_ptr<TestRomFile> Build(qint32 address, const std::vector<quint16>& code)
    {
        // 0x1010 and 0x1400 hold the words that the LDR-literal and ADD Rd, PC cases read.
        RomBuilder b(RomSize);
        b.GameCode("BPRE");
        b.Word(0x1010, 0x08001234).Word(0x1400, 0x0600ABCD);
        for (size_t i = 0; i < code.size(); ++i)
            b.Halfword((address & 0x7FFFFFE) + 2 * qint32(i), code[i]);
        return std::make_unique<TestRomFile>(b);
    }

    static QStringList Values(const TASMCommandValue& v)
    {
        // Part values in Parts order, as the cases list them.
        QStringList out;
        for (const TASMCommandValuePart& p : v.Parts)
            out << p.Value;
        return out;
    }
};

TEST_F(ThumbDecoder, DecodesTheListedInstructions)
{
    // Literal cases: 0x4A03 at 0x1000 reads (0x1004 & ~3) + 3 * 4 = 0x1010; at 0x1002, 0x4A04
    // reads 0x1004 + 16 = 0x1014, which Build leaves zero. "B farthest back": 0x1004 - 0x800 =
    // 0x804.
    const DecodeCase cases[] = {
        { "BX LR", 0x1000, { 0x4770 }, 0x1002, 12, "BX\tLR", { "1", "LR", "0" } },
        { "MOV small immediate", 0x1000, { 0x2007 }, 0x1002, 2, "MOV\tR0, #7", { "R0", "7" } },
        { "MOV immediate shown in hex", 0x1000, { 0x2014 }, 0x1002, 2, "MOV\tR0, #0x14", { "R0", "20" } },
        { "LDR literal into the ROM", 0x1000, { 0x4A03 }, 0x1002, 16, "LDR\tR2, unk_00001010; =0x08001234",
            { "R2", "$00001010=$08001234" } },
        { "LDR largest offset", 0x1000, { 0x4BFF }, 0x1002, 16, "LDR\tR3, dword_00001400; =0x0600ABCD",
            { "R3", "$00001400=$0600ABCD" } },
        { "LDR literal from an odd halfword", 0x1002, { 0x4A04 }, 0x1004, 16,
            "LDR\tR2, dword_00001014; =0x00000000", { "R2", "$00001014=$00000000" } },
        { "ADD Rd, PC", 0x1000, { 0xA103 }, 0x1002, 6, "ADD\tR1, unk_00001010; =0x08001234",
            { "R1", "$00001010=$08001234" } },
        { "BL forward", 0x100, { 0xF000, 0xF802 }, 0x104, 14, "BL\tsub_00000108", { "$00000108" } },
        { "BL backward", 0x200, { 0xF7FF, 0xFFFE }, 0x204, 14, "BL\tsub_00000200", { "$00000200" } },
        { "BL far", 0x1000, { 0xF3FF, 0xFFFF }, 0x1004, 14, "BL\tsub_00401002", { "$00401002" } },
        { "BLH without BL", 0x300, { 0xF000, 0x2000 }, 0x302, 13, "Error: BLH without BL! next is:MOV\tRn, #",
            { "-1" } },
        { "lone BL", 0x300, { 0xF802 }, 0x302, 14, "BL\tloc_00000308", { "$00000308" } },
        { "BNE to itself", 0x200, { 0xD1FE }, 0x202, 10, "BNE\tloc_00000200", { "NE", "$00000200" } },
        { "BHI forward", 0x200, { 0xD804 }, 0x202, 10, "BHI\tloc_0000020C", { "HI", "$0000020C" } },
        { "B to itself", 0x300, { 0xE7FE }, 0x302, 11, "B\tloc_00000300", { "$00000300" } },
        { "B farthest back", 0x1000, { 0xE400 }, 0x1002, 11, "B\tloc_00000804", { "$00000804" } },
        { "PUSH LR only", 0x1000, { 0xB500 }, 0x1002, 23, "PUSH\t{LR}", { "0", "1", "" } },
        { "POP R4 and PC", 0x1000, { 0xBD10 }, 0x1002, 24, "POP\t{R4, PC}", { "0", "1", "R4" } },
        { "PUSH without LR", 0x1000, { 0xB410 }, 0x1002, 23, "PUSH\t{R4}", { "0", "0", "R4" } },
        { "PUSH nothing", 0x1000, { 0xB400 }, 0x1002, 23, "PUSH\t{}", { "0", "0", "" } },
        { "POP several", 0x1000, { 0xBCF0 }, 0x1002, 24, "POP\t{R4, R5, R6, R7}",
            { "0", "0", "R4, R5, R6, R7" } },
        { "MOV to a high register", 0x1000, { 0x4680 }, 0x1002, 2, "MOV\tR8, R0", { "1", "0", "R0", "R8" } },
        { "MOV from SP", 0x1000, { 0x466B }, 0x1002, 2, "MOV\tR3, SP", { "0", "1", "SP", "R3" } },
        { "MOV PC, LR", 0x1000, { 0x46F7 }, 0x1002, 2, "MOV\tPC, LR", { "1", "1", "LR", "PC" } },
        { "CMP high registers", 0x1000, { 0x45E1 }, 0x1002, 9, "CMP\tR9, R12", { "1", "1", "R12", "R9" } },
        { "LDR word offset scaled", 0x1000, { 0x6C08 }, 0x1002, 16, "LDR\tR0, [R1, #0x40]",
            { "16", "R1", "R0" } },
        { "LDRH offset scaled", 0x1000, { 0x8848 }, 0x1002, 17, "LDRH\tR0, [R1, #2]", { "1", "R1", "R0" } },
        { "STRB offset unscaled", 0x1000, { 0x7448 }, 0x1002, 22, "STRB\tR0, [R1, #0x11]",
            { "17", "R1", "R0" } },
        { "LSL by immediate", 0x1000, { 0x0400 }, 0x1002, 3, "LSL\tR0, R0, #0x10", { "16", "R0", "R0" } },
        { "LSR by immediate", 0x1000, { 0x0C00 }, 0x1002, 4, "LSR\tR0, R0, #0x10", { "16", "R0", "R0" } },
        { "AND", 0x1000, { 0x4008 }, 0x1002, 8, "AND\tR0, R1", { "R1", "R0" } },
        { "CMP immediate", 0x1000, { 0x2802 }, 0x1002, 9, "CMP\tR0, #2", { "R0", "2" } },
        { "ADD three registers", 0x1000, { 0x1853 }, 0x1002, 6, "ADD\tR3, R2, R1", { "R1", "R2", "R3" } },
        { "STR to SP", 0x1000, { 0x9001 }, 0x1002, 20, "STR\tR0, [SP, #0x04]", { "R0", "1" } },
        { "LDR from SP", 0x1000, { 0x9900 }, 0x1002, 16, "LDR\tR1, [SP, #0x00]", { "R1", "0" } },
        { "ADD SP keeps the field", 0x1000, { 0xB002 }, 0x1002, 6, "ADD\tSP, SP, #2 |SBZ=0",
            { "0", "0", "2" } },
        { "STMIA", 0x1000, { 0xC006 }, 0x1002, 19, "STMIA\tR0|, R1, R2", { "R0", "R1, R2" } },
        { "LDMIA nothing", 0x1000, { 0xC900 }, 0x1002, 15, "LDMIA\tR1|", { "R1", "" } },
        { "SWI", 0x1000, { 0xDF06 }, 0x1002, 25, "SWI\t#6", { "6" } },
        { "BX with should-be-zero bits", 0x1000, { 0x4701 }, 0x1002, 12, "BX\tR0 ; SBZ=1",
            { "0", "R0", "1" } },
        { "low ADD is unpredictable", 0x1000, { 0x4400 }, 0x1002, 0, "Unpredictable", {} },
        { "BLX is undefined", 0x1000, { 0x4780 }, 0x1002, 0, "Undefined function", {} },
        { "GBA address keeps its form", 0x08000200, { 0xD1FE }, 0x08000202, 10, "BNE\tloc_08000200", {} },
        { "GBA address literal", 0x08001000, { 0x4A03 }, 0x08001002, 16, "LDR\tR2, unk_08001010; =0x08001234",
            { "R2", "$08001010=$08001234" } },
        { "THUMB mark in the address", 0x1001, { 0x2007 }, 0x1002, 2, "MOV\tR0, #7", {} },
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh ROM per case, so one case's code cannot feed another's literal.
        auto file = Build(c.address, c.code);
        TThumbDecoder decoder(file->Rom());
        TASMCommandValue v;
        EXPECT_EQ(decoder.DecodeAt(c.address, v), c.result);
        EXPECT_EQ(v.Kind, c.kind);
        EXPECT_EQ(v.Text, QString::fromLatin1(c.text));
        // Command is set even for Unpredictable and Undefined results.
        ASSERT_NE(v.Command, nullptr);
        if (!c.values.isEmpty()) {
            EXPECT_EQ(Values(v), c.values);
        }
    }
}

// The numbers of each operand, as the conversion reads them.
TEST_F(ThumbDecoder, OperandsCarryTheirNumbers)
{
    struct Numbers {
        // field is the raw bit field, reg the register number or -1, address the resolved target,
        // literal the word read there.
        quint32 field;
        qint32 reg;
        quint32 address;
        quint32 literal;
        bool operator==(const Numbers&) const = default;
    };
    const struct {
        const char* what;
        qint32 address;
        std::vector<quint16> code;
        std::vector<Numbers> parts;
    } cases[] = {
        { "MOV immediate", 0x1000, { 0x2314 }, { { 3, 3, 0, 0 }, { 20, -1, 0, 0 } } },
        { "LSL keeps the shift unscaled", 0x1000, { 0x0400 },
            { { 16, -1, 0, 0 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } } },
        { "LDRH keeps the offset unscaled", 0x1000, { 0x8848 },
            { { 1, -1, 0, 0 }, { 1, 1, 0, 0 }, { 0, 0, 0, 0 } } },
        { "LDR literal", 0x1000, { 0x4A03 }, { { 2, 2, 0, 0 }, { 3, -1, 0x1010, 0x08001234 } } },
        { "LDR literal at a GBA address", 0x08001000, { 0x4BFF },
            { { 3, 3, 0, 0 }, { 0xFF, -1, 0x08001400, 0x0600ABCD } } },
        { "ADD Rd, PC", 0x1000, { 0xA103 }, { { 1, 1, 0, 0 }, { 3, -1, 0x1010, 0x08001234 } } },
        { "BL", 0x100, { 0xF000, 0xF802 }, { { 0, -1, 0x108, 0 } } },
        { "BL backward", 0x200, { 0xF7FF, 0xFFFE }, { { 0x7FF, -1, 0x200, 0 } } },
        { "BLH without BL has no target", 0x300, { 0xF000, 0x2000 }, { { 0, -1, 0, 0 } } },
        { "BHI", 0x200, { 0xD804 }, { { 8, -1, 0, 0 }, { 4, -1, 0x20C, 0 } } },
        { "B", 0x300, { 0xE7FE }, { { 0x7FE, -1, 0x300, 0 } } },
        { "high registers", 0x1000, { 0x46F7 },
            { { 1, -1, 0, 0 }, { 1, -1, 0, 0 }, { 6, 14, 0, 0 }, { 7, 15, 0, 0 } } },
        { "BX LR", 0x1000, { 0x4770 }, { { 1, -1, 0, 0 }, { 6, 14, 0, 0 }, { 0, -1, 0, 0 } } },
        { "POP with PC", 0x1000, { 0xBD10 }, { { 0, -1, 0, 0 }, { 1, -1, 0, 0 }, { 0x10, -1, 0, 0 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto file = Build(c.address, c.code);
        TThumbDecoder decoder(file->Rom());
        TASMCommandValue v;
        // Only success matters here; the return value is checked elsewhere.
        ASSERT_GT(decoder.DecodeAt(c.address, v), 0);
        std::vector<Numbers> got;
        for (const TASMCommandValuePart& p : v.Parts)
            got.push_back({ p.Field, p.Register, p.Address, p.Literal });
        EXPECT_EQ(got, c.parts);
    }
}

TEST_F(ThumbDecoder, ReusedValueForgetsTheNumbersOfTheLastInstruction)
{
    // An LDR literal, then a MOV immediate into the same value.
    auto file = Build(0x1000, { 0x4A03, 0x2007 });
    TThumbDecoder decoder(file->Rom());
    TASMCommandValue v;
    ASSERT_EQ(decoder.DecodeAt(0x1000, v), 0x1002);
    // The first decode leaves a literal in part 1 that the second decode must clear.
    ASSERT_EQ(v.Parts.at(1).Literal, 0x08001234u);
    ASSERT_EQ(decoder.DecodeAt(0x1002, v), 0x1004);
    ASSERT_EQ(v.Parts.size(), 2u);
    EXPECT_EQ(v.Parts[0].Register, 0);
    EXPECT_EQ(v.Parts[1].Register, -1);
    EXPECT_EQ(v.Parts[1].Field, 7u);
    EXPECT_EQ(v.Parts[1].Address, 0u);
    EXPECT_EQ(v.Parts[1].Literal, 0u);
}

TEST_F(ThumbDecoder, PairedBlhReportsTheBlPattern)
{
    // A BLH followed by its BL.
    auto file = Build(0x100, { 0xF000, 0xF802 });
    TThumbDecoder decoder(file->Rom());
    TASMCommandValue v;
    decoder.DecodeAt(0x100, v);
    // The paired form reports entry 65 with one BranchOffset part, not the BLH entry.
    EXPECT_EQ(v.Command, &AsmCommands()[65]);
    ASSERT_EQ(v.Parts.size(), 1u);
    EXPECT_EQ(v.Parts[0].Kind, AsmPart::BranchOffset);
    EXPECT_EQ(v.Parts[0].Name, QStringLiteral("<Target Addr>"));
}

TEST_F(ThumbDecoder, NothingToDecode)
{
    RomBuilder b(RomSize);
    b.GameCode("BPRE");
    // At RomSize - 2, 0x4A00 reads its literal at ((RomSize + 2) & ~3) = RomSize, one past the
    // end.
    b.Halfword(0x1000, 0xFFFF).Halfword(0x1002, 0x2007).Halfword(RomSize - 2, 0x4A00);
    TestRomFile file(b);
    TThumbDecoder decoder(file.Rom());

    const struct {
        const char* what;
        qint32 address;
        qint32 result;
    } cases[] = {
        { "erased halfword", 0x1000, 0 },
        { "address 0", 0, 0 },
        { "past the end", RomSize + 2, 0 },
        { "far past the end", 0x08400000, 0 },
        { "at the end: the read fails", RomSize, -1 },
        { "literal past the end", RomSize - 2, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TASMCommandValue v;
        ASSERT_EQ(decoder.DecodeAt(0x1002, v), 0x1004) << "a valid decode first, so stale state would show";
        EXPECT_EQ(decoder.DecodeAt(c.address, v), c.result);
        // Kind and Command left from the preceding decode must be gone.
        if (c.result == 0) {
            EXPECT_EQ(v.Kind, 0);
            EXPECT_EQ(v.Command, nullptr);
        }
    }
}

TEST_F(ThumbDecoder, FailedReadAfterTheMatchKeepsWhatWasFilled)
{
    RomBuilder b(RomSize);
    b.GameCode("BPRE");
    // At RomSize - 2, the BL half would be read at RomSize.
    b.Halfword(RomSize - 2, 0xF000); // BLH whose partner lies past the end
    TestRomFile file(b);
    TThumbDecoder decoder(file.Rom());
    TASMCommandValue v;
    EXPECT_EQ(decoder.DecodeAt(RomSize - 2, v), -1);
    // The -1 comes after the first half was matched, so its Kind and Command remain.
    EXPECT_EQ(v.Kind, AsmKind::Blh);
    EXPECT_EQ(v.Command, &AsmCommands()[64]);
}

TEST_F(ThumbDecoder, Labels)
{
    auto file = Build(0x1000, { 0x2007 });
    TThumbDecoder decoder(file->Rom());
    // The first argument picks the form: with 2 plain hex, with 3 loc_, with 4 sub_.
    EXPECT_EQ(decoder.MakeLabel(2, 0x0600ABCD), QStringLiteral("0x0600ABCD"));
    EXPECT_EQ(decoder.MakeLabel(3, 0x200), QStringLiteral("loc_00000200"));
    EXPECT_EQ(decoder.MakeLabel(4, 0x08000108), QStringLiteral("sub_08000108"));
    // With 1, a literal inside 0x08000000..0x08000000 + RomSize gives unk_, any other gives
    // dword_.
    EXPECT_EQ(decoder.MakeLabel(1, 0x1010, 0x08001FFF), QStringLiteral("unk_00001010"));
    EXPECT_EQ(decoder.MakeLabel(1, 0x1010, 0x08000000 + RomSize), QStringLiteral("dword_00001010"))
        << "a pointer past the end is no ROM pointer";
    EXPECT_EQ(decoder.MakeLabel(0, 0x1010, 0x10000000), QStringLiteral("dword_00001010"));
    EXPECT_EQ(decoder.MakeLabel(1, 0x1010, 0x02037B14), QStringLiteral("dword_00001010"));
}

TEST(ReplaceFirst, ReplacesOnlyTheFirstCaseSensitiveMatch)
{
    // The match is case-sensitive and only the first one is replaced; no match returns the text
    // unchanged.
    EXPECT_EQ(ReplaceFirst(QStringLiteral("{a, b, c}"), QStringLiteral(", "), QString()),
        QStringLiteral("{ab, c}"));
    EXPECT_EQ(ReplaceFirst(QStringLiteral("Rd, Rm"), QStringLiteral("d"), QStringLiteral("3")),
        QStringLiteral("R3, Rm"));
    EXPECT_EQ(ReplaceFirst(QStringLiteral("PUSH\t{LR}"), QStringLiteral("lr"), QStringLiteral("x")),
        QStringLiteral("PUSH\t{LR}"));
    EXPECT_EQ(
        ReplaceFirst(QStringLiteral("abc"), QStringLiteral("z"), QStringLiteral("y")), QStringLiteral("abc"));
}

TEST(ThumbTable, HoldsTheWholeInstructionSet)
{
    // 66 commands; conditions 0-15 have Code equal to their index, plus two more entries.
    ASSERT_EQ(AsmCommands().size(), 66u);
    ASSERT_EQ(AsmConditions().size(), 18u);
    EXPECT_STREQ(AsmConditions()[16].ShortName, "CS");
    EXPECT_EQ(AsmConditions()[17].Code, 3);
    for (qint32 c = 0; c < 16; ++c)
        EXPECT_EQ(AsmConditions()[c].Code, c);

    std::vector<int> hits(AsmCommands().size(), 0);
    // For every halfword, FindCommand must return the first table entry whose mask and pattern
    // match, and each entry must win at least one halfword.
    for (quint32 w = 0; w <= 0xFFFF; ++w) {
        const TASMCommand& found = FindCommand(quint16(w));
        const size_t index = size_t(&found - AsmCommands().data());
        ++hits[index];
        for (size_t i = 0; i < index; ++i)
            ASSERT_NE(w & AsmCommands()[i].Mask, AsmCommands()[i].Pattern)
                << "an earlier entry matches " << w;
        ASSERT_EQ(w & found.Mask, found.Pattern);
    }
    for (size_t i = 0; i < hits.size(); ++i)
        EXPECT_GT(hits[i], 0) << "entry " << i << " is never reached";
}

TEST(ThumbTable, LowRegistersHideTheHighRegisterForms)
{
    // Each word is found at the listed entry, as the table order decides for the low- and
    // high-register forms.
    const struct {
        quint16 word;
        size_t entry;
    } cases[] = {
        { 0x4400, 27 },
        { 0x4440, 28 },
        { 0x4480, 28 },
        { 0x4500, 29 },
        { 0x45C0, 30 },
        { 0x463F, 31 },
        { 0x4640, 32 },
        { 0x4700, 33 },
        { 0x47F8, 34 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(&FindCommand(c.word), &AsmCommands()[c.entry]) << std::hex << c.word;
}

} // namespace
