// SPDX-License-Identifier: GPL-2.0-or-later
#include "ThumbTable.h"

namespace {

using namespace AsmPart;

// Operand fields: mask, shift, kind, placeholder in the template.
constexpr TASMCommandPart D1 { 0x01C0, 6, Immediate, "#" };
// Bits 6 to 10, the five-bit immediate of shifts and of word, byte and halfword transfers.
constexpr TASMCommandPart D2 { 0x07C0, 6, Immediate, "#" };
// Seven bits, the SP adjustment of ADD SP and SUB SP.
constexpr TASMCommandPart D3 { 0x007F, 0, Immediate, "#" };
// Eight bits, used by MOV, CMP, ADD and SUB with an immediate and by SWI.
constexpr TASMCommandPart D4 { 0x00FF, 0, Immediate, "#" };
// Eight-bit conditional branch offset; FormatBranch doubles it and sign-extends over 9 bits.
constexpr TASMCommandPart D5 { 0x00FF, 0, BranchOffset, "offset" };
// Eleven bits, shared by B, BLH and BL; FormatLongBranch reads the BL half through this part as
// the BL entry's first part.
constexpr TASMCommandPart D6 { 0x07FF, 0, BranchOffset, "<Target Addr>" };
// Counts words from the aligned PC in FormatPcRelative.
constexpr TASMCommandPart D7 { 0x00FF, 0, PcRelative, "#" };
// Words from SP, shown as bytes by FormatGeneral.
constexpr TASMCommandPart D8 { 0x00FF, 0, WordOffset, "#" };
// Bits 8 to 10; this and the next differ only in kind and placeholder.
constexpr TASMCommandPart D9 { 0x0700, 8, DestRegister, "d" };
constexpr TASMCommandPart D10 { 0x0700, 8, Register, "n" };
// Bits 6 to 8, the Rm of three-register forms.
constexpr TASMCommandPart D11 { 0x01C0, 6, Register, "m" };
// Bits 3 to 5 here and in the next two, each named by the template letter it fills.
constexpr TASMCommandPart D12 { 0x0038, 3, Register, "m" };
constexpr TASMCommandPart D13 { 0x0038, 3, Register, "n" };
constexpr TASMCommandPart D14 { 0x0038, 3, Register, "s" };
// Bits 0 to 2; H1 moves this and the next into R8 to R15 in the high-register forms.
constexpr TASMCommandPart D15 { 0x0007, 0, DestRegister, "d" };
constexpr TASMCommandPart D16 { 0x0007, 0, Register, "n" };
// Bits 0 to 7, one per register R0 to R7.
constexpr TASMCommandPart D17 { 0x00FF, 0, RegisterList, "<reg list>" };
// H1 is bit 7, H2 bit 6; FormatGeneral tells them apart by name.
constexpr TASMCommandPart D18 { 0x0080, 7, HighFlag, "H1" };
constexpr TASMCommandPart D19 { 0x0040, 6, HighFlag, "H2" };
// FormatGeneral always appends these fields to the text, FormatBranch only when nonzero.
constexpr TASMCommandPart D20 { 0x0007, 0, ShouldBeZero, "SBZ" };
constexpr TASMCommandPart D21 { 0x0300, 8, ShouldBeZero, "SBZ" };
// The templates have no "Z", so the field is kept as a number and leaves the text as it is.
constexpr TASMCommandPart D22 { 0x0800, 11, ZeroBit, "Z" };
constexpr TASMCommandPart D23 { 0x0200, 9, ZeroBit, "Z" };
// Bit 8; when clear, FormatGeneral removes ", LR" or ", PC" from the template.
constexpr TASMCommandPart D24 { 0x0100, 8, WithLR, "with LR" };
constexpr TASMCommandPart D25 { 0x0100, 8, WithPC, "with PC" };
// Bits 8 to 11, an index into AsmConditions.
constexpr TASMCommandPart D26 { 0x0F00, 8, Condition, "<cond>" };

constexpr TASMFormatter General = TASMFormatter::General;
constexpr TASMFormatter Branch = TASMFormatter::Branch;
constexpr TASMFormatter PcRel = TASMFormatter::PcRelative;

// Each entry holds the mask, the pattern the masked halfword must equal, the template, the kind
// number, the operand parts in the order they are filled, and the formatter. FindCommand takes the
// first match, so the narrower "Unpredictable" entries must precede the high-register ADD, CMP and
// MOV they overlap: 0x4400, with both high flags clear, stops at "Unpredictable" and never reaches
// ADD. Likewise SWI (0xDF00) comes before B<cond>, whose mask would also take it.
std::vector<TASMCommand> BuildCommands()
{
    // clang-format off
    return {
        { 0xF800, 0x0000, "LSL\tRd, Rm, #", 3, { D2, D12, D15 }, General },           // 0
        { 0xF800, 0x0800, "LSR\tRd, Rm, #", 4, { D2, D12, D15 }, General },
        { 0xF800, 0x1000, "ASR\tRd, Rm, #", 5, { D2, D12, D15 }, General },
        { 0xFE00, 0x1800, "ADD\tRd, Rn, Rm", 6, { D11, D13, D15 }, General },
        { 0xFE00, 0x1A00, "SUB\tRd, Rn, Rm", 7, { D11, D13, D15 }, General },
        { 0xFE00, 0x1C00, "ADD\tRd, Rn, #", 6, { D1, D13, D15 }, General },          // 5
        { 0xFE00, 0x1E00, "SUB\tRd, Rn, #", 7, { D1, D13, D15 }, General },
        { 0xF800, 0x2000, "MOV\tRn, #", 2, { D10, D4 }, General },
        { 0xF800, 0x2800, "CMP\tRd, #", 9, { D9, D4 }, General },
        { 0xF800, 0x3000, "ADD\tRd, #", 6, { D9, D4 }, General },
        { 0xF800, 0x3800, "SUB\tRd, #", 7, { D9, D4 }, General },                    // 10
        { 0xFFC0, 0x4000, "AND\tRd, Rm", 8, { D12, D15 }, General },
        { 0xFFC0, 0x4040, "EOR\tRd, Rm", 1, { D12, D15 }, General },
        { 0xFFC0, 0x4080, "LSL\tRd, Rs", 3, { D14, D15 }, General },
        { 0xFFC0, 0x40C0, "LSR\tRd, Rs", 4, { D14, D15 }, General },
        { 0xFFC0, 0x4100, "ASR\tRd, Rs", 1, { D14, D15 }, General },                 // 15
        { 0xFFC0, 0x4140, "ADC\tRd, Rm", 1, { D12, D15 }, General },
        { 0xFFC0, 0x4180, "SBC\tRd, Rm", 1, { D12, D15 }, General },
        { 0xFFC0, 0x41C0, "ROR\tRd, Rs", 1, { D14, D15 }, General },
        { 0xFFC0, 0x4200, "TST\tRn, Rm", 9, { D12, D16 }, General },
        { 0xFFC0, 0x4240, "NEG\tRd, Rm", 1, { D12, D15 }, General },                 // 20
        { 0xFFC0, 0x4280, "CMP\tRn, Rm", 9, { D12, D16 }, General },
        { 0xFFC0, 0x42C0, "CMN\tRn, Rm", 9, { D12, D16 }, General },
        { 0xFFC0, 0x4300, "ORR\tRd, Rm", 1, { D12, D15 }, General },
        { 0xFFC0, 0x4340, "MUL\tRd, Rm", 1, { D12, D15 }, General },
        { 0xFFC0, 0x4380, "BIC\tRd, Rm", 1, { D12, D15 }, General },                 // 25
        { 0xFFC0, 0x43C0, "MVN\tRd, Rm", 1, { D12, D15 }, General },
        { 0xFFC0, 0x4400, "Unpredictable", 0, {}, General },
        { 0xFF00, 0x4400, "ADD\tRd, Rm", 6, { D18, D19, D12, D15 }, General },
        { 0xFFC0, 0x4500, "Unpredictable", 0, {}, General },
        { 0xFF00, 0x4500, "CMP\tRn, Rm", 9, { D18, D19, D12, D16 }, General },       // 30
        { 0xFFC0, 0x4600, "Unpredictable", 0, {}, General },
        { 0xFF00, 0x4600, "MOV\tRd, Rm", 2, { D18, D19, D12, D15 }, General },
        { 0xFF80, 0x4700, "BX\tRm", 12, { D19, D12, D20 }, Branch },
        { 0xFF80, 0x4780, "Undefined function", 0, {}, General },
        { 0xF800, 0x4800, "LDR\tRd, [PC, #]", 16, { D9, D7 }, PcRel },               // 35
        { 0xFE00, 0x5000, "STR\tRd, [Rn, Rm]", 20, { D11, D13, D15 }, General },
        { 0xFE00, 0x5200, "STRH\tRd, [Rn, Rm]", 21, { D11, D13, D15 }, General },
        { 0xFE00, 0x5400, "STRB\tRd, [Rn, Rm]", 22, { D11, D13, D15 }, General },
        { 0xFE00, 0x5600, "LDRSB\tRd, [Rn, Rm]", 18, { D11, D13, D15 }, General },
        { 0xFE00, 0x5800, "LDR\tRd, [Rn, Rm]", 16, { D11, D13, D15 }, General },     // 40
        { 0xFE00, 0x5A00, "LDRH\tRd, [Rn, Rm]", 17, { D11, D13, D15 }, General },
        { 0xFE00, 0x5C00, "LDRB\tRd, [Rn, Rm]", 18, { D11, D13, D15 }, General },
        { 0xFE00, 0x5E00, "LDRSH\tRd, [Rn, Rm]", 17, { D11, D13, D15 }, General },
        { 0xF800, 0x6000, "STR\tRd, [Rn, #]", 20, { D2, D13, D15 }, General },
        { 0xF800, 0x6800, "LDR\tRd, [Rn, #]", 16, { D2, D13, D15 }, General },       // 45
        { 0xF800, 0x7000, "STRB\tRd, [Rn, #]", 22, { D2, D13, D15 }, General },
        { 0xF800, 0x7800, "LDRB\tRd, [Rn, #]", 18, { D2, D13, D15 }, General },
        { 0xF800, 0x8000, "STRH\tRd, [Rn, #]", 21, { D2, D13, D15 }, General },
        { 0xF800, 0x8800, "LDRH\tRd, [Rn, #]", 17, { D2, D13, D15 }, General },
        // Bit 11 is the load bit, as in every other load/store pair.
        { 0xF800, 0x9000, "STR\tRd, [SP, #]", 20, { D9, D8 }, General },             // 50
        { 0xF800, 0x9800, "LDR\tRd, [SP, #]", 16, { D9, D8 }, General },
        { 0xF800, 0xA000, "ADD\tRd, [PC, #]", 6, { D9, D7 }, PcRel },
        { 0xF800, 0xA800, "ADD\tRd, [SP, #]", 6, { D9, D8 }, General },
        { 0xFC00, 0xB400, "PUSH\t{<reg list>, LR}", 23, { D23, D24, D17 }, General },
        { 0xFC00, 0xBC00, "POP\t{<reg list>, PC}", 24, { D23, D25, D17 }, General }, // 55
        { 0xF480, 0xB000, "ADD\tSP, SP, #", 6, { D22, D21, D3 }, General },
        { 0xF480, 0xB080, "SUB\tSP, SP, #", 7, { D22, D21, D3 }, General },
        { 0xF800, 0xC000, "STMIA\tRn|, <reg list>", 19, { D10, D17 }, General },
        { 0xF800, 0xC800, "LDMIA\tRn|, <reg list>", 15, { D10, D17 }, General },
        { 0xFF00, 0xDF00, "SWI\t#", 25, { D4 }, General },                           // 60
        { 0xF000, 0xD000, "B<cond>\toffset", 10, { D26, D5 }, Branch },
        { 0xF800, 0xE000, "B\t<Target Addr>", 11, { D6 }, Branch },
        { 0xF800, 0xE800, "Undefined Instruction", 0, {}, General },
        { 0xF800, 0xF000, "BLH\t<Target Addr>", 13, { D6 }, Branch },
        { 0xF800, 0xF800, "BL\t<Target Addr>", 14, { D6 }, Branch },                 // 65
    };
    // clang-format on
}

} // namespace

