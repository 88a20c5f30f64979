// SPDX-License-Identifier: GPL-2.0-or-later
#include "InstalledRoutine.h"

#include "ExactRoutine.h"
#include "RoutineBytes.h"
#include "TilesetHeader.h"

#include "config/Configuration.h"
#include "rom/GbaAddress.h"
#include "rom/Rom.h"

TInstalledRoutine RecognizeRoutine(TRom& rom, qint32 animateTiles)
{
    // One read of the signature is compared against each known routine's text in turn.
    const QString signature = ReadRoutineSignature(rom, animateTiles);
    if (signature == QLatin1String(TableRoutine::OwnRoutineSignature))
        return TInstalledRoutine::GameOwn;
    if (signature == QLatin1String(TableRoutine::InstalledRoutineSignature))
        return TInstalledRoutine::Table;
    // Both versions count as Exact; FindExactRoutine tells them apart.
    if (signature == QLatin1String(ExactRoutine::InstalledRoutineSignature)
        || signature == QLatin1String(ExactRoutine::FirstVersionSignature))
        return TInstalledRoutine::Exact;
    return TInstalledRoutine::Unknown;
}

std::optional<TExactRoutinePlace> FindExactRoutine(TRom& rom, const TConfiguration& config)
{
    if (RecognizeRoutine(rom, config.animate_tiles) != TInstalledRoutine::Exact)
        return std::nullopt;
    // The pointer comes from the ROM: part 2 must lie whole inside the file.
    const quint32 entry = rom.ReadWord(config.animate_tiles + ExactRoutine::Part2EntryWord);
    // A THUMB entry has bit 0 set; without it, or outside ROM space, no part 2 is taken.
    if ((entry & 1) == 0 || !GbaAddress::IsRomPointer(entry))
        return std::nullopt;
    const bool first = ReadRoutineSignature(rom, config.animate_tiles)
        == QLatin1String(ExactRoutine::FirstVersionSignature);
    // The two versions' part 2 differ in size, but both keep the lengths in their last four bytes,
    // so the end is found from the size.
    const qint32 size = first ? ExactRoutine::FirstVersionPart2Size : ExactRoutine::Part2Size;
    const qint64 part2 = GbaAddress::RomOffsetOf(entry & ~1u);
    // The sum is taken in 64 bits so a large offset cannot wrap past the file-length check.
    if (part2 + size > rom.FileLength)
        return std::nullopt;
    TExactRoutinePlace place;
    place.Part2 = qint32(part2);
    place.FirstVersion = first;
    place.Lengths.Primary = quint16(rom.ReadHalfwordRaw(place.Part2 + size - 4));
    place.Lengths.Secondary = quint16(rom.ReadHalfwordRaw(place.Part2 + size - 2));
    return place;
}

bool WriteCounterLengths(TRom& rom, const TConfiguration& config, TCounterLengths lengths)
{
    // Part 2 is looked up again on each write, so the lengths go where the installed routine reads
    // them.
    const auto place = FindExactRoutine(rom, config);
    if (!place)
        return false;
    const qint32 size = place->FirstVersion ? ExactRoutine::FirstVersionPart2Size : ExactRoutine::Part2Size;
    rom.WriteHalfword(place->Part2 + size - 4, lengths.Primary);
    rom.WriteHalfword(place->Part2 + size - 2, lengths.Secondary);
    return true;
}

quint16 TilesetCounterLength(const TExactRoutinePlace& place, const TTilesetHeader& header)
{
    // The first version reads no per-tileset length, so only this version lets a nonzero field
    // override. A secondary tileset with Reserved 0 gets Lengths.Secondary.
    if (!place.FirstVersion && header.Reserved != 0)
        return header.Reserved;
    return header.Secondary != 0 ? place.Lengths.Secondary : place.Lengths.Primary;
}

bool WriteTilesetCounterLength(TRom& rom, const TConfiguration& config, qint32 tileset, quint16 length)
{
    const auto place = FindExactRoutine(rom, config);
    // The first version is refused because it never reads a tileset's own length.
    if (!place || place->FirstVersion || tileset < 0 || tileset >= config.TilesetCount())
        return false;
    const qint32 at = config.TilesetHeaderAt(tileset);
    ReadTilesetHeader(rom, at); // a header that does not read as one is not written into
    // The length goes into bytes 2-3 of the tileset header.
    rom.WriteHalfword(at + ExactRoutine::TilesetLengthField, length);
    return true;
}
