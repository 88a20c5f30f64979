// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <ostream>
#include <vector>

struct uc_struct;

// One copy the game's tile-animation queue was asked for.
struct TQueuedCopy {
    quint32 Source = 0;
    quint32 Destination = 0;
    quint32 Size = 0;
    bool operator==(const TQueuedCopy&) const = default;
};
std::ostream& operator<<(std::ostream& os, const TQueuedCopy& copy);

// The GBA memory map on Unicorn's ARM emulation: the ROM at 0x08000000, work
// RAM, palette memory and VRAM (no I/O). Calls THUMB routines the way the game
// does: arguments in r0..r3, result in r0. The BIOS call CpuSet (SWI 0x0B) is
// carried out by the machine; a game routine can be replaced by a hook at its
// ROM offset (the code there only needs to return).
class TGbaMachine {
public:
    explicit TGbaMachine(const QByteArray& rom);
    ~TGbaMachine();
    TGbaMachine(const TGbaMachine&) = delete;
    TGbaMachine& operator=(const TGbaMachine&) = delete;

    // Records R0, R1, R2 in Queued whenever the code at this ROM offset runs.
    void HookQueueRoutine(qint32 romOffset);
    // Sets R0 = R0 mod R1 whenever the code at this ROM offset runs.
    void HookModuloRoutine(qint32 romOffset);

    // Runs the THUMB routine at the GBA address until it returns; throws
    // std::runtime_error on a fault, a runaway or an unbalanced stack.
    quint32 Call(quint32 address, quint32 r0 = 0, quint32 r1 = 0, quint32 r2 = 0, quint32 r3 = 0);

    quint32 ReadWord(quint32 address) const;
    quint16 ReadHalfword(quint32 address) const;
    quint8 ReadByte(quint32 address) const;
    QByteArray Read(quint32 address, int size) const;
    void WriteWord(quint32 address, quint32 value);
    void WriteHalfword(quint32 address, quint16 value);
    void Write(quint32 address, const QByteArray& bytes);

    std::vector<TQueuedCopy> Queued;
    int ModuloCalls = 0;

private:
    uc_struct* uc = nullptr;
};
