// SPDX-License-Identifier: GPL-2.0-or-later
// Checks the decoder against GNU objdump on every 16-bit THUMB halfword and on
// long branch pairs. The two print differently on purpose, so both sides are
// reduced to their meaning: the instruction class, then the operands in
// assembly order (registers as rN, immediates as the value the processor uses,
// literal addresses and branch targets as @hex).
#include "TestRomFile.h"
#include "thumb/ThumbDecoder.h"

#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Each halfword w from 0 to 0xFFFF gets its own four-byte slot, so its address follows from w
// alone (w = 0x10 sits at 0x1040). If objdump reads w as the first half of a 32-bit instruction,
// only the NOP is taken with it and the next slot stays aligned.
constexpr qint32 SingleBase = 0x1000; // halfword w at SingleBase + 4 * w, then a NOP
constexpr quint32 ThumbTwoStart = 0xE800; // from here on objdump reads 32-bit instructions
// 0x1000 + 4 * 0x10000 = 0x41000, the first byte after the last single slot (0x40FFC..0x40FFF).
constexpr qint32 PairBase = SingleBase + 4 * 0x10000;
constexpr quint16 Nop = 0x46C0; // MOV R8, R8
// Second-half offsets at the edges and the middle of the 11-bit field; each is paired with all
// 0x800 first-half offsets.
const quint16 PairLows[] = { 0x000, 0x001, 0x002, 0x3FF, 0x400, 0x7FE, 0x7FF };
// 0x800 * 7 = 0x3800 pairs, four bytes each.
constexpr qint32 PairCount = 0x800 * qint32(std::size(PairLows));
// 0x41000 + 4 * 0x3800 + 0x800 = 0x4F800 bytes in all.
constexpr qint32 FileEnd = PairBase + 4 * PairCount + 0x800; // room for the farthest literal

// Where the table deliberately differs from the ARMv4T reading (objdump also
// knows later architectures, whose instructions fill these holes).
struct Deliberate {
    // An inclusive range of halfwords that neither cross-check compares.
    quint16 first, last;
    const char* why;
};
const Deliberate DeliberateDifferences[] = {
    { 0x4400, 0x443F, "ADD with two low registers: \"Unpredictable\", no instruction" },
    { 0x4500, 0x453F, "CMP with two low registers: \"Unpredictable\", no instruction" },
    { 0x4600, 0x463F, "MOV with two low registers: \"Unpredictable\", no instruction" },
    { 0x4780, 0x47FF, "BLX (ARMv5): \"Undefined function\"" },
    { 0xB100, 0xB3FF, "ADD/SUB SP with should-be-zero bits set (CBZ, extends in later architectures)" },
    { 0xB600, 0xB7FF, "PUSH with bit 9 set (CPS, SETEND in later architectures)" },
    { 0xB800, 0xBBFF, "ADD/SUB SP with bit 11 set (CBNZ, REV in later architectures)" },
    { 0xBE00, 0xBFFF, "POP with bit 9 set (BKPT, IT, hints in later architectures)" },
    { 0xDE00, 0xDEFF, "conditional branch with condition AL (UDF in later architectures)" },
    { 0xE800, 0xFFFF, "long branch halves: compared as BL pairs only" },
};
// Also differing on purpose, in the assembly line only: "PUSH {}" and
// "STMIA Rn|" for empty lists, immediates of ADD/SUB SP shown unscaled, and
// LSR/ASR #0 shown as 0 where the processor shifts by 32. Their operand
// values are compared below.

bool IsDeliberate(quint32 w)
{
    // Linear scan over the inclusive ranges: 0x443F is skipped, 0x4440 is compared.
    for (const Deliberate& d : DeliberateDifferences)
        if (w >= d.first && w <= d.last)
            return true;
    return false;
}

// Lower-case hex without leading zeros, so 0x1010 becomes "@1010" on both sides no matter how each
// side pads its digits.
QString HexToken(quint32 value)
{
    return QLatin1Char('@') + QString::number(value, 16);
}

// ---- our side --------------------------------------------------------------

QString RegisterToken(const QString& value)
{
    // The decoder names R13-R15 as SP, LR and PC; mapping them to rN makes them equal to what
    // ObjdumpRegister produces. Other names are only lower-cased, "R4" to "r4".
    static const QHash<QString, QString> special { { "SP", "r13" }, { "LR", "r14" }, { "PC", "r15" } };
    return special.value(value, value.toLower());
}

