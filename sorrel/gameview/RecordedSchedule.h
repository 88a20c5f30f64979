// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "TileCopySource.h"

#include <QByteArrayView>
#include <QHash>

// One copy as the game's queue holds it: GBA addresses and a byte count.
struct TRecordedCopy {
    quint32 Source = 0; // in the ROM (0x08000000 + offset)
    quint32 Destination = 0; // BG tiles (0x06000000 + tile * 32) or BG palettes (0x05000000 + slot * 32)
    quint32 Size = 0;
    bool operator==(const TRecordedCopy&) const = default;
};

// The copies recorded while the game's own code ran, one list per frame
// from frame 1 on, repeating after the last (the recording covers whole
// counter cycles). Lets the tileset view play the game's own timing.
// Copies from outside the ROM or to anything but BG tiles and palettes are
// left out; sources are read once and bounded by the ROM's bytes.
class TRecordedSchedule : public ITileCopySource {
public:
    TRecordedSchedule(QByteArrayView rom, QList<QList<TRecordedCopy>> frames);

    QList<TTileCopy> CopiesAt(qint64 frame) const override;
    qint64 CycleLength() const override { return frames.size(); }

    // The bytes kept of distinct sources, whatever a ROM's code copies
    // (a tileset of the games keeps well under 1 MiB).
    static constexpr qint64 MaxSourceBytes = 64 << 20;
    // False when the sources went past MaxSourceBytes: the copies after are left out.
    bool Whole() const { return whole; }

private:
    std::optional<TTileCopy> Converted(const TRecordedCopy& copy);

    QByteArrayView rom;
    QList<QList<TTileCopy>> frames;
    QHash<quint64, TFrame> sources; // (address, size) -> bytes
    qint64 sourceBytes = 0;
    bool whole = true;
};
