// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "ThumbTable.h"

#include <QString>
#include <vector>

class TRom;

// A decoded operand. Value is its text for display ("R3", "SP", "7",
// "$08001234", "$08001010=$06004000"); the numbers are what code reads.
struct TASMCommandValuePart {
    QString Name;
    QString Value;
    qint32 Kind = 0;
    // The field's bits as a number: an immediate unscaled, a condition code,
    // a register list's bits, a flag.
    quint32 Field = 0;
    qint32 Register = -1; // 0..15 for a register operand (R8..R15 included), else -1
    // The target of a branch or the word a PC-relative operand names; both
    // are 0 for a BLH without its BL.
    quint32 Address = 0;
    quint32 Literal = 0; // PC-relative: the word read at Address
};

// One decoded instruction: its pattern, an assembly line for diagnosis, and
// the operands.
struct TASMCommandValue {
    const TASMCommand* Command = nullptr; // for a paired BLH: the BL pattern
    quint16 Halfword = 0; // the (first) halfword as read
    QString Text;
    qint32 Kind = 0;
    std::vector<TASMCommandValuePart> Parts;
};

// Reads THUMB code in the ROM. Addresses may be ROM offsets or GBA
// addresses; reads use the lower 27 bits, results keep the given form.
class TThumbDecoder {
public:
    explicit TThumbDecoder(TRom& rom)
        : rom(rom)
    {
    }

    // Decodes the instruction at address into value and returns the address
    // of the next one: 0 when there is no code at address (address 0, past the
    // end, erased 0xFFFF), -1 when a read failed. Never throws.
    qint32 DecodeAt(qint32 address, TASMCommandValue& value);

    // kind 2: "0x…" of address; 3: "loc_…"; 4: "sub_…"; else "unk_…" when
    // literal points into the ROM, "dword_…" otherwise.
    QString MakeLabel(qint32 kind, quint32 address, quint32 literal = 0) const;

private:
    struct Cursor;
    void FormatGeneral(Cursor& c);
    void FormatBranch(Cursor& c);
    void FormatPcRelative(Cursor& c);
    void FormatLongBranch(Cursor& c, TASMCommandValuePart& part, quint32 high);

    TRom& rom;
};

// text with the first occurrence of what (case-sensitive) replaced by with.
QString ReplaceFirst(const QString& text, const QString& what, const QString& with);
