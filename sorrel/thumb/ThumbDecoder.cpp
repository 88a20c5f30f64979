// SPDX-License-Identifier: GPL-2.0-or-later
#include "ThumbDecoder.h"

#include "rom/GbaAddress.h"
#include "rom/Rom.h"

#include <exception>

namespace {

// Where the decoder reads: the offset of a game pak address, mirrors included.
constexpr quint32 RomAddressMask = 0x7FFFFFF;
constexpr quint16 ErasedHalfword = 0xFFFF;

// Upper-case hexadecimal with at least width digits.
QString Hex(quint32 value, int width)
{
    // Example: Hex(0xC, 1) gives "C" and Hex(0x08001234, 8) gives "08001234"; longer values keep
    // all their digits.
    return QStringLiteral("%1").arg(value, width, 16, QLatin1Char('0')).toUpper();
}

QString Hex8(quint32 value)
{
    return Hex(value, 8);
}

QString Dollar(quint32 value)
{
    return QLatin1Char('$') + Hex8(value);
}

QString Latin(const char* text)
{
    return QString::fromLatin1(text);
}

// Names a register operand and puts it into the line: R0..R12, SP, LR, PC.
void NameRegister(QString& text, TASMCommandValuePart& part, const char* name, quint32 reg)
{
    static const char* const special[] = { "SP", "LR", "PC" };
    part.Register = qint32(reg);
    // Registers 13 to 15 replace the whole "R" plus placeholder, so "Rm" becomes "SP" and not
    // "RSP"; lower ones replace only the placeholder, so "Rm" with 3 becomes "R3".
    if (reg >= 13) {
        part.Value = Latin(special[reg - 13]);
        text = ReplaceFirst(text, QLatin1Char('R') + Latin(name), part.Value);
    } else {
        part.Value = QLatin1Char('R') + QString::number(reg);
        text = ReplaceFirst(text, Latin(name), QString::number(reg));
    }
}

QString RegisterListText(quint32 bits)
{
    QStringList regs;
    // Only bits 0 to 7 are read, so the list names R0 to R7 in ascending order; example: bits 0x05
    // give "R0, R2".
    for (int n = 0; n < 8; ++n)
        if (bits & (1u << n))
            regs << QStringLiteral("R%1").arg(n);
    return regs.join(QStringLiteral(", "));
}

// Immediates of word and halfword transfers count in units of their size.
quint32 ScaledImmediate(qint32 commandKind, quint32 v)
{
    // Example: an LDR field of 3 shows as 12 bytes, a halfword transfer field of 3 as 6.
    if (commandKind == AsmKind::Ldr || commandKind == AsmKind::Str)
        return v * 4;
    if (commandKind == AsmKind::LoadHalf || commandKind == AsmKind::StoreHalf)
        return v * 2;
    return v;
}

QString ImmediateText(quint32 shown)
{
    if (shown < 10)
        return QLatin1Char('#') + QString::number(shown);
    return QStringLiteral("#0x") + Hex(shown, 1);
}

qint32 SignExtend(qint32 value, qint32 bits)
{
    // Example: with 12 bits, 0xFFC is at least half = 0x800, so it becomes 0xFFC - 0x1000 = -4;
    // 0x7FC stays positive.
    const qint32 half = 1 << (bits - 1);
    return value >= half ? value - 2 * half : value;
}

} // namespace

QString ReplaceFirst(const QString& text, const QString& what, const QString& with)
{
    const qsizetype at = text.indexOf(what, 0, Qt::CaseSensitive);
    if (what.isEmpty() || at < 0)
        return text;
    QString result = text;
    return result.replace(at, what.size(), with);
}

struct TThumbDecoder::Cursor {
    // The address just past the halfword being decoded; branch and PC-relative operands add 2 to
    // it to get the instruction's address plus 4.
    quint32 pc;
    quint16 word;
    const TASMCommand& entry;
    TASMCommandValue& value;
    bool highLow = false; // H1: the register at bits 0..2 is R8..R15
    bool highMid = false; // H2: the register at bits 3..5 is R8..R15

    // Field value of part i, with the common fields of the value part filled.
    quint32 Start(size_t i)
    {
        // Every common field is reset for each part, so a TASMCommandValue reused from an earlier
        // decode keeps no stale register or address.
        const TASMCommandPart& p = entry.Parts[i];
        const quint32 v = (word & p.Mask) >> p.Shift;
        TASMCommandValuePart& part = value.Parts[i];
        part.Name = Latin(p.Name);
        part.Kind = p.Kind;
        part.Value = QString::number(v);
        part.Field = v;
        part.Register = -1;
        part.Address = 0;
        part.Literal = 0;
        return v;
    }
    void ReplaceName(const TASMCommandPart& p, const QString& with)
    {
        value.Text = ReplaceFirst(value.Text, Latin(p.Name), with);
    }
};

