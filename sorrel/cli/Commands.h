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
    QString File;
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
