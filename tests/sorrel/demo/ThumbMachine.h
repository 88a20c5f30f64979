#pragma once

#include <QByteArray>
#include <QtGlobal>

struct uc_struct;

// A GBA-like memory map on Unicorn's ARM emulation: the ROM at 0x08000000,
// work RAM, I/O-free VRAM and palette memory. Calls THUMB routines the way
// the game does: arguments in r0..r3, result in r0.
class TThumbMachine {
public:
    explicit TThumbMachine(const QByteArray& rom);
    ~TThumbMachine();
    TThumbMachine(const TThumbMachine&) = delete;
    TThumbMachine& operator=(const TThumbMachine&) = delete;

    // Runs the routine at address (GBA address, THUMB) until it returns; throws
    // std::runtime_error on an emulation fault or after too many instructions.
    quint32 Call(quint32 address, quint32 r0 = 0, quint32 r1 = 0, quint32 r2 = 0, quint32 r3 = 0);

    quint32 ReadWord(quint32 address) const;
    quint16 ReadHalfword(quint32 address) const;
    quint8 ReadByte(quint32 address) const;
    void WriteWord(quint32 address, quint32 value);

private:
    uc_struct* uc = nullptr;
};
