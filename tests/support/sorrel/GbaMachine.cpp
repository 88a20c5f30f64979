// SPDX-License-Identifier: GPL-2.0-or-later
#include "GbaMachine.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <unicorn/unicorn.h>

namespace {
constexpr quint32 RomBase = 0x08000000;
// Call puts this address in LR, and emulation stops when PC reaches it, so nothing here is ever
// executed. It lies above StackTop, so pushes below the stack top cannot overwrite it.
constexpr quint32 ReturnAddress = 0x03007F00; // the routines return here
constexpr quint32 StackTop = 0x03007E00;
// Unicorn's interrupt number for an ARM software interrupt.
constexpr quint32 ArmSwiException = 2;

void Check(uc_err err, const char* what)
{
    if (err != UC_ERR_OK)
        throw std::runtime_error(std::string(what) + ": " + uc_strerror(err));
}

quint32 Reg(uc_engine* uc, int reg)
{
    // A failed register read is not reported; the value stays 0.
    quint32 v = 0;
    uc_reg_read(uc, reg, &v);
    return v;
}

// CpuSet: R0 source, R1 destination, R2 count (bits 0-20), fill (bit 24),
// 32-bit units (bit 26).
void CpuSet(uc_engine* uc)
{
    // Count is the low 21 bits of R2; bit 26 picks 4-byte units instead of 2-byte ones. For
    // example, R2 = 0x04000010 copies 16 words, 64 bytes.
    const quint32 src = Reg(uc, UC_ARM_REG_R0), dst = Reg(uc, UC_ARM_REG_R1), r2 = Reg(uc, UC_ARM_REG_R2);
    const quint32 unit = (r2 & (1u << 26)) ? 4 : 2, count = r2 & 0x1FFFFF;
    const bool fill = (r2 & (1u << 24)) != 0;
    std::vector<char> bytes(size_t(count) * unit);
    // Fill mode rereads the same source unit every time. All units are read before anything is
    // written, so overlapping ranges behave as if copied out first.
    for (quint32 i = 0; i < count; ++i)
        Check(uc_mem_read(uc, fill ? src : src + i * unit, bytes.data() + i * unit, unit), "CpuSet read");
    // A count of 0 writes nothing.
    if (!bytes.empty())
        Check(uc_mem_write(uc, dst, bytes.data(), bytes.size()), "CpuSet write");
}

void OnInterrupt(uc_engine* uc, uint32_t intno, void*)
{
    quint32 pc = Reg(uc, UC_ARM_REG_PC);
    quint16 svc = 0;
    // By the time the hook runs, PC is past the 2-byte THUMB instruction, so pc-2 holds it; 0xDF0B
    // is THUMB "svc 0x0B".
    uc_mem_read(uc, pc - 2, &svc, 2);
    if (intno == ArmSwiException && svc == 0xDF0B) {
        CpuSet(uc);
        return;
    }
    // Stopping leaves PC away from ReturnAddress, so Call throws.
    uc_emu_stop(uc); // anything else is a fault of the code under test
}

void OnQueue(uc_engine* uc, uint64_t, uint32_t, void* user)
{
    auto* machine = static_cast<std::vector<TQueuedCopy>*>(user);
    // The hook fires before the instruction at the hooked address runs, so these are the routine's
    // entry arguments; the ROM code there still executes afterwards.
    machine->push_back({ Reg(uc, UC_ARM_REG_R0), Reg(uc, UC_ARM_REG_R1), Reg(uc, UC_ARM_REG_R2) });
}

void OnModulo(uc_engine* uc, uint64_t, uint32_t, void* user)
{
    const quint32 r0 = Reg(uc, UC_ARM_REG_R0), r1 = Reg(uc, UC_ARM_REG_R1);
    // Division by zero gives 0. R0 is replaced before the routine's own code runs, so that code
    // must leave R0 alone and return.
    const quint32 result = r1 == 0 ? 0 : r0 % r1;
    uc_reg_write(uc, UC_ARM_REG_R0, &result);
    ++*static_cast<int*>(user);
}
} // namespace

std::ostream& operator<<(std::ostream& os, const TQueuedCopy& copy)
{
    // The stream is switched back to decimal after the hex fields.
    return os << std::hex << "{0x" << copy.Source << " -> 0x" << copy.Destination << ", 0x" << copy.Size
              << "}" << std::dec;
}

