// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "rom/GbaAddress.h"

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <vector>

struct uc_struct;

// A copy the code asked the game's queue routine for.
struct TEmulatedCopy {
    quint32 Source = 0;
    quint32 Destination = 0;
    quint32 Size = 0;
    bool operator==(const TEmulatedCopy&) const = default;
};

// What one call of game code did, as far as the tileset animations care.
struct TEmulatedCall {
    bool Returned = false;
    QString Problem; // why it did not return: a fault, a bound, a BIOS call
    std::vector<TEmulatedCopy> Copies; // queue routine calls, in order
    quint32 Writes = 0; // stores to RAM, palette memory or VRAM outside the stack
    quint32 Reads = 0; // loads from RAM outside the stack and the allowed range
    quint64 Instructions = 0; // about as many as ran (counted by the halfwords of each block entered)
};

// The GBA's memory on Unicorn's ARM7TDMI emulation: the ROM read-only at
// 0x08000000, work RAM, palette memory and VRAM, no I/O and no BIOS. Runs
// THUMB routines of the game the way the game calls them, each within an
// instruction budget, and reports instead of throwing: what runs here comes
// from a ROM and may be anything.
class TThumbEmulator {
public:
    static constexpr quint32 RomBase = GbaAddress::RomBase;

    // rom: the image (at most 32 MiB).
    explicit TThumbEmulator(QByteArrayView rom);
    ~TThumbEmulator();
    TThumbEmulator(const TThumbEmulator&) = delete;
    TThumbEmulator& operator=(const TThumbEmulator&) = delete;

    bool IsOpen() const { return uc != nullptr; }

    // The queue routine at this GBA address is not run: each call is recorded
    // (R0 source, R1 destination, R2 size) and returns at once.
    void InterceptQueueRoutine(quint32 address);
    // Loads from [from, to) are not counted in TEmulatedCall::Reads.
    void AllowReads(quint32 from, quint32 to);

    // Calls the THUMB routine at the GBA address with R0, R1 and runs it
    // until it returns, faults, or runs maxInstructions or queues maxCopies.
    TEmulatedCall Call(quint32 address, quint32 r0, quint32 r1, quint64 maxInstructions, quint32 maxCopies);

    // Memory access from the host (RAM only; false where nothing is mapped).
    bool ReadHalfword(quint32 address, quint16& value) const;
    bool ReadWord(quint32 address, quint32& value) const;
    bool WriteHalfword(quint32 address, quint16 value);
    bool WriteWord(quint32 address, quint32 value);

    // RAM the code may use: EWRAM and IWRAM.
    static bool IsRam(quint32 address);

    struct TRun; // what the hooks see of the running call

private:
    uc_struct* uc = nullptr;
    quint32 queueRoutine = 0;
    quint32 allowedFrom = 0, allowedTo = 0;
};
