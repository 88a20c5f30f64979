// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The bounded reads live with the ROM image; the game view reads through them too.
#include "rom/RomView.h"