TGbaMachine::TGbaMachine(const QByteArray& rom)
{
    Check(uc_open(UC_ARCH_ARM, UC_MODE_THUMB, &uc), "uc_open");
    // Mapped regions: 256 KiB EWRAM, 32 KiB IWRAM, 4 KiB palette memory and 96 KiB VRAM.
    Check(uc_mem_map(uc, 0x02000000, 0x40000, UC_PROT_ALL), "map EWRAM");
    Check(uc_mem_map(uc, 0x03000000, 0x8000, UC_PROT_ALL), "map IWRAM");
    Check(uc_mem_map(uc, 0x05000000, 0x1000, UC_PROT_ALL), "map palettes");
    Check(uc_mem_map(uc, 0x06000000, 0x18000, UC_PROT_ALL), "map VRAM");
    // uc_mem_map needs 4 KiB multiples, so the size rounds up; e.g. 0xA0001 becomes 0xA1000, and
    // the padding reads as zero.
    const size_t romSize = size_t((rom.size() + 0xFFF) & ~0xFFF);
    // The ROM is read and execute only, so a routine that writes to it faults.
    Check(uc_mem_map(uc, RomBase, romSize, UC_PROT_READ | UC_PROT_EXEC), "map ROM");
    Check(uc_mem_write(uc, RomBase, rom.constData(), size_t(rom.size())), "load ROM");
    uc_hook hook;
    // A begin above the end makes the hook cover every address; the handle is dropped, and the
    // hook lasts until uc_close.
    Check(uc_hook_add(uc, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(&OnInterrupt), nullptr, 1, 0),
        "SWI hook");
}

TGbaMachine::~TGbaMachine()
{
    uc_close(uc);
}

void TGbaMachine::HookQueueRoutine(qint32 romOffset)
{
    const quint64 at = RomBase + quint32(romOffset);
    uc_hook hook;
    // Begin and end are both the routine's address, so only that one instruction triggers the
    // hook.
    Check(uc_hook_add(uc, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(&OnQueue), &Queued, at, at),
        "queue hook");
}

void TGbaMachine::HookModuloRoutine(qint32 romOffset)
{
    const quint64 at = RomBase + quint32(romOffset);
    uc_hook hook;
    Check(uc_hook_add(uc, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(&OnModulo), &ModuloCalls, at, at),
        "modulo hook");
}

quint32 TGbaMachine::Call(quint32 address, quint32 r0, quint32 r1, quint32 r2, quint32 r3)
{
    // Bit 0 set in LR makes the routine's return stay in THUMB mode, as address | 1 does for the
    // start.
    const quint32 sp = StackTop, lr = ReturnAddress | 1;
    Check(uc_reg_write(uc, UC_ARM_REG_R0, &r0), "r0");
    Check(uc_reg_write(uc, UC_ARM_REG_R1, &r1), "r1");
    Check(uc_reg_write(uc, UC_ARM_REG_R2, &r2), "r2");
    Check(uc_reg_write(uc, UC_ARM_REG_R3, &r3), "r3");
    Check(uc_reg_write(uc, UC_ARM_REG_SP, &sp), "sp");
    Check(uc_reg_write(uc, UC_ARM_REG_LR, &lr), "lr");
    // Emulation runs until PC equals ReturnAddress, with no time limit but at most 100000
    // instructions.
    Check(uc_emu_start(uc, address | 1, ReturnAddress, 0, 100000), "run");
    // Hitting the instruction limit or an unhandled interrupt leaves PC elsewhere.
    if ((Reg(uc, UC_ARM_REG_PC) & ~1u) != ReturnAddress)
        throw std::runtime_error("routine did not return");
    // The routine must pop everything it pushed, so SP is back at StackTop.
    if (Reg(uc, UC_ARM_REG_SP) != StackTop)
        throw std::runtime_error("routine left the stack unbalanced");
    return Reg(uc, UC_ARM_REG_R0);
}

quint32 TGbaMachine::ReadWord(quint32 address) const
{
    quint32 v = 0;
    Check(uc_mem_read(uc, address, &v, 4), "read");
    return v;
}

quint16 TGbaMachine::ReadHalfword(quint32 address) const
{
    quint16 v = 0;
    Check(uc_mem_read(uc, address, &v, 2), "read");
    return v;
}

quint8 TGbaMachine::ReadByte(quint32 address) const
{
    quint8 v = 0;
    Check(uc_mem_read(uc, address, &v, 1), "read");
    return v;
}

QByteArray TGbaMachine::Read(quint32 address, int size) const
{
    QByteArray bytes(size, '\0');
    Check(uc_mem_read(uc, address, bytes.data(), size_t(size)), "read");
    return bytes;
}

void TGbaMachine::WriteWord(quint32 address, quint32 value)
{
    Check(uc_mem_write(uc, address, &value, 4), "write");
}

void TGbaMachine::WriteHalfword(quint32 address, quint16 value)
{
    Check(uc_mem_write(uc, address, &value, 2), "write");
}

void TGbaMachine::Write(quint32 address, const QByteArray& bytes)
{
    Check(uc_mem_write(uc, address, bytes.constData(), size_t(bytes.size())), "write");
}
