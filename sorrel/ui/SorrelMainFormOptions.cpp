// SPDX-License-Identifier: GPL-2.0-or-later
// The option panel, which applies header changes to the selected animation,
// and the preview: step, zoom, arrangement, playback and tile picking.
#include "CommandGuard.h"
#include "MouseForwarder.h"
#include "SorrelMainForm.h"
#include "SpinLimits.h"
#include "WriteSummary.h"

#include "anim/HeaderEditing.h"
#include "rom/Messages.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>

void TSorrelMainForm::ConnectOptionPanel()
{
    // Every handler here goes through Guarded or RunGuarded, except the mouse release, which only
    // clears PickingTile.
    connect(
        SBar_Speed, &QScrollBar::valueChanged, this, [this] { Guarded(&TSorrelMainForm::SBar_SpeedChange); });
    connect(Spin_AnimStep, &QSpinBox::valueChanged, this,
        [this] { Guarded(&TSorrelMainForm::Spin_AnimStepChange); });
    connect(Cmd_Apply, &QPushButton::clicked, this, [this] { Guarded(&TSorrelMainForm::Cmd_ApplyClick); });
    connect(SBar_AnimStep, &QScrollBar::valueChanged, this,
        [this] { Guarded(&TSorrelMainForm::SBar_AnimStepChange); });
    connect(
        SBar_Size, &QScrollBar::valueChanged, this, [this] { Guarded(&TSorrelMainForm::SBar_SizeChange); });
    connect(Cmd_Width_Minus, &QPushButton::clicked, this,
        [this] { Guarded(&TSorrelMainForm::Cmd_Width_MinusClick); });
    connect(Cmd_Width_Plus, &QPushButton::clicked, this,
        [this] { Guarded(&TSorrelMainForm::Cmd_Width_PlusClick); });
    connect(
        Cmd_PlayAnim, &QPushButton::clicked, this, [this] { Guarded(&TSorrelMainForm::Cmd_PlayAnimClick); });
    ConnectExactTimingRow();
    connect(Timer_Anim, &QTimer::timeout, this, [this] { Guarded(&TSorrelMainForm::Timer_AnimTimer); });
    // Presses, moves and releases on AnimImage arrive as pixel coordinates at the three
    // tile-picking handlers.
    new TMouseForwarder(
        AnimImage, [this](int x, int y) { RunGuarded(this, [&] { AnimImageMouseDown(x, y); }); },
        [this](int x, int y) { RunGuarded(this, [&] { AnimImageMouseMove(x, y); }); },
        [this] { AnimImageMouseUp(); });
}

// After a removal or a failed load the lists may be shorter than the selection says.
TAnimHeader* TSorrelMainForm::SelectedHeader()
{
    const int n = state.Selected;
    // The index must be inside the count, the headers and the data, so a stale Selected gives
    // null. SelectedAnim follows the same check.
    if (n >= state.Count || n >= state.Headers.size() || n >= state.Anims.size())
        return nullptr;
    return &state.Headers[n];
}

TAnimData* TSorrelMainForm::SelectedAnim()
{
    // This is non-null exactly when SelectedHeader is, so code that holds a header may index Anims
    // with the same Selected.
    return SelectedHeader() ? &state.Anims[state.Selected] : nullptr;
}

// Speed s runs a step every 2^s frames: the label tells how much faster than
// the slowest that is, and the step count and slot must fit the timer bits left.
void TSorrelMainForm::SBar_SpeedChange()
{
    const int s = SBar_Speed->value();
    // For example, s = 3 gives the label "32x" (1 << 5), a 256 ms interval (32 << 3), steps 1 to
    // 8191 (0xFFFF >> 3) and slots 0 to 7.
    Lbl_Speed->setText(QString::number(1 << (8 - s)) + QLatin1Char('x'));
    Timer_Anim->setInterval(32 << s);
    SetEntryLimits(Spin_AnimStep, 1, 0xFFFF >> s);
    SetEntryLimits(Spin_AnimSlot, 0, (1 << s) - 1);
    UpdateSpeedInFrames();
}

void TSorrelMainForm::Spin_AnimStepChange() { }

