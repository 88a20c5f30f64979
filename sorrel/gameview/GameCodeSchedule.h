// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "TileCopySource.h"

#include <memory>

class TConfiguration;

// The copies the game's own tileset code makes, learnt by running the
// start-up and per-frame routines of the pair (primary and secondary, -1 for
// none) on the emulated GBA: what the view plays before Insert Routine. Each
// side repeats its own recorded cycle from the counter value its start-up
// routine set. Null when the code cannot be run; a side whose code breaks a
// bound of the run stays still.
std::shared_ptr<const ITileCopySource> GameCodeSchedule(
    const TConfiguration& config, qint32 primary, qint32 secondary);
