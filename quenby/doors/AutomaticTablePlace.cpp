// SPDX-License-Identifier: GPL-2.0-or-later
#include "doors/AutomaticTablePlace.h"

#include "doors/GameInfo.h"

// A given from is used even when it lies below FreeSpaceStart. FindFreePlaceForMove still lifts
// the start past the cartridge header.
qint64 AutomaticTablePlaceStart(const GameInfo& game, std::optional<qint64> from)
{
    return from.value_or(game.FreeSpaceStart);
}

qint64 AutomaticTablePlace(
    const RomFile& rom, const GameInfo& game, const DoorTableMove& move, std::optional<qint64> from)
{
    return FindFreePlaceForMove(rom, game, move, AutomaticTablePlaceStart(game, from));
}

// The offset is printed in upper-case hex after 0x; for example, from = 1048576 prints as
// 0x100000.
QString NoAutomaticTablePlaceText(const DoorTableMove& move, qint64 from)
{
    return QStringLiteral("No free place of %1 bytes (0xFF) for the door table was found from %2 to the end "
                          "of the ROM file.")
        .arg(DoorTableMoveBytes(move))
        .arg(QStringLiteral("0x") + QString::number(from, 16).toUpper());
}
