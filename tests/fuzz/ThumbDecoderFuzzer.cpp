// SPDX-License-Identifier: GPL-2.0-or-later
// The THUMB decoder on ROM bytes. The input follows a 0xC0-byte cartridge
// header; every halfword of it, and the addresses around the end of the
// file, are decoded as ROM offsets and as GBA addresses (with and without the
// THUMB bit). Checked against a plain reading of the ARM7TDMI formats:
// where decoding stops (0 for no code, -1 for a read past the end, else the
// next instruction in the form it was given), the instruction class, branch
// and call targets, the literal of a PC-relative load and the registers of
// the high-register moves, adds and BX.
#include "FuzzSupport.h"

#include "rom/Rom.h"
#include "thumb/ThumbDecoder.h"

#include <QtEndian>
#include <optional>

namespace {

// The fuzzed input is placed after this many header bytes, and the halfword scan in
// LLVMFuzzerTestOneInput starts at this offset.
constexpr qint32 HeaderSize = 0xC0;
// This mask keeps bits 26..0. It turns ROM addresses such as 0x08000108 into the file offset 0x108
// before the literal or the second half of a BL is read.
constexpr quint32 Mask = 0x7FFFFFF;

// The header is all zeros except the 16 bytes at 0xA0, where the GBA cartridge header keeps the
// game title and game code.
QByteArray Header()
{
    QByteArray header(HeaderSize, '\0');
    header.replace(0xA0, 16, QByteArray("POKEMON FIREBPRE", 16));
    return header;
}

// Each read is little-endian and returns nullopt if any of its bytes lies past the end. The qint64
// widening keeps an offset near 0xFFFFFFFF from wrapping around and passing the size check.
struct Image {
    QByteArray bytes;
    std::optional<quint16> Half(quint32 off) const
    {
        if (qint64(off) + 2 > bytes.size())
            return std::nullopt;
        return qFromLittleEndian<quint16>(bytes.constData() + off);
    }
    std::optional<quint32> Word(quint32 off) const
    {
        if (qint64(off) + 4 > bytes.size())
            return std::nullopt;
        return qFromLittleEndian<quint32>(bytes.constData() + off);
    }
};

// The field's top bit is moved to bit 31, and an arithmetic right shift copies it back down. For
// example, SignExtend(0x400, 11) gives -1024 and SignExtend(0x3FF, 11) gives 1023.
qint32 SignExtend(quint32 value, int bits)
{
    return qint32(value << (32 - bits)) >> (32 - bits);
}

// The value is printed as eight uppercase hex digits after '$', so 0x8000108 becomes "$08000108".
QString Dollar(quint32 value)
{
    return QStringLiteral("$%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

// Registers 13, 14 and 15 are named SP, LR and PC, and the rest R0 to R12. Callers pass at most
// 15, because the fields are masked or checked first.
QString RegisterName(quint32 r)
{
    static const char* const special[] = { "SP", "LR", "PC" };
    return r >= 13 ? QString::fromLatin1(special[r - 13]) : QStringLiteral("R%1").arg(r);
}

// The instruction class by the formats of the ARM7TDMI THUMB set.
qint32 ExpectedKind(quint16 w)
{
    using namespace AsmKind;
    // Bits 15..11 pick most of the format groups tested below.
    const int top5 = w >> 11;
    // Format 1 covers shifts by an immediate amount, with opcodes 0, 1 and 2.
    if (top5 <= 2)
        return (const qint32[]) { Lsl, Lsr, Asr }[top5];
    // Format 2 is add or subtract, and bit 9 selects subtract.
    if (top5 == 3)
        return w & 0x0200 ? Sub : Add;
    // Format 3 covers MOV, CMP, ADD and SUB with an 8-bit immediate.
    if (top5 <= 7)
        return (const qint32[]) { Mov, Compare, Add, Sub }[top5 - 4];
    // Format 4 is the ALU operation group, with the opcode in bits 9..6. TST (8), CMP (0xA) and
    // CMN (0xB) are all counted as Compare.
    if ((w & 0xFC00) == 0x4000) {
        switch ((w >> 6) & 0xF) {
        case 0x0:
            return And;
        case 0x2:
            return Lsl;
        case 0x3:
            return Lsr;
        case 0x8:
        case 0xA:
        case 0xB:
            return Compare;
        default:
            return OtherData;
        }
    }
    // Format 5 holds the hi-register operations and BX, with the opcode in bits 9..8.
    if ((w & 0xFC00) == 0x4400) {
        const int op = (w >> 8) & 3;
        if (op == 3)
            return w & 0x80 ? Invalid : Bx;
        if ((w & 0xC0) == 0)
            return Invalid; // both registers low: unpredictable in ARMv4T
        // Opcode 0 is ADD, 1 is CMP and 2 is MOV, with at least one high register.
        return (const qint32[]) { Add, Compare, Mov }[op];
    }
    // This is the PC-relative load range, 0x4800 to 0x4FFF.
    if (top5 == 9)
        return Ldr;
    if ((w & 0xF000) == 0x5000) {
        // Formats 7 and 8 are indexed by bits 11..9. Signed byte loads count as LoadByte and
        // signed halfword loads as LoadHalf.
        static const qint32 kinds[]
            = { Str, StoreHalf, StoreByte, LoadByte, Ldr, LoadHalf, LoadByte, LoadHalf };
        return kinds[(w >> 9) & 7];
    }
    if ((w & 0xE000) == 0x6000) {
        // In format 9, bit 12 selects a byte access and bit 11 selects a load.
        const bool load = w & 0x0800, byte = w & 0x1000;
        return byte ? (load ? LoadByte : StoreByte) : (load ? Ldr : Str);
    }
    if ((w & 0xF000) == 0x8000)
        return w & 0x0800 ? LoadHalf : StoreHalf;
    if ((w & 0xF000) == 0x9000)
        return w & 0x0800 ? Ldr : Str;
    // Format 12 computes an address, as ADD Rd, PC or ADD Rd, SP.
    if ((w & 0xF000) == 0xA000)
        return Add;
    // Format 13 adjusts SP, and bit 7 gives the sign.
    if ((w & 0xFF00) == 0xB000)
        return w & 0x80 ? Sub : Add;
    // The mask matches 0xB4xx, 0xB5xx, 0xBCxx and 0xBDxx. Bit 8 only adds LR or PC to the list.
    if ((w & 0xF600) == 0xB400)
        return w & 0x0800 ? Pop : Push;
    if ((w & 0xF000) == 0xB000)
        return -1; // not an ARMv4T instruction; the table may name it as it likes
    if ((w & 0xF000) == 0xC000)
        return w & 0x0800 ? Ldmia : Stmia;
    // This test must come before the 0xD000 test, because condition field 0xF in the
    // conditional-branch encoding is SWI.
    if ((w & 0xFF00) == 0xDF00)
        return Swi;
    if ((w & 0xF000) == 0xD000)
        return CondBranch;
    if (top5 == 0x1C)
        return Branch;
    // The range 0xE800 to 0xEFFF is classed as invalid for ARMv4T.
    if (top5 == 0x1D)
        return Invalid;
    // 0x1E is the first half of BL, holding the high offset. A lone second half (0x1F) is classed
    // as Bl.
    return top5 == 0x1E ? Blh : Bl;
}

QString Describe(qint32 address, quint16 word)
{
    return QStringLiteral("address %1, halfword %2").arg(quint32(address), 8, 16).arg(word, 4, 16);
}

// Every operand's text is the display of its numbers.
void CheckNumbersMatchTexts(const TASMCommandValue& value, const QString& where)
{
    for (const TASMCommandValuePart& p : value.Parts) {
        const QString part = where + QStringLiteral(" part ") + p.Name + QStringLiteral(" = ") + p.Value;
        switch (p.Kind) {
        case AsmPart::Register:
        case AsmPart::DestRegister:
            FUZZ_CHECK(
                p.Register >= 0 && p.Register < 16 && p.Value == RegisterName(quint32(p.Register)), part);
            break;
        case AsmPart::Condition:
            // The Field < 16 test runs first, so it keeps the AsmConditions index in range.
            FUZZ_CHECK(p.Field < 16 && p.Value == QLatin1String(AsmConditions()[p.Field].ShortName), part);
            break;
        case AsmPart::RegisterList:
            FUZZ_CHECK(p.Field < 256 && p.Register == -1, part);
            break;
        case AsmPart::BranchOffset:
            // A lone BL first half has no target and shows "-1". Every other branch shows its
            // target address.
            FUZZ_CHECK(
                p.Value == (value.Kind == AsmKind::Blh ? QStringLiteral("-1") : Dollar(p.Address)), part);
            break;
        case AsmPart::PcRelative:
            // A PC-relative part shows the literal's address and its value, in the form
            // "$addr=$value".
            FUZZ_CHECK(p.Value == Dollar(p.Address) + QLatin1Char('=') + Dollar(p.Literal), part);
            break;
        default:
            // Any other part is a plain decimal number with no register.
            FUZZ_CHECK(p.Register == -1 && p.Value == QString::number(p.Field), part);
            break;
        }
    }
}

void CheckAddress(TThumbDecoder& decoder, const Image& image, quint32 a)
{
    TASMCommandValue value;
    const qint32 next = decoder.DecodeAt(qint32(a), value);
    // Clearing bit 0 and bits 27 and above gives the file offset. For example, 0x0A000000|off
    // becomes 0x02000000+off, which lies past any file here.
    const quint32 off = a & 0x7FFFFFE;
    // An offset beyond the size must give 0. An offset at or just before an odd end reaches Half
    // and must give -1 instead. For a size of 0x1C1, 0x1C0 gives -1 and 0x1C2 gives 0.
    if (a == 0 || off > quint32(image.bytes.size())) {
        FUZZ_CHECK(next == 0, Describe(a, 0) + QStringLiteral(" past the end: %1").arg(next));
        return;
    }
    const std::optional<quint16> word = image.Half(off);
    if (!word) {
        FUZZ_CHECK(next == -1, Describe(a, 0) + QStringLiteral(" cut halfword: %1").arg(next));
        return;
    }
    // A 0xFFFF halfword counts as no code.
    if (*word == 0xFFFF) {
        FUZZ_CHECK(next == 0, Describe(a, *word));
        return;
    }
    const quint16 w = *word;
    // The next halfword keeps any 0x08000000 prefix. Branch targets add a further 2, because the
    // THUMB PC reads 4 bytes ahead.
    const quint32 pc = (a & ~1u) + 2; // the form of the address is kept
    const qint32 kind = ExpectedKind(w);
    const QString where = Describe(a, w) + QStringLiteral(" (%1)").arg(value.Text);

    if (kind == AsmKind::Blh) {
        // The second half of the BL is read at the following halfword, wrapped by Mask. If it is
        // cut off by the end, the result is -1.
        const std::optional<quint16> low = image.Half((off + 2) & Mask);
        if (!low) {
            FUZZ_CHECK(next == -1, where);
            return;
        }
        if ((*low & 0xF800) == 0xF800) {
            // The two 11-bit fields form a 23-bit offset. For w=0xF000 and low=0xF802 the offset
            // is 4, so the target is a+8, and decoding resumes after both halves.
            const quint32 offset = quint32(w & 0x7FF) << 12 | quint32(*low & 0x7FF) << 1;
            FUZZ_CHECK(next == qint32(pc + 2) && value.Kind == AsmKind::Bl, where);
            FUZZ_CHECK(value.Parts.at(0).Value == Dollar(pc + 2 + quint32(SignExtend(offset, 23))), where);
            FUZZ_CHECK(value.Parts.at(0).Address == pc + 2 + quint32(SignExtend(offset, 23)), where);
        } else {
            // Without a matching second half, the first half is decoded alone and decoding stops
            // after it.
            FUZZ_CHECK(next == qint32(pc) && value.Kind == AsmKind::Blh, where);
        }
        CheckNumbersMatchTexts(value, where);
        return;
    }
    if (w >> 11 == 9 || w >> 11 == 0x14) { // LDR Rd, [PC, #imm] and ADD Rd, PC, #imm read the word there
        // The literal's address is the PC aligned down to 4, plus the 8-bit immediate times 4. For
        // a=0x08000102 and w=0x4801, the PC is 0x08000106, which aligns to 0x08000104, and adding
        // 4 gives 0x08000108.
        const quint32 literalAt = ((pc + 2) & ~3u) + (w & 0xFF) * 4;
        const std::optional<quint32> literal = image.Word(literalAt & Mask);
        // If the literal lies past the end, the result is -1 even though the instruction itself
        // was readable.
        if (!literal) {
            FUZZ_CHECK(next == -1, where + QStringLiteral(" literal past the end"));
            return;
        }
        FUZZ_CHECK(value.Parts.size() == 2 && value.Parts[0].Value == RegisterName((w >> 8) & 7)
                && value.Parts[1].Value == Dollar(literalAt) + QLatin1Char('=') + Dollar(*literal),
            where);
        FUZZ_CHECK(value.Parts[0].Register == qint32((w >> 8) & 7) && value.Parts[1].Address == literalAt
                && value.Parts[1].Literal == *literal,
            where);
    }
    // Apart from the BL pair, every decodable instruction advances by one halfword.
    FUZZ_CHECK(next == qint32(pc), where + QStringLiteral(": next %1").arg(quint32(next), 8, 16));
    FUZZ_CHECK(value.Command != nullptr && !value.Text.isEmpty(), where);
    // For unallocated 0xBxxx halfwords the kind is -1, and their class is not checked.
    if (kind >= 0)
        FUZZ_CHECK(
            value.Kind == kind, where + QStringLiteral(": kind %1, expected %2").arg(value.Kind).arg(kind));

    if (kind == AsmKind::Branch)
        FUZZ_CHECK(value.Parts.at(0).Value == Dollar(pc + 2 + quint32(SignExtend(w & 0x7FF, 11) * 2)), where);
    if (kind == AsmKind::CondBranch)
        FUZZ_CHECK(value.Parts.at(1).Value == Dollar(pc + 2 + quint32(SignExtend(w & 0xFF, 8) * 2)), where);
    if ((kind == AsmKind::Mov || kind == AsmKind::Add || kind == AsmKind::Compare)
        && (w & 0xFC00) == 0x4400) {
        // The destination takes H1 (bit 7) as its bit 3, and the source spans bits 6..3. For
        // 0x46C0 both come out as 8, which is MOV R8, R8.
        const quint32 rd = (w & 7) | (w >> 4 & 8);
        const quint32 rm = (w >> 3) & 15;
        FUZZ_CHECK(value.Parts.size() == 4 && value.Parts[2].Value == RegisterName(rm)
                && value.Parts[3].Value == RegisterName(rd),
            where);
    }
    // The BX register in bits 6..3 must be the second of three parts.
    if (kind == AsmKind::Bx)
        FUZZ_CHECK(value.Parts.size() == 3 && value.Parts[1].Value == RegisterName((w >> 3) & 15), where);
    CheckNumbersMatchTexts(value, where);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Inputs longer than 4096 bytes are skipped. This bounds each run to about five decodes per
    // halfword.
    if (size > 4096)
        return 0;
    Image image { Header() + FuzzBytes(data, size) };
    TRom rom;
    OpenImage(rom, image.bytes);
    TThumbDecoder decoder(rom);
    const quint32 length = quint32(image.bytes.size());
    // The scan goes up to length+2, so the last steps try the cut final halfword and the space
    // just past the end. Each offset is tried plain, with the THUMB bit, as a ROM address with and
    // without that bit, and in the 0x0A000000 form.
    for (quint32 off = HeaderSize; off <= length + 2; off += 2)
        for (const quint32 a : { off, off + 1, 0x08000000u | off, 0x08000001u | off, 0x0A000000u | off })
            CheckAddress(decoder, image, a);
    // These are fixed edge addresses. 1 decodes the zero header halfword at offset 0, while 0 must
    // give 0. 0x7FFFFFF and above mask to offsets far past the end.
    for (const quint32 a : { 0u, 1u, length - 1, length + 1, 0x7FFFFFFu, 0x7FFFFFFEu, 0xFFFFFFFFu })
        CheckAddress(decoder, image, a);
    // Decoding only reads, so the ROM bytes must match the image afterwards.
    FUZZ_CHECK(SameBytes(RomBytes(rom), image.bytes), QStringLiteral("decoding changed the ROM"));
    return 0;
}
