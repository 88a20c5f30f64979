// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "doors/DoorTableRelocation.h"

#include <QString>
#include <optional>

// Where a door table move goes when the program chooses the place: the first
// place FindFreePlaceForMove finds from the game's free space (or from the
// given offset). The door amount dialog's "Find free space" and quenby-cli
// resize --auto mean the same place. -1 when there is none.
qint64 AutomaticTablePlace(
    const RomFile& rom, const GameInfo& game, const DoorTableMove& move, std::optional<qint64> from = {});

// Where the search for AutomaticTablePlace starts.
qint64 AutomaticTablePlaceStart(const GameInfo& game, std::optional<qint64> from = {});

// "No free place of n bytes (0xFF) for the door table was found from 0x… to
// the end of the ROM file."
QString NoAutomaticTablePlaceText(const DoorTableMove& move, qint64 from);
