#pragma once

#include <QtGlobal>

// Values of TRom::RomType; several ROM layouts depend on them.
constexpr qint32 GameRubySapphire = 0;
constexpr qint32 GameEmerald = 1;
constexpr qint32 GameFireRedLeafGreen = 2;
