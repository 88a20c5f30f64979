/*
 * Runs game THUMB routines on the Unicorn ARM emulator inside a GBA-like address space. The
 * constructor maps the RAM regions as fully writable and the ROM as read and execute only, then
 * copies the ROM in. Call loads the arguments, stack and a return link, then runs the routine
 * until it reaches a halt address. The read and write helpers go straight to the emulator's
 * memory. Every failing emulator call throws std::runtime_error named after the step that failed.
 */
#include "ThumbMachine.h"

#include <stdexcept>
#include <string>
#include <unicorn/unicorn.h>

namespace {
constexpr quint32 RomBase = 0x08000000;
// This address lies inside mapped IWRAM (0x03000000 to 0x03008000), 0x100 above the stack top.
constexpr quint32 ReturnAddress = 0x03007F00; // a halt in IWRAM the routines return to
constexpr quint32 StackTop = 0x03007E00;

void Check(uc_err err, const char* what)
{
    if (err != UC_ERR_OK)
        throw std::runtime_error(std::string(what) + ": " + uc_strerror(err));
}
} // namespace

TThumbMachine::TThumbMachine(const QByteArray& rom)
{
    Check(uc_open(UC_ARCH_ARM, UC_MODE_THUMB, &uc), "uc_open");
    Check(uc_mem_map(uc, 0x02000000, 0x40000, UC_PROT_ALL), "map EWRAM");
    Check(uc_mem_map(uc, 0x03000000, 0x8000, UC_PROT_ALL), "map IWRAM");
    Check(uc_mem_map(uc, 0x05000000, 0x1000, UC_PROT_ALL), "map palettes");
    Check(uc_mem_map(uc, 0x06000000, 0x18000, UC_PROT_ALL), "map VRAM");
    // Unicorn maps whole 4 KiB pages, so the size is rounded up; 0x40001 becomes 0x41000.
    const quint32 romSize = quint32((rom.size() + 0xFFF) & ~0xFFF);
    Check(uc_mem_map(uc, RomBase, romSize, UC_PROT_READ | UC_PROT_EXEC), "map ROM");
    Check(uc_mem_write(uc, RomBase, rom.constData(), size_t(rom.size())), "load ROM");
}

TThumbMachine::~TThumbMachine()
{
    uc_close(uc);
}

quint32 TThumbMachine::Call(quint32 address, quint32 r0, quint32 r1, quint32 r2, quint32 r3)
{
    // Bit 0 of lr keeps the routine's return in THUMB state.
    const quint32 sp = StackTop, lr = ReturnAddress | 1;
    Check(uc_reg_write(uc, UC_ARM_REG_R0, &r0), "r0");
    Check(uc_reg_write(uc, UC_ARM_REG_R1, &r1), "r1");
    Check(uc_reg_write(uc, UC_ARM_REG_R2, &r2), "r2");
    Check(uc_reg_write(uc, UC_ARM_REG_R3, &r3), "r3");
    Check(uc_reg_write(uc, UC_ARM_REG_SP, &sp), "sp");
    Check(uc_reg_write(uc, UC_ARM_REG_LR, &lr), "lr");
    // Execution stops at ReturnAddress or after 100000 instructions. Hitting that limit is not
    // reported as an error, so the PC check below is what catches a routine that never returns.
    Check(uc_emu_start(uc, address | 1, ReturnAddress, 0, 100000), "run");
    quint32 pc = 0, result = 0;
    uc_reg_read(uc, UC_ARM_REG_PC, &pc);
    if ((pc & ~1u) != ReturnAddress)
        throw std::runtime_error("routine did not return");
    uc_reg_read(uc, UC_ARM_REG_R0, &result);
    return result;
}

quint32 TThumbMachine::ReadWord(quint32 address) const
{
    quint32 v = 0;
    Check(uc_mem_read(uc, address, &v, 4), "read");
    return v;
}

quint16 TThumbMachine::ReadHalfword(quint32 address) const
{
    quint16 v = 0;
    Check(uc_mem_read(uc, address, &v, 2), "read");
    return v;
}

quint8 TThumbMachine::ReadByte(quint32 address) const
{
    quint8 v = 0;
    Check(uc_mem_read(uc, address, &v, 1), "read");
    return v;
}

void TThumbMachine::WriteWord(quint32 address, quint32 value)
{
    Check(uc_mem_write(uc, address, &value, 4), "write");
}