// The immediate as the processor uses it, from the raw field in the value.
quint32 RealImmediate(size_t entry, quint32 raw)
{
    // entry is the index into AsmCommands(). Raw fields are scaled to the byte or shift count
    // objdump prints: field 16 at entry 44 gives 64, matching "[r1, #64]".
    switch (entry) {
    case 1:
    case 2:
        return raw == 0 ? 32 : raw; // LSR/ASR #0 shifts by 32
    case 44:
    case 45:
        return raw * 4; // word transfer
    case 48:
    case 49:
        return raw * 2; // halfword transfer
    case 56:
    case 57:
        return raw * 4; // SP adjustment in words
    default:
        return raw;
    }
}

quint32 DollarNumber(const QString& text)
{
    // Decoder values look like "$00001010" or "$00001010=$08001234"; the eight digits after '$'
    // are the address and anything after them, such as the loaded word, is dropped.
    return text.mid(1, 8).toUInt(nullptr, 16);
}

QString OurMeaning(const TASMCommandValue& v)
{
    // The entry index selects the scaling in RealImmediate.
    const size_t entry = size_t(v.Command - AsmCommands().data());
    const QString operands = v.Command->Template.section(QLatin1Char('\t'), 1);
    // The class starts as the decoder's Kind number, which ObjdumpClass reproduces from the
    // mnemonic.
    QString cls = QString::number(v.Kind);
    // Keying by template position makes the QMap yield operands in assembly order whatever the
    // order of v.Parts.
    QMap<qsizetype, QString> tokens; // by position in the operand template
    // A literal SP in the template is no part of its own, so each occurrence is added as r13; "SP,
    // SP, #n" yields two of them.
    for (qsizetype at = operands.indexOf(QLatin1String("SP")); at >= 0;
         at = operands.indexOf(QLatin1String("SP"), at + 1))
        tokens[at] = QStringLiteral("r13");
    QString extraList;
    // LR and PC are carried in a flag part, not in the list value ("PUSH {LR}" has an empty list),
    // so they are found first and appended after the low registers, where objdump lists them too.
    for (const TASMCommandValuePart& p : v.Parts) {
        if ((p.Kind == AsmPart::WithLR || p.Kind == AsmPart::WithPC) && p.Value == QLatin1String("1"))
            extraList = p.Kind == AsmPart::WithLR ? QStringLiteral("r14") : QStringLiteral("r15");
    }
    for (const TASMCommandValuePart& p : v.Parts) {
        // Each part is placed where its name first appears in the operand template.
        const qsizetype at = operands.indexOf(p.Name);
        switch (p.Kind) {
        case AsmPart::Register:
        case AsmPart::DestRegister:
            tokens[at] = RegisterToken(p.Value);
            break;
        case AsmPart::Immediate:
            tokens[at] = QLatin1Char('#') + QString::number(RealImmediate(entry, p.Value.toUInt()));
            break;
        case AsmPart::WordOffset:
            // Word offsets are in words: field 1 of "STR R0, [SP, #0x04]" becomes #4.
            tokens[at] = QLatin1Char('#') + QString::number(p.Value.toUInt() * 4);
            break;
        case AsmPart::PcRelative:
        case AsmPart::BranchOffset:
            // Only the address is kept; for an LDR literal the loaded word after '=' is not
            // compared.
            tokens[at] = HexToken(DollarNumber(p.Value));
            break;
        case AsmPart::RegisterList: {
            QStringList regs;
            // An empty list value gives "{}", or "{r14}" when only the LR flag is set.
            for (const QString& r : p.Value.split(QStringLiteral(", "), Qt::SkipEmptyParts))
                regs << RegisterToken(r);
            if (!extraList.isEmpty())
                regs << extraList;
            tokens[at] = QLatin1Char('{') + regs.join(QLatin1Char(',')) + QLatin1Char('}');
            break;
        }
        case AsmPart::Condition:
            // The condition goes into the class, as "10:ne", because objdump folds it into the
            // mnemonic.
            cls += QLatin1Char(':') + p.Value.toLower();
            break;
        default:
            break; // flags and should-be-zero bits are no operands
        }
    }
    // For example "MOV R0, #7" yields "2|r0 #7".
    return cls + QLatin1Char('|') + QStringList(tokens.values()).join(QLatin1Char(' '));
}

// ---- objdump's side --------------------------------------------------------

struct ObjdumpLine {
    // The mnemonic without .n/.w, the operand text, and the comment from '@' onward (empty if
    // there is none).
    QString mnemonic, operands, comment;
};

QString ObjdumpRegister(const QString& name)
{
    // objdump prints R9-R15 by their procedure-call names; they are mapped back to rN, and other
    // names pass unchanged.
    static const QHash<QString, QString> names { { "sb", "r9" }, { "sl", "r10" }, { "fp", "r11" },
        { "ip", "r12" }, { "sp", "r13" }, { "lr", "r14" }, { "pc", "r15" } };
    return names.value(name, name);
}