const std::array<TASMCondition, 18>& AsmConditions()
{
    // Indexed by the condition field, so for the first sixteen the index equals the code; CS and
    // CC repeat codes 2 and 3 under other names and sit after them so that indexing holds.
    static constexpr std::array<TASMCondition, 18> conditions { {
        { 0, "EQ", "Equal" },
        { 1, "NE", "Not Equal" },
        { 2, "HS", "Unsigned Highter or Same" },
        { 3, "LO", "Unsigned Lower" },
        { 4, "MI", "Minus/Negative" },
        { 5, "PL", "Plus/Positive or Zero" },
        { 6, "VS", "Owerflow" },
        { 7, "VC", "No Owerflow" },
        { 8, "HI", "Unsigned Higher" },
        { 9, "LS", "Unsigned Lower or Same" },
        { 10, "GE", "Signed Greater than or Equal" },
        { 11, "LT", "Signed Less than" },
        { 12, "GT", "Signed Greater" },
        { 13, "LE", "Signed Less than or Equal" },
        { 14, "AL", "Always" },
        { 15, "NV", "Never" },
        { 2, "CS", "Carry Set" },
        { 3, "CC", "Carry Clear" },
    } };
    return conditions;
}

const std::vector<TASMCommand>& AsmCommands()
{
    // Built once, on the first call; later calls return the same vector, so the pointers kept in
    // TASMCommandValue::Command stay valid.
    static const std::vector<TASMCommand> commands = BuildCommands();
    return commands;
}

const TASMCommand& FindCommand(quint16 word)
{
    // Linear first-match search in table order; example: 0x1C48 & 0xFE00 = 0x1C00 first matches
    // ADD Rd, Rn, #, which decodes to ADD R0, R1, #1.
    const std::vector<TASMCommand>& commands = AsmCommands();
    for (const TASMCommand& command : commands)
        if ((word & command.Mask) == command.Pattern)
            return command;
    return commands.back(); // not reached: the last patterns cover every word
}
