// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "anim/RoutineInstall.h"

#include <QString>
#include <optional>

class TCliContext;

// Where new data goes: --at OFFSET or --auto.
struct TPlacementArgs {
    std::optional<qint32> At;
    bool Auto = false;
};

struct TExportArgs {
    qint32 Tileset = 0;
    qint32 Anim = 0;
    std::optional<qint32> Step;
    bool Sheet = false;
    bool Gif = false;
    // Unset: the slot the tileset's metatiles draw the animation with most, as the window starts with.
    std::optional<int> Palette;
    int Zoom = 1;
    QString Out;
};

struct TImportArgs {
    qint32 Tileset = 0;
    qint32 Anim = 0;
    std::optional<qint32> Step;
    bool Sheet = false;
    // A whole animation from a strip or grid, a GIF or a folder of numbered
    // pictures; the step count follows it.
    bool Frames = false;
    std::optional<int> Palette; // matched against with --frames; unset as for export
    QString File;
    TPlacementArgs Placement;
};

struct TMapArgs {
    int Group = 0;
    int Number = 0;
    std::optional<qint64> Frame;
    std::optional<qint64> Frames;
    int Border = 0;
    bool Connections = false;
    int Zoom = 1;
    QString Out;
};

struct TAddArgs {
    qint32 Tileset = 0; // as typed: a number or a header's offset (TilesetNamed)
    qint32 StartTile = 0;
    qint32 TileAmount = 0;
    QString Frames; // a strip or grid, a GIF or a folder; empty with --copy-current
    qint32 Steps = 1; // with --copy-current
    quint8 Speed = 4; // the header's Speed, from --speed FRAMES
    quint8 Slot = 0;
    std::optional<int> Palette; // unset: the slot the metatiles draw the tiles with most
    TPlacementArgs Placement;
};

// The subcommands. Each fills the context's Result and prints its text;
// refusals raise ECommandRefused, failures the core's errors.
void InfoCommand(TCliContext& c, const QString& romPath);
void InstallCommand(
    TCliContext& c, const QString& romPath, const TPlacementArgs& placement, TGameTiming timing);
void RepairCommand(TCliContext& c, const QString& romPath, const TPlacementArgs& placement);
void ListCommand(TCliContext& c, const QString& romPath, qint32 tileset);
void ExportCommand(TCliContext& c, const QString& romPath, const TExportArgs& args);
void ImportCommand(TCliContext& c, const QString& romPath, const TImportArgs& args);
void MapsCommand(TCliContext& c, const QString& romPath);
void MapCommand(TCliContext& c, const QString& romPath, const TMapArgs& args);
void AddCommand(TCliContext& c, const QString& romPath, const TAddArgs& args);
