#pragma once

#include "GameSetSymbols.h"

#include <QByteArray>

// Every animated tileset of FireRed, Ruby and Emerald in the forms the games'
// compiled code has (tests/support/thumb/games), linked to run at
// 0x08000000 + LoadOffset(); labels in namespace GameSymbol.
namespace GameSets {
QByteArray Code();
qint32 LoadOffset();
} // namespace GameSets
