// SPDX-License-Identifier: GPL-2.0-or-later
// New Animation from Selection: the tiles selected in the tileset view
// become an animation of the loaded tileset, every step a copy of them.
#include "FramePalette.h"
#include "SorrelMainForm.h"
#include "TilesetViewForm.h"

#include "anim/AnimSpeed.h"
#include "anim/NewAnimation.h"
#include "gameview/GameCounts.h"
#include "gameview/GamePalettes.h"
#include "rom/Messages.h"
#include "rom/Rom.h"

#include <QPushButton>

namespace {
QString SelectedRunText(const TTileRun& run)
{
    // For example, First 5 and Amount 1 give "tile 5"; any other amount names First and Last().
    return run.Amount == 1 ? QStringLiteral("tile %1").arg(run.First)
                           : QStringLiteral("tiles %1 to %2").arg(run.First).arg(run.Last());
}
} // namespace

void TSorrelMainForm::SetNewAnimationQuestion(TNewAnimationQuestion ask)
{
    // When no question is set, NewAnimationFromSelection uses the proposal's default choice
    // without asking.
    askNewAnimation = std::move(ask);
}

// The loaded tileset's own tiles in VRAM; an animation of it replaces only those.
bool TSorrelMainForm::SelectionFitsLoadedTileset(const TTileRun& run) const
{
    // A secondary tileset owns tiles PrimaryTiles to AllTiles-1, and a primary one owns 0 to
    // PrimaryTiles-1. The whole run must lie inside that range, so a run that crosses the boundary
    // is refused.
    const TGameCounts counts = GameCountsOf(rom.RomType);
    const bool secondary = state.Tileset.Header.Secondary != 0;
    const int first = secondary ? counts.PrimaryTiles : 0;
    const int end = secondary ? counts.AllTiles : counts.PrimaryTiles;
    if (run.First >= first && run.Last() < end)
        return true;
    // The message gives end - 1 as the last tile of the range.
    ShowError(QStringLiteral("The selection holds %1, but the loaded tileset %2 is a %3 tileset, whose tiles "
                             "are %4 to %5. Select tiles of tileset %2, or load the tileset the tiles belong "
                             "to and make the animation there.")
                  .arg(SelectedRunText(run))
                  .arg(state.Tileset.Number)
                  .arg(secondary ? QStringLiteral("secondary") : QStringLiteral("primary"))
                  .arg(first)
                  .arg(end - 1));
    return false;
}

void TSorrelMainForm::NewAnimationFromSelection()
{
    // Without the tileset view's playback there are no VRAM tiles to copy, so the command does
    // nothing.
    if (!tilesetView || !tilesetView->Playback())
        return;
    const TTileRun run = tilesetView->Canvas()->SelectedRun();
    if (run.IsEmpty()) {
        ShowError(QStringLiteral("Select tiles in the tileset view first: drag over them, or Ctrl+click metatiles."));
        return;
    }
    // A negative number means no tileset is loaded. A disabled Add button is also taken to mean
    // the animations were not loaded in an editable form.
    if (state.Tileset.Number < 0 || !Cmd_Add->isEnabled()) {
        ShowError(QStringLiteral("Load Animations first: a new animation belongs to the loaded tileset, and "
                                 "loading needs the routine that Insert Routine writes."));
        return;
    }
    if (!SelectionFitsLoadedTileset(run))
        return;

    TNewAnimationRequest request;
    request.StartTile = run.First;
    request.TileAmount = run.Amount;
    // The tiles are copied from what the playback's VRAM holds now, so each step starts as the
    // tiles shown at this moment.
    request.CurrentTiles = tilesetView->Playback()->Vram().Tiles(run.First, run.Amount);
    // The slot comes from the palette slots that the loaded metatiles use for these tiles.
    request.PaletteSlot = DefaultPaletteSlot(PaletteSlotsUsed(loadedMetatiles, run.First, run.Amount));
    TNewAnimationProposal proposal;
    proposal.Tiles = QStringLiteral("%1 (%2 tile%3) of tileset %4, palette %5")
                         .arg(SelectedRunText(run))
                         .arg(run.Amount)
                         .arg(run.Amount == 1 ? "" : "s")
                         .arg(state.Tileset.Number)
                         .arg(request.PaletteSlot);
    // Only the first letter is raised, so "tiles 3 to 6 ..." becomes "Tiles 3 to 6 ...".
    proposal.Tiles[0] = proposal.Tiles.at(0).toUpper();
    TNewAnimationChoice choice = proposal.Choice;
    if (askNewAnimation) {
        const auto answer = askNewAnimation(proposal);
        // An empty answer means the user cancelled, and nothing is made.
        if (!answer)
            return;
        choice = *answer;
    }
    request.Steps = choice.Steps;
    request.Speed = choice.Speed;

    TNewAnimation made;
    // RunEditStep runs the adding as one named edit. A false result, which comes after ShowError,
    // makes added false, and the method ends below.
    const bool added = RunEditStep(QLatin1String(TTilesetViewForm::NewAnimationCaption), [&] {
        made = AddNewAnimation(state, request);
        if (!made.Made()) {
            ShowError(made.Error);
            return false;
        }
        SetAmountOfAnimations(state.Count);
        SelectAnimation(made.Index);
        return true;
    });
    if (!added)
        return;
    // The palette the metatiles draw the tiles with, whatever the selection chose.
    if (Frame_Palette->PaletteNr() != made.PaletteSlot) {
        Frame_Palette->SetPaletteNr(quint8(made.PaletteSlot));
        // CurrentColor is read again from the palette just chosen, so the redraws and later
        // drawing use it.
        CurrentColor = Frame_Palette->GetColor();
        RedrawPreview();
        RedrawSelectedTile();
    }
    // The tileset view is refreshed so that it shows the new animation's tiles.
    RefreshTilesetView();
    // The speed is shown through FramesPerStep and FramesAndSeconds. The animation exists only in
    // state until Save Animations writes it.
    ShowStatus(QStringLiteral("Animation %1 made from %2 of tileset %3: %4 step%5, %6, palette %7; not saved "
                              "to the ROM yet")
                   .arg(made.Index)
                   .arg(SelectedRunText(run))
                   .arg(state.Tileset.Number)
                   .arg(request.Steps)
                   .arg(request.Steps == 1 ? "" : "s")
                   .arg(FramesAndSeconds(FramesPerStep(request.Speed)))
                   .arg(made.PaletteSlot));
}