qint32 TThumbDecoder::DecodeAt(qint32 address, TASMCommandValue& value)
{
    value.Command = nullptr;
    value.Halfword = 0;
    value.Kind = AsmKind::Invalid;
    try {
        const quint32 a = quint32(address);
        // Bit 0 is dropped before the range check and the read, so a THUMB address with bit 0 set,
        // such as a BX target, reads the halfword at the even address.
        if (a == 0 || (a & 0x7FFFFFE) > quint32(rom.FileLength))
            return 0;
        const quint16 word = rom.ReadHalfwordRaw(qint32(a & 0x7FFFFFE));
        if (word == ErasedHalfword)
            return 0;
        value.Halfword = word;
        const TASMCommand& entry = FindCommand(word);
        // Example: address 0x08000101 reads offset 0x100 and the next address is 0x08000102; the
        // upper bits are kept in the result.
        Cursor c { (a & ~1u) + 2, word, entry, value };
        // Kind and Command are set before formatting because FormatLongBranch replaces them with
        // the BL's.
        value.Kind = entry.Kind;
        value.Command = &entry;
        value.Parts.resize(entry.Parts.size());
        value.Text = entry.Template;
        switch (entry.Formatter) {
        case TASMFormatter::General:
            FormatGeneral(c);
            break;
        case TASMFormatter::Branch:
            FormatBranch(c);
            break;
        case TASMFormatter::PcRelative:
            FormatPcRelative(c);
            break;
        }
        return qint32(c.pc);
    } catch (const std::exception&) {
        return -1;
    }
}

void TThumbDecoder::FormatGeneral(Cursor& c)
{
    for (size_t i = 0; i < c.entry.Parts.size(); ++i) {
        const TASMCommandPart& p = c.entry.Parts[i];
        TASMCommandValuePart& part = c.value.Parts[i];
        quint32 v = c.Start(i);
        switch (p.Kind) {
        // The flag parts come before the register parts in each table entry, so highLow and
        // highMid are set by the time the registers are named.
        case AsmPart::HighFlag:
            if (v == 1)
                (QByteArrayView(p.Name) == "H1" ? c.highLow : c.highMid) = true;
            break;
        case AsmPart::Register:
        case AsmPart::DestRegister:
            // Example: 0x4688 has H1 = 1, Rm field 1 and Rd field 0, which becomes 0 | 8 = 8, so
            // the MOV line names R8 and R1.
            if ((p.Mask == 0x0007 && c.highLow) || (p.Mask == 0x0038 && c.highMid))
                v |= 8;
            NameRegister(c.value.Text, part, p.Name, v);
            break;
        case AsmPart::RegisterList:
            part.Value = RegisterListText(v);
            // With an empty list the first ", " goes too; example: PUSH with no low registers and
            // the LR bit set ends as PUSH {LR}.
            if (part.Value.isEmpty())
                c.value.Text = ReplaceFirst(c.value.Text, QStringLiteral(", "), QString());
            c.ReplaceName(p, part.Value);
            break;
        case AsmPart::Immediate:
            c.ReplaceName(p, ImmediateText(ScaledImmediate(c.entry.Kind, v)));
            break;
        case AsmPart::Condition:
            // The field is four bits, so the index stays within the first sixteen conditions.
            part.Value = Latin(AsmConditions()[v].ShortName);
            c.ReplaceName(p, part.Value);
            break;
        case AsmPart::WordOffset:
            // Word offsets are always scaled by 4; example: field 5 shows as "#0x14".
            c.ReplaceName(p, QStringLiteral("#0x") + Hex(v * 4, 2));
            break;
        case AsmPart::ShouldBeZero:
            c.value.Text += QStringLiteral(" |SBZ=") + QString::number(v);
            break;
        case AsmPart::WithLR:
            if (v == 0)
                c.value.Text = ReplaceFirst(c.value.Text, QStringLiteral(", LR"), QString());
            break;
        case AsmPart::WithPC:
            if (v == 0)
                c.value.Text = ReplaceFirst(c.value.Text, QStringLiteral(", PC"), QString());
            break;
        default:
            // A placeholder absent from the template, such as "Z", leaves the text unchanged and
            // only the part's numbers are kept.
            c.ReplaceName(p, QString::number(v));
            break;
        }
    }
}

