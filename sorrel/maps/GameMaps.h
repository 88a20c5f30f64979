// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "MapList.h"

class TConfiguration;

// Where the open ROM keeps its maps: the settings' map bank table, the
// numbered tileset headers, and the map names of its version when they are
// where that version keeps them.
TMapPlaces MapPlacesOf(const TConfiguration& config);

// Every map of the open ROM.
TMapList ReadGameMaps(const TConfiguration& config);
