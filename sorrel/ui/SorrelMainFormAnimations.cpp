// SPDX-License-Identifier: GPL-2.0-or-later
// Loading a tileset's animations, selecting one, and drawing its shown step.
#include "FramePalette.h"
#include "SorrelMainForm.h"
#include "SpinLimits.h"
#include "WriteSummary.h"

#include "anim/AnimDrawing.h"
#include "anim/ConvertedAnimations.h"
#include "anim/TilesetLoading.h"
#include "config/Configuration.h"
#include "rom/Errors.h"
#include "rom/Messages.h"

#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <memory>

void TSorrelMainForm::Cmd_LoadAnimationsClick()
{
    // Loading replaces the animations in memory, edits and all.
    if (!ConfirmDiscardingEdits())
        return;
    RecordStroke();
    Timer_Anim->stop();
    Cmd_PlayAnim->setText(QLatin1String(PlayAnimCaption));
    if (Spin_TilesetNumber->value() != state.Tileset.Number)
        chosenPartner = -1;
    if (!LoadAnimationsOfSpin())
        return;
    ReadGameView();
    FillPairedTilesetMenu();
    SetAmountOfAnimations(state.Count);
    Cmd_Add->setEnabled(!animationsReadOnly);
    Frame_Palette->UpdateColors();
    ShowStatus(QStringLiteral("Tileset %1 loaded: %2%3")
                   .arg(state.Tileset.Number)
                   .arg(CountOf(state.Count, "animation", "animations"),
                       animationsReadOnly ? QStringLiteral(", read from the game's code: read-only until Insert Routine")
                                          : QString()));
}

// A load that fails half-way would leave the new tileset's header beside the
// animations of the one before, and saving would write them into the wrong
// tileset. So a failed load leaves the state as it was: the tileset before
// stays loaded, unsaved changes and all, as the controls still show it.
bool TSorrelMainForm::LoadAnimationsOfSpin()
{
    // Two 64 KiB tile buffers: too large for the stack.
    const auto before = std::make_unique<TTilesetAnimData>(state);
    try {
        if (!LoadTilesetOfSpin()) {
            state = *before;
            return false;
        }
        const bool readOnly = Cmd_InsertRoutine->isEnabled();
        if (readOnly) {
            LoadConvertedAnimations(rom, configuration, state);
        } else {
            state.Count = ReadAnimHeaders(rom, state.Headers, state.Tileset);
            LoadAnimData(rom, state);
        }
        animationsReadOnly = readOnly;
        ReadCounterLength();
        return true;
    } catch (...) {
        state = *before;
        throw;
    }
}

// Only a tileset header that holds no pointers is taken for a bad number.
bool TSorrelMainForm::LoadTilesetOfSpin()
{
    try {
        LoadTileset(configuration, Spin_TilesetNumber->value(), state.Tileset, state.Palette);
        return true;
    } catch (const ENotAPointer&) {
        ShowError(
            QStringLiteral("Error on Loading Tileset data. Is this a valid Tileset number? This Rom have ")
            + QString::number(configuration.AnzTilesets) + QStringLiteral(" Tilesets in standard."));
        return false;
    }
}

void TSorrelMainForm::Spin_AnimationNumberChange(QSpinBox* sender)
{
    if (!SBar_AnimStep->isEnabled())
        return;
    const int n = sender->value();
    // After a load that failed half-way the lists may be shorter than the spin edit says.
    if (n >= state.Count || n >= state.Headers.size() || n >= state.Anims.size())
        return;
    state.Step = 0;
    SBar_AnimStep->setValue(0);
    SelectedTileNr = SelectedTileX = SelectedTileY = 0;
    state.Selected = quint16(n);
    FillOptionPanel(n);
    ChooseGamePalette(n);

    const TAnimHeader& h = state.Headers.at(n);
    const TAnimData& d = state.Anims.at(n);
    Cmd_Width_Plus->setEnabled(d.Width != h.TileAmount);
    Cmd_Width_Minus->setEnabled(d.Height != h.TileAmount);

    if (state.Step < d.Frames.size()) {
        CopyStepToFrameGfx(state, n, state.Step);
    } else {
        // An animation without steps shows an empty frame.
        std::fill(state.FrameGfx.Data.begin(), state.FrameGfx.Data.end(), 0);
        state.FrameGfx.ForceRedraw = true;
    }
    RedrawPreview();
    RedrawSelectedTile();
    // The outline moves to tile 0 with the selection.
    PlaceSelectedTileShape();
    UpdateTilesetViewMarks();
}

// The speed goes first, so that the limits it sets are in force for the step count and slot.
void TSorrelMainForm::FillOptionPanel(int n)
{
    const TAnimHeader& h = state.Headers.at(n);
    SBar_Speed->setValue(h.Speed);
    FillExactTimingRow(h);
    const bool modular = h.Has(AnimFlag::isModular);
    // Values outside what the user may enter are shown as they are, so that Apply keeps them.
    ShowLoadedValue(Spin_AnimStep, modular ? h.Steps : h.Steps + 1);
    SBar_AnimStep->setMaximum(std::max(h.StepCount() - 1, 0));
    ShowLoadedValue(Spin_AnimSlot, h.Slot);
    ShowLoadedValue(Spin_StartTile, h.StartTile);
    ShowLoadedValue(Spin_TileAmount, h.TileAmount);
    Chk_Rotation->setChecked(h.Has(AnimFlag::isRotation));
    Chk_Palette->setChecked(h.Has(AnimFlag::isPalette));
    Chk_hasSpezPart->setChecked(h.Has(AnimFlag::hasSpezPart));
    Chk_isSpezPart->setChecked(h.Has(AnimFlag::isSpezPart));
    ShowTimingNoteOf(n);
}

int TSorrelMainForm::SelectedPaletteNr() const
{
    return Frame_Palette->PaletteNr();
}

void TSorrelMainForm::RedrawPreview()
{
    if (state.Selected >= state.Anims.size())
        return;
    DrawAnimFrame(state, animPicture, state.Selected, SBar_Size->value(), SelectedPaletteNr());
    AnimImage->resize(animPicture.Size);
    AnimImage->setPixmap(QPixmap::fromImage(animPicture.Picture));
}

void TSorrelMainForm::RedrawSelectedTile()
{
    const int paletteNr = SelectedPaletteNr();
    DrawFrameTile(state, tilePicture, SelectedTileNr, paletteNr, 0, 0);
    Img_Tile->setPixmap(QPixmap::fromImage(tilePicture.Picture));
    DrawFrameTile(state, smallTilePicture, SelectedTileNr, paletteNr, 0, 0);
    Img_Tile_Small->setPixmap(QPixmap::fromImage(smallTilePicture.Picture));
}

void TSorrelMainForm::Frame_PaletteColorChange(quint8, quint8 NewColorNr, TRgb32 NewColor)
{
    CurrentColor = NewColor;
    CurrentColorNr = NewColorNr;
}

void TSorrelMainForm::Frame_PalettePaletteChange(quint8, quint8)
{
    if (!SBar_AnimStep->isEnabled())
        return;
    CurrentColor = Frame_Palette->GetColor();
    RedrawPreview();
    RedrawSelectedTile();
}
