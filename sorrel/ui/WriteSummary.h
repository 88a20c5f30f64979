// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "rom/Rom.h"

#include <QString>

// Texts of the status line that tell what a command wrote, in the user's
// terms: counts with their noun, sizes with thousands separators, ROM places
// as "$" hexadecimal offsets.

// "1 animation", "3 animations", "1,232 bytes".
QString CountOf(qint64 count, const char* singular, const char* plural);

// The distinct bytes a change wrote and where, the places merged where they
// touch: "1,232 bytes at $72C140", "40 bytes at $3A0000 and $72C140",
// "1,300 bytes at $3A0000, $72C140 and 2 other places". Empty for no writes.
QString WrittenPlacesText(const TRomChange& change);
