#include "InstalledRoutine.h"

#include "ExactRoutine.h"
#include "RoutineBytes.h"

#include "config/Configuration.h"
#include "rom/Rom.h"

TInstalledRoutine RecognizeRoutine(TRom& rom, qint32 animateTiles)
{
    const QString signature = ReadRoutineSignature(rom, animateTiles);
    if (signature == QLatin1String(TableRoutine::OwnRoutineSignature))
        return TInstalledRoutine::GameOwn;
    if (signature == QLatin1String(TableRoutine::InstalledRoutineSignature))
        return TInstalledRoutine::Table;
    if (signature == QLatin1String(ExactRoutine::InstalledRoutineSignature))
        return TInstalledRoutine::Exact;
    return TInstalledRoutine::Unknown;
}

std::optional<TExactRoutinePlace> FindExactRoutine(TRom& rom, const TConfiguration& config)
{
    if (RecognizeRoutine(rom, config.animate_tiles) != TInstalledRoutine::Exact)
        return std::nullopt;
    // The pointer comes from the ROM: part 2 must lie whole inside the file.
    const quint32 entry = rom.ReadWord(config.animate_tiles + ExactRoutine::Part2EntryWord);
    if ((entry & 1) == 0 || entry < 0x08000000u || entry > 0x09FFFFFFu)
        return std::nullopt;
    const qint64 part2 = qint64(entry & 0x01FFFFFEu);
    if (part2 + ExactRoutine::Part2Size > rom.FileLength)
        return std::nullopt;
    TExactRoutinePlace place;
    place.Part2 = qint32(part2);
    place.Lengths.Primary = quint16(rom.ReadHalfwordRaw(place.Part2 + ExactRoutine::PrimaryLengthHalfword));
    place.Lengths.Secondary
        = quint16(rom.ReadHalfwordRaw(place.Part2 + ExactRoutine::SecondaryLengthHalfword));
    return place;
}

bool WriteCounterLengths(TRom& rom, const TConfiguration& config, TCounterLengths lengths)
{
    const auto place = FindExactRoutine(rom, config);
    if (!place)
        return false;
    rom.WriteHalfword(place->Part2 + ExactRoutine::PrimaryLengthHalfword, lengths.Primary);
    rom.WriteHalfword(place->Part2 + ExactRoutine::SecondaryLengthHalfword, lengths.Secondary);
    return true;
}