QString ObjdumpToken(QString t)
{
    t = t.trimmed();
    // Removing '!', '[' and ']' turns "[r1" and "#64]" into plain register and immediate tokens.
    t.remove(QLatin1Char('!'));
    t.remove(QLatin1Char('['));
    t.remove(QLatin1Char(']'));
    if (t.startsWith(QLatin1Char('{'))) {
        QStringList regs;
        for (const QString& r : t.mid(1, t.size() - 2).split(QLatin1Char(','), Qt::SkipEmptyParts))
            regs << ObjdumpRegister(r.trimmed());
        return QLatin1Char('{') + regs.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    if (t.startsWith(QLatin1Char('#')))
        return QLatin1Char('#') + QString::number(t.mid(1).toUInt(nullptr, 0));
    if (t.startsWith(QLatin1String("0x")))
        return HexToken(t.toUInt(nullptr, 16));
    if (!t.isEmpty() && t[0].isDigit())
        return QLatin1Char('#') + t;
    return ObjdumpRegister(t);
}

// Splits on commas outside braces only, so "{r4, r5}" stays one token.
QStringList ObjdumpTokens(const QString& operands)
{
    QStringList tokens;
    QString current;
    int depth = 0;
    for (QChar ch : operands) {
        if (ch == QLatin1Char('{'))
            ++depth;
        if (ch == QLatin1Char('}'))
            --depth;
        if (ch == QLatin1Char(',') && depth == 0) {
            tokens << ObjdumpToken(current);
            current.clear();
        } else {
            current += ch;
        }
    }
    // A blank remainder adds no token, so an empty operand string gives an empty list.
    if (!current.trimmed().isEmpty())
        tokens << ObjdumpToken(current);
    return tokens;
}

QString ObjdumpClass(const QString& mnemonic, const QStringList& tokens)
{
    // Mnemonic to the decoder's Kind numbers; anything not listed gives -1 and so never equals a
    // decoder class.
    static const QHash<QString, int> classes {
        { "lsls", 3 }, { "lsrs", 4 }, { "mov", 2 }, { "movs", 2 }, { "add", 6 }, { "adds", 6 }, { "sub", 7 },
        { "subs", 7 }, { "ands", 8 }, { "eors", 1 }, { "adcs", 1 }, { "sbcs", 1 }, { "rors", 1 },
        { "negs", 1 }, { "orrs", 1 }, { "muls", 1 }, { "bics", 1 }, { "mvns", 1 }, { "tst", 9 }, { "cmp", 9 },
        { "cmn", 9 }, { "b", 11 }, { "bx", 12 }, { "bl", 14 }, { "ldmia", 15 }, { "ldr", 16 }, { "ldrh", 17 },
        { "ldrsh", 17 }, { "ldrb", 18 }, { "ldrsb", 18 }, { "stmia", 19 }, { "str", 20 }, { "strh", 21 },
        { "strb", 22 }, { "push", 23 }, { "pop", 24 }, { "svc", 25 },
        { "bxns", 12 }, // BX whose should-be-zero bits read as ARMv8-M's BXNS
    };
    static const QStringList conditions { "eq", "ne", "cs", "cc", "mi", "pl", "vs", "vc", "hi", "ls", "ge",
        "lt", "gt", "le" };
    // asrs is shared by the immediate shift (class 5) and the register ALU form (class 1); a '#'
    // in the last operand tells them apart.
    if (mnemonic == QLatin1String("asrs"))
        return tokens.last().startsWith(QLatin1Char('#')) ? QStringLiteral("5") : QStringLiteral("1");
    // Conditional branches are 'b' plus a two-letter condition; "bl" and "bx" are too short to
    // match.
    if (mnemonic.size() == 3 && mnemonic[0] == QLatin1Char('b') && conditions.contains(mnemonic.mid(1))) {
        QString cond = mnemonic.mid(1);
        // cs and cc are renamed hs and lo to match the names that reach the decoder's side.
        cond = cond == QLatin1String("cs") ? QStringLiteral("hs")
            : cond == QLatin1String("cc")  ? QStringLiteral("lo")
                                           : cond;
        return QStringLiteral("10:") + cond;
    }
    return QString::number(classes.value(mnemonic, -1));
}

QString ObjdumpMeaning(ObjdumpLine line)
{
    // Captures the hex number just before ')' in objdump's comment, e.g. "(0x1010)" gives 0x1010.
    static const QRegularExpression commentAddress(QStringLiteral("(0x[0-9a-f]+)\\)"));
    // Halfword 0x46C0 is itself tested and objdump prints it as nop; rewriting it lets it take the
    // MOV path and class 2.
    if (line.mnemonic == QLatin1String("nop") && line.comment.contains(QLatin1String("mov r8, r8")))
        line = { QStringLiteral("mov"), QStringLiteral("r8, r8"), QString() };
    QStringList tokens = ObjdumpTokens(line.operands);
    if (tokens.isEmpty())
        return QStringLiteral("undecoded: ") + line.mnemonic;
    const QString cls = ObjdumpClass(line.mnemonic, tokens);
    // Three tokens with r15 second are the PC-relative forms; the target from the comment replaces
    // pc and the offset, to match the decoder's single @address.
    if (tokens.size() >= 2 && tokens[1] == QLatin1String("r15") && tokens.size() == 3) {
        // ldr rX, [pc, #n] and add rX, pc, #n: objdump names the address in its comment
        const QRegularExpressionMatch m = commentAddress.match(line.comment);
        tokens = { tokens[0], HexToken(m.captured(1).toUInt(nullptr, 16)) };
    } else if (line.mnemonic == QLatin1String("movs") && tokens.size() == 2
        && !tokens[1].startsWith(QLatin1Char('#'))) {
        // objdump prints LSL #0 as "movs rd, rm"; it is rebuilt as class 3 with an explicit #0.
        return QStringLiteral("3|") + tokens.join(QLatin1Char(' ')) + QStringLiteral(" #0"); // LSL #0
    } else if (tokens.size() == 2 && tokens[0] == QLatin1String("r13")
        && tokens[1].startsWith(QLatin1Char('#'))) {
        // objdump's two-operand "add sp, #n" gets the second r13 that the decoder's template
        // spells out.
        tokens.prepend(QStringLiteral("r13")); // add sp, #n
    }
    return cls + QLatin1Char('|') + tokens.join(QLatin1Char(' '));
}

// Disassembles the file once; lines by address.
QHash<quint32, ObjdumpLine> RunObjdump(const QString& path, qint32 start, qint32 stop)
{
    QProcess p;
    // Disassembles the raw file as ARM with every instruction read as THUMB, over the given
    // address range.
    p.start(QStringLiteral(ARM_OBJDUMP),
        { "-D", "-b", "binary", "-marm", "-Mforce-thumb",
            QStringLiteral("--start-address=0x%1").arg(start, 0, 16),
            QStringLiteral("--stop-address=0x%1").arg(stop, 0, 16), path });
    // A timeout after 60 s or a nonzero exit gives an empty hash, which each test asserts against.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    static const QRegularExpression lineFormat(
        QStringLiteral("^\\s*([0-9a-f]+):\\t[0-9a-f ]+\\t([^\\t]*)\\t?([^@]*)(@.*)?$"));
    QHash<quint32, ObjdumpLine> lines;
    for (const QString& text : QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = lineFormat.match(text);
        if (m.hasMatch()) {
            QString mnemonic = m.captured(2).trimmed();
            // Width suffixes are dropped, so "b.n" compares as "b".
            mnemonic.remove(QLatin1String(".n"));
            mnemonic.remove(QLatin1String(".w"));
            lines.insert(
                m.captured(1).toUInt(nullptr, 16), { mnemonic, m.captured(3).trimmed(), m.captured(4) });
        }
    }
    return lines;
}

