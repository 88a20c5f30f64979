// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "AnimFixtures.h"
#include "MainWindowFixture.h"

#include <QImage>

// The FireRed test game of MainWindowFixture.h with the routine installed and
// three tilesets of the map chain filled in (table at 0x2000, FireRed):
//   0: primary, no animation table;
//   1: secondary, one animation;
//   2: primary, three animations of different shapes, steps and flags.
// Tileset 7 keeps only its tiles pointer, so its palette pointer is no pointer.
struct AnimatedTestGame {
    static constexpr int NoAnimations = 0;
    static constexpr int OneAnimation = 1;
    static constexpr int ThreeAnimations = 2;
    static constexpr int NotATileset = 7;

    struct Anim {
        FixtureAnim header;
        QList<QByteArray> frames; // one per distinct frame pointer, in step order
    };

    AnimatedTestGame();

    // The palette block seed of tileset n (its colours are FixtureRgb(p, c, seed)).
    static int PaletteSeed(int n) { return 10 + n; }

    RomBuilder image;
    QList<Anim> oneAnimation;
    QList<Anim> threeAnimations;
    qint32 paletteBlock[3] = {};
};

// Frame bytes drawn by hand: tiles row by row, width tiles to a row, colours
// FixtureRgb(palette, nibble, seed); low nibble the left pixel.
QImage ExpectedFrame(const QByteArray& frame, int width, int height, int palette, int seed);
