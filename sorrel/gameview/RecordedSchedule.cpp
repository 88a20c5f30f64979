// SPDX-License-Identifier: GPL-2.0-or-later
#include "RecordedSchedule.h"

#include "GameVram.h"

#include "rom/GbaAddress.h"

namespace {
constexpr quint32 VramBase = 0x06000000;
constexpr quint32 PaletteBase = 0x05000000;
constexpr quint32 BgPaletteBytes = 16 * 32;
} // namespace

// Every recorded frame keeps its place, even when none of its copies convert, so frame numbers and
// the cycle length match the recording.
TRecordedSchedule::TRecordedSchedule(QByteArrayView rom, QList<QList<TRecordedCopy>> recorded)
    : rom(rom)
{
    frames.reserve(recorded.size());
    for (const QList<TRecordedCopy>& frame : recorded) {
        QList<TTileCopy> copies;
        for (const TRecordedCopy& copy : frame)
            if (auto converted = Converted(copy))
                copies.append(*converted);
        frames.append(copies);
    }
}

std::optional<TTileCopy> TRecordedSchedule::Converted(const TRecordedCopy& c)
{
    // Only whole 32-byte tiles are kept. For example, 0x80 bytes become Amount 4.
    if (!GbaAddress::IsRomPointer(c.Source) || c.Size == 0 || c.Size % 32 != 0)
        return std::nullopt;
    const qint64 offset = GbaAddress::RomOffsetOf(c.Source);
    if (offset + c.Size > rom.size())
        return std::nullopt;
    TTileCopy copy;
    copy.Animation = -1; // the game's code names no header
    copy.Amount = int(c.Size / 32);
    // For example, 0x06000400 gives tile 32 and 0x05000040 gives palette slot 2. The copy's whole
    // span must fit in BG tile memory or in the 16 BG palettes.
    if (c.Destination >= VramBase && c.Destination + c.Size <= VramBase + TGameVram::TileCount * 32)
        copy.Destination = int((c.Destination - VramBase) / 32);
    else if (c.Destination >= PaletteBase && c.Destination + c.Size <= PaletteBase + BgPaletteBytes) {
        copy.Destination = int((c.Destination - PaletteBase) / 32);
        copy.Palette = true;
    } else
        return std::nullopt;
    // The address goes in the high half and the size in the low half, so the same address copied
    // at two sizes keeps two entries.
    const quint64 key = (quint64(c.Source) << 32) | c.Size;
    if (!sources.contains(key)) {
        // Only a source not yet kept counts against the budget. Once it would overflow, whole
        // turns false and this copy is dropped, while copies of sources already kept still
        // convert.
        if (sourceBytes + c.Size > MaxSourceBytes) {
            whole = false;
            return std::nullopt;
        }
        sourceBytes += c.Size;
    }
    TFrame& source = sources[key];
    // Every copy with the same key shares one byte array, read from the ROM only the first time.
    if (!source)
        source = std::make_shared<QByteArray>(rom.sliced(offset, c.Size).toByteArray());
    copy.Source = source;
    return copy;
}

QList<TTileCopy> TRecordedSchedule::CopiesAt(qint64 frame) const
{
    if (frames.isEmpty() || frame < 1)
        return {};
    // Frame 1 maps to list 0, and the lists repeat. With 3 lists, frame 5 gives (5 - 1) % 3 = 1.
    return frames.at(qsizetype((frame - 1) % frames.size()));
}