class ThumbCrossCheck : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RomBuilder b(FileEnd);
        b.GameCode("BPRE");
        for (quint32 w = 0; w <= 0xFFFF; ++w)
            b.Halfword(SingleBase + 4 * qint32(w), quint16(w)).Halfword(SingleBase + 4 * qint32(w) + 2, Nop);
        for (qint32 i = 0; i < PairCount; ++i) {
            // i / 7 walks the high offset and i % 7 the low one: i = 8 gives 0xF001 then 0xF801.
            const quint16 high = quint16(0xF000 | (i / qint32(std::size(PairLows))));
            const quint16 low = quint16(0xF800 | PairLows[i % std::size(PairLows)]);
            b.Halfword(PairBase + 4 * i, high).Halfword(PairBase + 4 * i + 2, low);
        }
        file = new TestRomFile(b);
        // objdump sees a NOP in place of the halfwords that are not compared
        // (the IT instructions among them would change what follows).
        RomBuilder forObjdump = b;
        for (quint32 w = 0; w <= 0xFFFF; ++w)
            if (IsDeliberate(w))
                forObjdump.Halfword(SingleBase + 4 * qint32(w), Nop);
        // The directory is deleted when this scope ends; RunObjdump has waited for objdump by
        // then.
        QTemporaryDir dir;
        const QString path = forObjdump.WriteTo(dir.filePath(QStringLiteral("objdump.bin")));
        // Only the code is disassembled; the padding after the pairs is not.
        objdump = new QHash<quint32, ObjdumpLine>(RunObjdump(path, SingleBase, PairBase + 4 * PairCount));
    }
    static void TearDownTestSuite()
    {
        delete file;
        delete objdump;
    }

    // Shared by every test in the suite; SetUpTestSuite fills both before any test runs.
    static TestRomFile* file;
    static QHash<quint32, ObjdumpLine>* objdump;
};

