// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A FireRed-shaped ROM with three maps: map 0.0 (5 x 4, a 3 x 2 border, a
// connection north to 0.1 and east to 0.2) and its two tilesets, whose
// metatiles use both layers, flips and palette slots 0-12.
#include "ConfigFixtures.h"
#include "RomBuilder.h"
#include "SorrelTestSupport.h"

#include "config/Configuration.h"
#include "rom/Rom.h"

#include <QRgb>
#include <functional>
#include <memory>

namespace MapFixture {
constexpr qint32 GroupList = 0x1100;
constexpr qint32 Map0 = 0x1200, Map1 = 0x1240, Map2 = 0x1280;
constexpr qint32 Layout0 = 0x1300, Layout1 = 0x1340, Layout2 = 0x1380;
constexpr qint32 Connections0 = 0x1400;
constexpr qint32 Border0 = 0x1500;
constexpr qint32 Blocks0 = 0x1600, Blocks1 = 0x1700, Blocks2 = 0x1800;
constexpr qint32 PrimaryTiles = 0x8000, PrimaryPalettes = 0x9000, PrimaryBlocks = 0xA000;
constexpr qint32 SecondaryTiles = 0xC000, SecondaryPalettes = 0xD000, SecondaryBlocks = 0xE000;
constexpr int Width0 = 5, Height0 = 4, BorderWidth0 = 3, BorderHeight0 = 2;
constexpr int Width1 = 4, Height1 = 3, Width2 = 2, Height2 = 5;
constexpr int NorthOffset = -1, EastOffset = 2;
constexpr int PrimaryMetatiles = 640; // FireRed

// Writes the maps and tilesets into an image made by BuildConfiguredRom.
void BuildMaps(RomBuilder& image);

// A plain composition of map 0.0 from the image's bytes with margin cells
// around it (the connections drawn when connections is set): the reference
// the map view must match. tiles gives the BG tiles' bytes (1024 * 32) when
// they differ from the tilesets' (frame N of an animation).
QImage ReferencePicture(const QByteArray& image, int margin, bool connections, const QByteArray& tiles = {});
// The BG tiles of the two tilesets as the game loads them.
QByteArray LoadedTiles(const QByteArray& image);
} // namespace MapFixture

// The fixture ROM opened with a resolvable configuration; hack changes the
// image first, as a map editor would.
class MapRom {
public:
    explicit MapRom(const std::function<void(RomBuilder&)>& hack = {});
    TRom rom;
    TestProgramDir dir;
    RomBuilder image { 0x20000 };
    std::unique_ptr<TConfiguration> config;
    MessageRecorder messages;
};