void TSorrelMainForm::Cmd_ApplyClick()
{
    const TAnimHeader* before = SelectedHeader();
    // The tiles before the edit are remembered here. With no selection the pair is (-1, -1), so
    // any header found afterwards counts as changed.
    const auto tilesBefore = before ? std::pair<int, int>(before->StartTile, before->TileAmount) : std::pair(-1, -1);
    // When ApplyOptionPanel returns false, the method ends here with no status message.
    if (!RunEditStep(QStringLiteral("Apply"), [this] { return ApplyOptionPanel(); }))
        return;
    // Other tiles may be drawn with another palette slot: show them in it at once.
    if (const TAnimHeader* h = SelectedHeader(); h && std::pair<int, int>(h->StartTile, h->TileAmount) != tilesBefore) {
        // A new start tile or tile amount can change the palette slot, so the game palette is
        // chosen again before the redraw.
        ChooseGamePalette(state.Selected);
        RedrawPreview();
        RedrawSelectedTile();
    }
    // The timing note and the tileset view are updated after every Apply, even when the tiles did
    // not change.
    ShowTimingNoteOf(state.Selected);
    RefreshTilesetView();
    const TAnimHeader& h = *SelectedHeader();
    ShowStatus(QStringLiteral("Animation %1 changed: %2, %3, speed %4, slot %5; not saved to the ROM yet")
                   .arg(state.Selected)
                   .arg(CountOf(h.StepCount(), "step", "steps"), CountOf(h.TileAmount, "tile", "tiles"),
                       Lbl_Speed->text())
                   .arg(h.Slot));
}

bool TSorrelMainForm::ApplyOptionPanel()
{
    TAnimHeader* h = SelectedHeader();
    TAnimData* d = SelectedAnim();
    if (!h)
        return false;
    // A frame of no tiles has nothing to show, and the preview would keep the previous animation's tiles.
    if (Spin_TileAmount->value() == 0) {
        ShowError(QLatin1String(ApplyNeedsTilesMessage));
        return false;
    }
    // This check comes before any write into the header, so a refusal leaves the header exactly as
    // it was.
    if (!CheckCounterLength())
        return false;
    ApplyExactTimingRow(*h);
    h->Slot = quint8(Spin_AnimSlot->value());
    h->StartTile = quint16(Spin_StartTile->value());

    const int steps = Spin_AnimStep->value();
    // The step count changes only when it differs. The step bar then runs from 0 to steps-1, so 5
    // steps give positions 0 to 4.
    if (StepCountDiffers(*h, steps)) {
        SetStepCount(*h, *d, steps);
        SBar_AnimStep->setMaximum(steps - 1);
    }
    const int tileAmount = Spin_TileAmount->value();
    if (h->TileAmount != tileAmount) {
        // A new tile amount reshapes the preview through the Width Plus handler, which also
        // updates the buttons and redraws.
        SetTileAmount(*h, *d, tileAmount);
        Cmd_Width_PlusClick();
    }

    // isModular is cleared exactly when IsMaskStepCount accepts the step count.
    h->Set(AnimFlag::isModular, !IsMaskStepCount(steps));
    h->Set(AnimFlag::isPalette, Chk_Palette->isChecked());
    h->Set(AnimFlag::isRotation, Chk_Rotation->isChecked());
    h->Set(AnimFlag::hasSpezPart, Chk_hasSpezPart->isChecked());
    h->Set(AnimFlag::isSpezPart, Chk_isSpezPart->isChecked());
    // The data is marked so that it is known the header was edited.
    d->HeaderChanged = true;
    // The current step is copied and redrawn with the new header.
    SBar_AnimStepChange();
    return true;
}

void TSorrelMainForm::SBar_AnimStepChange()
{
    // The step is stored and shown even when it lies past the frames; only the copy and the redraw
    // are skipped then.
    state.Step = SBar_AnimStep->value();
    Lbl_AnimStep->setText(QString::number(state.Step));
    const TAnimData* d = SelectedAnim();
    if (!d || state.Step >= d->Frames.size())
        return;
    CopyStepToFrameGfx(state, state.Selected, state.Step);
    RedrawPreview();
    RedrawSelectedTile();
}

void TSorrelMainForm::SBar_SizeChange()
{
    const int z = SBar_Size->value();
    Lbl_Size->setText(QString::number(z) + QLatin1Char('x'));
    if (const TAnimData* d = SelectedAnim())
        AnimImage->resize(d->Width * 8 * z, d->Height * 8 * z);
    Img_Tile_Small->resize(8 * z, 8 * z);
    PlaceSelectedTileShape();
}