TestRomFile* ThumbCrossCheck::file = nullptr;
QHash<quint32, ObjdumpLine>* ThumbCrossCheck::objdump = nullptr;

TEST_F(ThumbCrossCheck, EveryHalfwordMeansWhatObjdumpReads)
{
    ASSERT_FALSE(objdump->isEmpty()) << "cannot run " << ARM_OBJDUMP;
    TThumbDecoder decoder(file->Rom());
    TASMCommandValue v;
    int compared = 0, failures = 0;
    // Halfwords from 0xE800 on are deliberate and covered by the pair test.
    for (quint32 w = 0; w < ThumbTwoStart; ++w) {
        if (IsDeliberate(w))
            continue;
        const qint32 address = SingleBase + 4 * qint32(w);
        // ASSERT stops at the first halfword that is not read as exactly two bytes.
        ASSERT_EQ(decoder.DecodeAt(address, v), address + 2) << std::hex << w;
        const QString ours = OurMeaning(v);
        // An address objdump did not print gives an empty line, which reads "undecoded: " and
        // fails.
        const QString theirs = ObjdumpMeaning(objdump->value(quint32(address)));
        // Every mismatch is counted, but only the first 20 are printed.
        if (ours != theirs && ++failures <= 20)
            ADD_FAILURE() << std::hex << "0x" << w << ": " << v.Text.toStdString() << " means "
                          << ours.toStdString() << ", objdump: " << theirs.toStdString();
        ++compared;
    }
    EXPECT_EQ(failures, 0);
    // 0xE800 = 59392 halfwords minus 3392 in the deliberate ranges below 0xE800 leaves 56000
    // compared.
    EXPECT_GT(compared, 55000);
}

TEST_F(ThumbCrossCheck, LongBranchPairsReachObjdumpsTargets)
{
    ASSERT_FALSE(objdump->isEmpty());
    TThumbDecoder decoder(file->Rom());
    TASMCommandValue v;
    int failures = 0;
    for (qint32 i = 0; i < PairCount; ++i) {
        const qint32 address = PairBase + 4 * i;
        // A pair must be read as one four-byte instruction.
        ASSERT_EQ(decoder.DecodeAt(address, v), address + 4);
        const QString ours = OurMeaning(v);
        const QString theirs = ObjdumpMeaning(objdump->value(quint32(address)));
        if (ours != theirs && ++failures <= 20)
            ADD_FAILURE() << "at 0x" << std::hex << address << ": " << ours.toStdString()
                          << ", objdump: " << theirs.toStdString();
    }
    EXPECT_EQ(failures, 0);
}

TEST_F(ThumbCrossCheck, DeliberateDifferencesDecodeAsTheTableSays)
{
    TThumbDecoder decoder(file->Rom());
    TASMCommandValue v;
    const struct {
        quint16 word;
        qint32 kind;
        const char* text;
    } cases[] = {
        { 0x4400, 0, "Unpredictable" },
        { 0x4789, 0, "Undefined function" },
        { 0xB101, 6, "ADD\tSP, SP, #1 |SBZ=1" },
        { 0xB610, 23, "PUSH\t{R4}" },
        { 0xBE00, 24, "POP\t{}" },
        { 0xDE00, 10, "BAL\tloc_00038804" },
        { 0xE800, 0, "Undefined Instruction" },
        { 0xF000, 13, "Error: BLH without BL! next is:MOV\tRd, Rm" },
    };
    for (const auto& c : cases) {
        // Slot of 0xDE00 is 0x38800; a zero offset targets 0x38800 + 4 = 0x38804. 0xF000 is
        // followed by its slot's NOP, which the text names.
        decoder.DecodeAt(SingleBase + 4 * c.word, v);
        EXPECT_EQ(v.Kind, c.kind) << std::hex << c.word;
        EXPECT_EQ(v.Text, QString::fromLatin1(c.text)) << std::hex << c.word;
    }
}

} // namespace
