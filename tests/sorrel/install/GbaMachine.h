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

// The GBA memory map on Unicorn's ARM emulation, enough to run the installed
// animation routine: the ROM at 0x08000000, work RAM, palette memory and VRAM.
// The BIOS call CpuSet (SWI 0x0B) is carried out by the machine; the game's
// queue and modulo routines are replaced by hooks at their ROM offsets (the
// code there only needs to return).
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
    // std::runtime_error on a fault or a runaway.
    void Call(quint32 address);

    quint16 ReadHalfword(quint32 address) const;
    QByteArray Read(quint32 address, int size) const;
    void WriteWord(quint32 address, quint32 value);
    void WriteHalfword(quint32 address, quint16 value);
    void Write(quint32 address, const QByteArray& bytes);

    std::vector<TQueuedCopy> Queued;
    int ModuloCalls = 0;

private:
    uc_struct* uc = nullptr;
};
