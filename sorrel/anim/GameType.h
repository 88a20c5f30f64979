#pragma once

#include "rom/RomType.h"

// The game families' former names, kept for the routine conversion until it
// names TRomType itself.
constexpr TRomType GameRubySapphire = TRomType::RubySapphire;
constexpr TRomType GameEmerald = TRomType::Emerald;
constexpr TRomType GameFireRedLeafGreen = TRomType::FireRedLeafGreen;