void TThumbDecoder::FormatBranch(Cursor& c)
{
    bool high = false;
    for (size_t i = 0; i < c.entry.Parts.size(); ++i) {
        const TASMCommandPart& p = c.entry.Parts[i];
        TASMCommandValuePart& part = c.value.Parts[i];
        quint32 v = c.Start(i);
        switch (p.Kind) {
        case AsmPart::HighFlag:
            high = high || v == 1;
            break;
        case AsmPart::Register:
            NameRegister(c.value.Text, part, p.Name, high ? v | 8 : v);
            break;
        case AsmPart::Condition:
            part.Value = Latin(AsmConditions()[v].ShortName);
            c.ReplaceName(p, part.Value);
            break;
        case AsmPart::BranchOffset:
            if (c.entry.Kind == AsmKind::Blh) {
                FormatLongBranch(c, part, v);
            } else {
                // Example: B at 0x08000100 with field 0x7FE: 0x7FE * 2 = 0xFFC, sign-extended over
                // 12 bits to -4, so the target is 0x08000102 + 2 - 4 = 0x08000100, the branch
                // itself; B<cond> has an 8-bit field, so it extends over 9 bits.
                const qint32 d = SignExtend(qint32(v * 2), c.entry.Kind == AsmKind::Branch ? 12 : 9);
                const quint32 target = c.pc + 2 + quint32(d);
                part.Address = target;
                part.Value = Dollar(target);
                c.ReplaceName(p, MakeLabel(3, target));
            }
            break;
        case AsmPart::ShouldBeZero:
            // Unlike FormatGeneral, the SBZ field is shown only when nonzero.
            if (v != 0)
                c.value.Text += QStringLiteral(" ; SBZ=") + QString::number(v);
            break;
        default:
            c.ReplaceName(p, QString::number(v));
            break;
        }
    }
}

// A BLH carries the upper half of a long branch offset; the BL after it
// carries the lower half and makes the call.
void TThumbDecoder::FormatLongBranch(Cursor& c, TASMCommandValuePart& part, quint32 high)
{
    // c.pc here is the address of the halfword after the BLH, where its BL should be.
    const quint16 next = rom.ReadHalfwordRaw(qint32(c.pc & RomAddressMask));
    const TASMCommand& nextEntry = FindCommand(next);
    if (nextEntry.Kind != AsmKind::Bl) {
        // Address stays 0 from Start, and c.pc is not advanced, so decoding resumes at the
        // halfword after the BLH.
        part.Value = QStringLiteral("-1");
        c.value.Text = QStringLiteral("Error: BLH without BL! next is:") + nextEntry.Template;
        return;
    }
    const TASMCommandPart& low = nextEntry.Parts.front();
    // The BLH field gives bits 12 to 22 and the BL field bits 1 to 11, 23 bits in all; example:
    // high 0 and low 0x10 give 0x20, so a BLH at 0x08000000 calls 0x08000002 + 2 + 0x20 =
    // 0x08000024.
    const quint32 offset = (high << 12) | (((next & low.Mask) >> low.Shift) << 1);
    const quint32 target = c.pc + 2 + quint32(SignExtend(qint32(offset), 23));
    c.value.Kind = AsmKind::Bl;
    c.value.Command = &nextEntry;
    part.Address = target;
    part.Value = Dollar(target);
    c.value.Text = ReplaceFirst(nextEntry.Template, Latin(low.Name), MakeLabel(4, target));
    // Moves past the BL so the returned address skips both halfwords.
    c.pc += 2;
}

void TThumbDecoder::FormatPcRelative(Cursor& c)
{
    for (size_t i = 0; i < c.entry.Parts.size(); ++i) {
        const TASMCommandPart& p = c.entry.Parts[i];
        TASMCommandValuePart& part = c.value.Parts[i];
        const quint32 v = c.Start(i);
        if (p.Kind == AsmPart::DestRegister) {
            part.Register = qint32(v);
            part.Value = QLatin1Char('R') + QString::number(v);
            c.ReplaceName(p, QString::number(v));
        } else if (p.Kind == AsmPart::PcRelative) {
            // The word-aligned address of the instruction + 4, plus the offset.
            const quint32 address = ((c.pc + 2) & ~3u) + v * 4;
            // Example: at 0x08000102 with field 1, c.pc is 0x08000104 and (0x08000106 & ~3) + 4 =
            // 0x08000108; the word there is read with the upper address bits masked off.
            const quint32 literal = rom.ReadWordRaw(qint32(address & RomAddressMask));
            part.Address = address;
            part.Literal = literal;
            part.Value = Dollar(address) + QStringLiteral("=") + Dollar(literal);
            // "[PC, #]" appears in both the LDR and ADD templates that use this formatter, so both
            // get the label and the literal.
            c.value.Text = ReplaceFirst(c.value.Text, QStringLiteral("[PC, #]"),
                MakeLabel(1, address, literal) + QStringLiteral("; =") + MakeLabel(2, literal));
        } else {
            c.ReplaceName(p, QString::number(v));
        }
    }
}

QString TThumbDecoder::MakeLabel(qint32 kind, quint32 address, quint32 literal) const
{
    switch (kind) {
    case 2:
        return QStringLiteral("0x") + Hex8(address);
    case 3:
        return QStringLiteral("loc_") + Hex8(address);
    case 4:
        return QStringLiteral("sub_") + Hex8(address);
    default:
        break;
    }
    // Kind 1 and any other kind land here; the literal decides the prefix, so a word pointing
    // inside the image is labelled unk_.
    const bool intoRom
        = GbaAddress::IsGamePakPointer(literal) && GbaAddress::GamePakOffsetOf(literal) < rom.FileLength;
    return (intoRom ? QStringLiteral("unk_") : QStringLiteral("dword_")) + Hex8(address);
}
