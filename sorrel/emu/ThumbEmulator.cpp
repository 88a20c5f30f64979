// SPDX-License-Identifier: GPL-2.0-or-later
#include "ThumbEmulator.h"

#include <unicorn/unicorn.h>

namespace {
constexpr quint32 ReturnAddress = 0x03007F00; // routines return here; nothing runs there
constexpr quint32 StackTop = 0x03007E00;
// The stack runs 4 KiB down from StackTop to 0x03006E00. InStack covers everything from there to
// the end of IWRAM at 0x03008000, including ReturnAddress.
constexpr quint32 StackBottom = StackTop - 0x1000;
constexpr quint32 MaxRomSize = GbaAddress::RomWindowSize;
constexpr quint16 ThumbReturn = 0x4770; // BX LR

struct TRegion {
    quint32 Base;
    quint32 Size;
};
constexpr TRegion Ewram { 0x02000000, 0x40000 };
constexpr TRegion Iwram { 0x03000000, 0x8000 };
constexpr TRegion PaletteRam { 0x05000000, 0x1000 }; // 1 KiB, mapped in a whole page
constexpr TRegion Vram { 0x06000000, 0x18000 };

// Gives 0 when the register cannot be read.
quint32 Reg(uc_engine* uc, int reg)
{
    quint32 v = 0;
    uc_reg_read(uc, reg, &v);
    return v;
}

bool InStack(quint64 address)
{
    return address >= StackBottom && address < ReturnAddress + 0x100;
}
} // namespace

struct TThumbEmulator::TRun {
    TEmulatedCall Result;
    quint32 MaxCopies = 0;
    quint32 AllowedFrom = 0, AllowedTo = 0;
};

namespace {
// The hooks are added without user data, so they reach the running call only through this pointer,
// and each does nothing while it is null.
thread_local TThumbEmulator::TRun* current = nullptr; // the call running on this thread

void OnQueue(uc_engine* uc, uint64_t, uint32_t, void*)
{
    if (!current)
        return;
    auto& copies = current->Result.Copies;
    // R0 to R2 are the routine's first three arguments. The stop comes after the copy that goes
    // over MaxCopies is recorded, so Copies then holds MaxCopies + 1 entries.
    copies.push_back({ Reg(uc, UC_ARM_REG_R0), Reg(uc, UC_ARM_REG_R1), Reg(uc, UC_ARM_REG_R2) });
    if (copies.size() > current->MaxCopies) {
        current->Result.Problem
            = QStringLiteral("It queues more than %1 copies in one frame.").arg(current->MaxCopies);
        uc_emu_stop(uc);
    }
}

void OnBlock(uc_engine*, uint64_t, uint32_t size, void*)
{
    // size is in bytes; each Thumb halfword counts as one instruction, so a 4-byte BL counts as
    // two.
    if (current)
        current->Result.Instructions += size / 2;
}

void OnInterrupt(uc_engine* uc, uint32_t, void*)
{
    if (current)
        current->Result.Problem = QStringLiteral("It calls the BIOS.");
    uc_emu_stop(uc);
}

void OnWrite(uc_engine*, uc_mem_type, uint64_t address, int, int64_t, void*)
{
    if (current && !InStack(address))
        ++current->Result.Writes;
}

void OnRead(uc_engine*, uc_mem_type, uint64_t address, int, int64_t, void*)
{
    // A read is counted only outside the stack and outside [AllowedFrom, AllowedTo). ROM, palette
    // and VRAM reads are not hooked.
    if (current && !InStack(address) && !(address >= current->AllowedFrom && address < current->AllowedTo))
        ++current->Result.Reads;
}
} // namespace

TThumbEmulator::TThumbEmulator(QByteArrayView rom)
{
    // On any failure uc stays null; Call then reports that the emulator could not start, and the
    // other methods do nothing or return false.
    if (rom.isEmpty() || quint64(rom.size()) > MaxRomSize
        || uc_open(UC_ARCH_ARM, UC_MODE_THUMB, &uc) != UC_ERR_OK) {
        uc = nullptr;
        return;
    }
    // Rounded up to whole 4 KiB pages for uc_mem_map: 0x800001 bytes map 0x801000.
    const quint32 romSize = (quint32(rom.size()) + 0xFFF) & ~0xFFFu;
    bool ok = uc_mem_map(uc, RomBase, romSize, UC_PROT_READ | UC_PROT_EXEC) == UC_ERR_OK
        && uc_mem_write(uc, RomBase, rom.data(), size_t(rom.size())) == UC_ERR_OK;
    for (const TRegion& r : { Ewram, Iwram, PaletteRam, Vram })
        ok = ok && uc_mem_map(uc, r.Base, r.Size, UC_PROT_ALL) == UC_ERR_OK;
    uc_hook hook;
    // Begin 1 and end 0 hook every address. The handles are not kept, so the hooks last until
    // uc_close.
    ok = ok
        && uc_hook_add(uc, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(&OnInterrupt), nullptr, 1, 0)
            == UC_ERR_OK;
    ok = ok
        && uc_hook_add(uc, &hook, UC_HOOK_BLOCK, reinterpret_cast<void*>(&OnBlock), nullptr, 1, 0)
            == UC_ERR_OK;
    ok = ok
        && uc_hook_add(uc, &hook, UC_HOOK_MEM_WRITE, reinterpret_cast<void*>(&OnWrite), nullptr, Ewram.Base,
               Vram.Base + Vram.Size - 1)
            == UC_ERR_OK;
    ok = ok
        && uc_hook_add(uc, &hook, UC_HOOK_MEM_READ, reinterpret_cast<void*>(&OnRead), nullptr, Ewram.Base,
               Iwram.Base + Iwram.Size - 1)
            == UC_ERR_OK;
    if (!ok) {
        uc_close(uc);
        uc = nullptr;
    }
}