// The outline sits one pixel outside the selected tile.
void TSorrelMainForm::PlaceSelectedTileShape()
{
    const int z = SBar_Size->value();
    // At zoom 2 a tile is 16 pixels, so the outline is 18 pixels square and starts one pixel left
    // of and above the tile.
    Shp_SelectedTile->setGeometry(AnimImage->x() + SelectedTileX * 8 * z - 1,
        AnimImage->y() + SelectedTileY * 8 * z - 1, 8 * z + 2, 8 * z + 2);
}

void TSorrelMainForm::UpdateActTilePos()
{
    const TAnimData* d = SelectedAnim();
    // A width of 0 would divide by zero, so the old position is kept.
    if (!d || d->Width == 0)
        return;
    // Tile 7 in a width of 3 is at column 1, row 2.
    SelectedTileX = quint8(SelectedTileNr % d->Width);
    SelectedTileY = quint8(SelectedTileNr / d->Width);
    PlaceSelectedTileShape();
}

void TSorrelMainForm::UpdateWidthButtons()
{
    const TAnimHeader* h = SelectedHeader();
    const TAnimData* d = SelectedAnim();
    if (!h)
        return;
    // Plus turns off once the width equals the tile amount (one row), and Minus once the height
    // does (one column).
    Cmd_Width_Plus->setEnabled(d->Width != h->TileAmount);
    Cmd_Width_Minus->setEnabled(d->Height != h->TileAmount);
    RedrawPreview();
    UpdateActTilePos();
}

void TSorrelMainForm::Cmd_Width_MinusClick()
{
    TAnimData* d = SelectedAnim();
    if (!d)
        return;
    const TAnimSize shape = NarrowerShape(*d, SelectedHeader()->TileAmount);
    d->Width = shape.Width;
    d->Height = shape.Height;
    UpdateWidthButtons();
}

void TSorrelMainForm::Cmd_Width_PlusClick()
{
    TAnimData* d = SelectedAnim();
    if (!d)
        return;
    const TAnimSize shape = WiderShape(*d, SelectedHeader()->TileAmount);
    d->Width = shape.Width;
    d->Height = shape.Height;
    UpdateWidthButtons();
}

void TSorrelMainForm::AnimImageMouseDown(int X, int Y)
{
    // A press starts picking and picks the tile under the pointer at once; moves keep picking
    // until the release.
    PickingTile = true;
    AnimImageMouseMove(X, Y);
}

void TSorrelMainForm::AnimImageMouseMove(int X, int Y)
{
    // In edit mode the preview does not pick tiles.
    if (Chk_Edit->isChecked() || !PickingTile)
        return;
    const TAnimData* d = SelectedAnim();
    if (!d)
        return;
    const int z = SBar_Size->value();
    // Pixel to tile: x 37 at zoom 2 gives 18 and then column 2.
    const int col = (X / z) / 8;
    const int row = (Y / z) / 8;
    // Points outside the grid, as when dragging past the edge, are ignored.
    if (col < 0 || row < 0 || col >= d->Width || row >= d->Height)
        return;
    SelectedTileNr = quint8(row * d->Width + col);
    UpdateActTilePos();
    RedrawSelectedTile();
}

void TSorrelMainForm::AnimImageMouseUp()
{
    PickingTile = false;
}

void TSorrelMainForm::StopPreviewAnimation()
{
    Timer_Anim->stop();
    Cmd_PlayAnim->setText(QLatin1String(PlayAnimCaption));
}

void TSorrelMainForm::Cmd_PlayAnimClick()
{
    if (Timer_Anim->isActive()) {
        StopPreviewAnimation();
        return;
    }
    Timer_Anim->start();
    Cmd_PlayAnim->setText(QLatin1String(StopAnimCaption));
}

void TSorrelMainForm::Timer_AnimTimer()
{
    // A disabled step bar leaves the timer running but moves nothing.
    if (!SBar_AnimStep->isEnabled())
        return;
    // After the last step, playback goes back to the first.
    if (SBar_AnimStep->value() < SBar_AnimStep->maximum())
        SBar_AnimStep->setValue(SBar_AnimStep->value() + 1);
    else
        SBar_AnimStep->setValue(SBar_AnimStep->minimum());
    // repaint draws at once rather than waiting for the event loop.
    SBar_AnimStep->repaint();
}
