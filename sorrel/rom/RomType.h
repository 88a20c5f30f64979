// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The game family a ROM belongs to, from its game code; several ROM layouts
// depend on it.
enum class TRomType {
    RubySapphire, // AXV, AXP
    Emerald, // BPE
    FireRedLeafGreen, // BPR, BPG
};