TThumbEmulator::~TThumbEmulator()
{
    if (uc)
        uc_close(uc);
}

void TThumbEmulator::InterceptQueueRoutine(quint32 address)
{
    // Only the first routine given is intercepted. The Thumb bit is cleared because the patch and
    // the code hook need the halfword's real address.
    if (!uc || queueRoutine != 0)
        return;
    address &= ~1u;
    // The emulator's copy of the ROM returns at once there; the file is untouched.
    if (uc_mem_write(uc, address, &ThumbReturn, 2) != UC_ERR_OK)
        return;
    uc_hook hook;
    // The code hook fires before the patched BX LR runs, so OnQueue still sees the caller's
    // arguments.
    if (uc_hook_add(uc, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(&OnQueue), nullptr, address, address)
        == UC_ERR_OK)
        queueRoutine = address;
}

void TThumbEmulator::AllowReads(quint32 from, quint32 to)
{
    // This is a half-open range, and both ends start at 0, which allows nothing. It is read at the
    // next Call.
    allowedFrom = from;
    allowedTo = to;
}

TEmulatedCall TThumbEmulator::Call(
    quint32 address, quint32 r0, quint32 r1, quint64 maxInstructions, quint32 maxCopies)
{
    TRun run;
    run.MaxCopies = maxCopies;
    run.AllowedFrom = allowedFrom;
    run.AllowedTo = allowedTo;
    if (!uc) {
        run.Result.Problem = QStringLiteral("The emulator could not start.");
        return run.Result;
    }
    // LR has bit 0 set, so BX LR returns in Thumb state to ReturnAddress, where uc_emu_start
    // stops. R2 to R12 are zeroed so that a run does not depend on registers left by an earlier
    // call. Memory is not reset, so what one call writes stays for the next.
    const quint32 zero = 0, sp = StackTop, lr = ReturnAddress | 1;
    uc_reg_write(uc, UC_ARM_REG_R0, &r0);
    uc_reg_write(uc, UC_ARM_REG_R1, &r1);
    for (int reg : { UC_ARM_REG_R2, UC_ARM_REG_R3, UC_ARM_REG_R4, UC_ARM_REG_R5, UC_ARM_REG_R6, UC_ARM_REG_R7,
             UC_ARM_REG_R8, UC_ARM_REG_R9, UC_ARM_REG_R10, UC_ARM_REG_R11, UC_ARM_REG_R12 })
        uc_reg_write(uc, reg, &zero);
    uc_reg_write(uc, UC_ARM_REG_SP, &sp);
    uc_reg_write(uc, UC_ARM_REG_LR, &lr);
    current = &run;
    const uc_err err = uc_emu_start(uc, address | 1, ReturnAddress, 0, maxInstructions);
    current = nullptr;
    const quint32 pc = Reg(uc, UC_ARM_REG_PC) & ~1u;
    // A problem set by a hook wins, because its uc_emu_stop ended the run early.
    if (!run.Result.Problem.isEmpty())
        return run.Result;
    if (err != UC_ERR_OK)
        run.Result.Problem = QStringLiteral("It faults at $%1 (%2).")
                                 .arg(pc, 8, 16, QLatin1Char('0'))
                                 .arg(QString::fromLatin1(uc_strerror(err)));
    else if (pc != ReturnAddress)
        run.Result.Problem = QStringLiteral("It runs longer than %1 instructions.").arg(maxInstructions);
    else if (Reg(uc, UC_ARM_REG_SP) != StackTop)
        run.Result.Problem = QStringLiteral("It returns with its stack unbalanced.");
    else
        run.Result.Returned = true;
    return run.Result;
}

bool TThumbEmulator::IsRam(quint32 address)
{
    // Palette RAM and VRAM are mapped but do not count as RAM here, so the read and write helpers
    // refuse them.
    return (address >= Ewram.Base && address < Ewram.Base + Ewram.Size)
        || (address >= Iwram.Base && address < Iwram.Base + Iwram.Size);
}

bool TThumbEmulator::ReadHalfword(quint32 address, quint16& value) const
{
    // The last byte is checked too, which refuses a value that crosses a region's end, for example
    // a word at 0x0203FFFE.
    return uc && IsRam(address) && IsRam(address + 1) && uc_mem_read(uc, address, &value, 2) == UC_ERR_OK;
}

bool TThumbEmulator::ReadWord(quint32 address, quint32& value) const
{
    return uc && IsRam(address) && IsRam(address + 3) && uc_mem_read(uc, address, &value, 4) == UC_ERR_OK;
}

bool TThumbEmulator::WriteHalfword(quint32 address, quint16 value)
{
    return uc && IsRam(address) && IsRam(address + 1) && uc_mem_write(uc, address, &value, 2) == UC_ERR_OK;
}

bool TThumbEmulator::WriteWord(quint32 address, quint32 value)
{
    return uc && IsRam(address) && IsRam(address + 3) && uc_mem_write(uc, address, &value, 4) == UC_ERR_OK;
}
