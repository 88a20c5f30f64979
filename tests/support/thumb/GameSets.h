// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "GameSetSymbols.h"

#include "rom/RomType.h"

#include <QByteArray>
#include <vector>

// Every animated tileset of FireRed, Ruby and Emerald in the forms the games'
// compiled code has (tests/support/thumb/games), linked to run at
// 0x08000000 + LoadOffset(); labels in namespace GameSymbol.
namespace GameSets {
QByteArray Code();
qint32 LoadOffset();

// Where a side's counter, maximum and callback live in RAM (the driver's literal words).
struct TSide {
    quint32 counter, max, callback;
};
struct TTileset {
    qint32 startup; // 0 = none
    bool secondary;
};
// A game's set: its tileset table in order, the start-up routine of each.
struct TGame {
    const char* name;
    const char* code;
    TRomType romType;
    TSide primary, secondary;
    std::vector<TTileset> tilesets;
    std::vector<qint32> pairs = {}; // the secondaries run, each crossing into the next (empty: all)
};
const TGame& FireRed();
const TGame& Ruby();
// At its own tileset numbers (75, the table's two pointer words after 57);
// the tilesets without code are left unanimated.
const TGame& Emerald();
} // namespace GameSets
