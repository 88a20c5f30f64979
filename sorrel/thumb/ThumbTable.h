// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <array>
#include <vector>

// The 16-bit THUMB instruction set of the ARM7TDMI as constant data: the
// condition codes, the operand fields and the instruction patterns.

struct TASMCondition {
    qint32 Code;
    const char* ShortName;
    const char* LongName;
};

// Kinds of operand fields (TASMCommandPart::Kind).
namespace AsmPart {
constexpr qint32 Number = 0;
constexpr qint32 Register = 1;
constexpr qint32 DestRegister = 2;
constexpr qint32 RegisterList = 3;
constexpr qint32 Immediate = 4;
constexpr qint32 Condition = 5;
constexpr qint32 HighFlag = 6;
constexpr qint32 PcRelative = 7;
constexpr qint32 WordOffset = 8;
constexpr qint32 BranchOffset = 9;
constexpr qint32 ShouldBeZero = 10;
constexpr qint32 ZeroBit = 11;
constexpr qint32 WithLR = 12;
constexpr qint32 WithPC = 13;
} // namespace AsmPart

// Instruction classes (TASMCommand::Kind).
namespace AsmKind {
constexpr qint32 Invalid = 0;
constexpr qint32 OtherData = 1;
constexpr qint32 Mov = 2;
constexpr qint32 Lsl = 3;
constexpr qint32 Lsr = 4;
constexpr qint32 Asr = 5;
constexpr qint32 Add = 6;
constexpr qint32 Sub = 7;
constexpr qint32 And = 8;
constexpr qint32 Compare = 9;
constexpr qint32 CondBranch = 10;
constexpr qint32 Branch = 11;
constexpr qint32 Bx = 12;
constexpr qint32 Blh = 13;
constexpr qint32 Bl = 14;
constexpr qint32 Ldmia = 15;
constexpr qint32 Ldr = 16;
constexpr qint32 LoadHalf = 17;
constexpr qint32 LoadByte = 18;
constexpr qint32 Stmia = 19;
constexpr qint32 Str = 20;
constexpr qint32 StoreHalf = 21;
constexpr qint32 StoreByte = 22;
constexpr qint32 Push = 23;
constexpr qint32 Pop = 24;
constexpr qint32 Swi = 25;
} // namespace AsmKind

struct TASMCommandPart {
    quint16 Mask;
    quint8 Shift;
    qint32 Kind;
    const char* Name;
};

enum class TASMFormatter { General, Branch, PcRelative };

struct TASMCommand {
    quint16 Mask;
    quint16 Pattern;
    QString Template; // mnemonic, tab, operands
    qint32 Kind;
    std::vector<TASMCommandPart> Parts;
    TASMFormatter Formatter;
};

// Entries 0..15 by condition value, then the other names of codes 2 and 3.
const std::array<TASMCondition, 18>& AsmConditions();

// The 66 patterns in lookup order: an earlier entry hides a later one.
const std::vector<TASMCommand>& AsmCommands();

// The first pattern that matches word; there always is one.
const TASMCommand& FindCommand(quint16 word);
