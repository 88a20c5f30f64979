// SPDX-License-Identifier: GPL-2.0-or-later
// add ROM TILESET --start TILE --tiles N (--frames PATH | --copy-current):
// a new animation on the loaded tileset's tiles, its frames from pictures or
// copies of the tiles the game shows, saved in one transaction.
#include "CliAnimations.h"
#include "CliContext.h"
#include "CliErrors.h"
#include "CliPlacement.h"
#include "Commands.h"

#include "anim/AnimFrames.h"
#include "anim/AnimModel.h"
#include "anim/AnimSaving.h"
#include "anim/AnimSpeed.h"
#include "anim/NewAnimation.h"
#include "gameview/GameCounts.h"
#include "gameview/GamePalettes.h"
#include "gameview/PaletteSlotUse.h"
#include "rom/Errors.h"

#include <QFileInfo>
#include <QJsonArray>
#include <memory>

namespace {
// The tiles of the loaded tileset as the game shows them before the animation.
QByteArray CurrentTilesOf(TCliContext& c, const TTilesetAnimData& state, const TAddArgs& args)
{
    const TGameCounts counts = GameCountsOf(c.Rom.RomType);
    const QByteArray tiles = TilesOfSlot(state.Tileset, args.StartTile, args.TileAmount, counts.PrimaryTiles);
    if (tiles.isEmpty()) {
        const bool secondary = state.Tileset.Header.Secondary != 0;
        Refuse(QStringLiteral("Tiles %1 to %2 are not all tiles of tileset %3: a %4 tileset's tiles are %5 to %6.")
                   .arg(args.StartTile)
                   .arg(args.StartTile + args.TileAmount - 1)
                   .arg(state.Tileset.Number)
                   .arg(secondary ? QStringLiteral("secondary") : QStringLiteral("primary"))
                   .arg(secondary ? counts.PrimaryTiles : 0)
                   .arg((secondary ? counts.AllTiles : counts.PrimaryTiles) - 1));
    }
    return tiles;
}
} // namespace

void AddCommand(TCliContext& c, const QString& romPath, const TAddArgs& args)
{
    if (!args.Frames.isEmpty() && !QFileInfo::exists(args.Frames))
        throw EInOutError(QStringLiteral("\"%1\" does not exist.").arg(args.Frames));
    c.OpenForWriting(romPath);
    const auto state = std::make_unique<TTilesetAnimData>();
    LoadAnimations(c, args.Tileset, *state);

    TNewAnimationRequest request;
    request.StartTile = args.StartTile;
    request.TileAmount = args.TileAmount;
    request.CurrentTiles = CurrentTilesOf(c, *state, args);
    request.PaletteSlot = args.Palette.value_or(DefaultPaletteSlot(
        PaletteSlotsUsed(MetatilesOf(*c.Config, state->Tileset), args.StartTile, args.TileAmount)));
    request.Steps = args.Frames.isEmpty() ? args.Steps : 1;
    request.Speed = args.Speed;
    request.Slot = args.Slot;
    const TNewAnimation made = AddNewAnimation(*state, request);
    if (!made.Made())
        Refuse(made.Error);
    TAnimHeader& h = state->Headers[made.Index];
    TAnimData& d = state->Anims[made.Index];
    if (!args.Frames.isEmpty()) {
        const TFramesRead read
            = ReadAnimationFrames(args.Frames, h, d, state->Palette.Colors[size_t(made.PaletteSlot)]);
        if (!read.Error.isEmpty())
            Refuse(read.Error);
        ApplyAnimationFrames(h, d, read.Frames);
        c.Result[QStringLiteral("approximatedPixels")] = read.ApproximatedPixels;
        c.Print(FramesImportSummary(read));
    }

    TCliPlacement asker(c.Rom, *c.Config, args.Placement.At, args.Placement.Auto);
    TSaveResult result = TSaveResult::Refused;
    const auto change = c.RunWriting([&] {
        result = TAnimSaving(c.Rom, *c.Config, asker).SaveAnimations(*state);
        return result == TSaveResult::Saved;
    });
    if (!change)
        throw ECommandRefused(result == TSaveResult::Aborted ? QString::fromLatin1(TAnimSaving::AbortedMessage)
                                                             : QStringLiteral("Nothing was saved."));

    const int frames = FramesPerStep(h.Speed);
    QJsonArray placed;
    for (const TCliPlacement::TAnswer& a : asker.Placed())
        placed.append(QJsonObject { { QStringLiteral("what"), a.Caption }, { QStringLiteral("offset"), a.Offset },
            { QStringLiteral("size"), a.Size } });
    c.Result[QStringLiteral("tileset")] = state->Tileset.Number;
    c.Result[QStringLiteral("anim")] = made.Index;
    c.Result[QStringLiteral("palette")] = made.PaletteSlot;
    c.Result[QStringLiteral("framesPerStep")] = frames;
    c.Result[QStringLiteral("animation")] = AnimationObject(made.Index, h, d);
    c.Result[QStringLiteral("placed")] = placed;
    c.Print(QStringLiteral("anim %1 of tileset %2: tiles %3 to %4, %5 step%6, %7, slot %8, palette %9")
                .arg(made.Index)
                .arg(state->Tileset.Number)
                .arg(h.StartTile)
                .arg(h.StartTile + h.TileAmount - 1)
                .arg(h.StepCount())
                .arg(h.StepCount() == 1 ? "" : "s")
                .arg(FramesAndSeconds(frames))
                .arg(h.Slot)
                .arg(made.PaletteSlot));
    for (const TCliPlacement::TAnswer& a : asker.Placed())
        c.Print(QStringLiteral("placed \"%1\" (%2 bytes) at %3").arg(a.Caption).arg(a.Size).arg(Hex(a.Offset)));
}
