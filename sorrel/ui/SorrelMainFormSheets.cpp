// SPDX-License-Identifier: GPL-2.0-or-later
// Pictures the way pixel artists keep them: a frame as an indexed PNG, all
// steps of an animation as one indexed sheet, and the animation as a GIF.
#include "CommandGuard.h"
#include "SorrelMainForm.h"

#include "anim/AnimFrames.h"
#include "anim/AnimPictures.h"
#include "rom/Errors.h"
#include "rom/FileChooser.h"
#include "rom/Messages.h"
#include "rom/Rom.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>

// Between "Play Anim" and the width buttons, so every control of the preview
// keeps its place; made after the credits line, which stays the last stop of
// the keyboard, and put into the tab order beside its neighbours.
void TSorrelMainForm::ConnectSheets()
{
    // Parented to Play Anim's own parent, so the fixed geometry (156, 248, 76 by 26) is in the
    // preview panel's coordinates, not the form's.
    Cmd_AnimSheet = new QPushButton(QStringLiteral("Sheet/GIF"), Cmd_PlayAnim->parentWidget());
    Cmd_AnimSheet->setObjectName(QStringLiteral("Cmd_AnimSheet"));
    Cmd_AnimSheet->setGeometry(156, 248, 76, 26);
    Cmd_AnimSheet->setToolTip(
        QStringLiteral("All steps of the animation as one indexed PNG, or as an animated GIF"));
    Cmd_AnimSheet->setEnabled(false);
    setTabOrder(Cmd_PlayAnim, Cmd_AnimSheet);
    setTabOrder(Cmd_AnimSheet, Cmd_Width_Minus);

    // The menu belongs to the form and is attached to the button last with setMenu, so pressing
    // the button drops the menu down instead of running a command.
    Mnu_AnimSheet = new QMenu(QStringLiteral("&Animation"), this);
    QAction* exportSheet = Mnu_AnimSheet->addAction(QStringLiteral("Export Animation as Sheet..."));
    exportSheet->setObjectName(QStringLiteral("Act_ExportSheet"));
    // Each entry runs its handler through Guarded, as the form's other commands do.
    connect(
        exportSheet, &QAction::triggered, this, [this] { Guarded(&TSorrelMainForm::Cmd_ExportSheetClick); });
    QAction* importSheet = Mnu_AnimSheet->addAction(QStringLiteral("Import Animation from Sheet..."));
    importSheet->setObjectName(QStringLiteral("Act_ImportSheet"));
    connect(
        importSheet, &QAction::triggered, this, [this] { Guarded(&TSorrelMainForm::Cmd_ImportSheetClick); });
    QAction* importFrames = Mnu_AnimSheet->addAction(QStringLiteral("Import Frames..."));
    importFrames->setObjectName(QStringLiteral("Act_ImportFrames"));
    importFrames->setToolTip(QStringLiteral("A whole animation from a strip or grid of steps, an animated GIF, or "
                                            "a folder of numbered pictures (choose its 0.png)"));
    connect(importFrames, &QAction::triggered, this,
        [this] { Guarded(&TSorrelMainForm::Cmd_ImportFramesClick); });
    Mnu_AnimSheet->addSeparator();
    QMenu* gif = Mnu_AnimSheet->addMenu(QStringLiteral("Export Animated &GIF"));
    // One submenu entry per value in GifZooms, in that order; for example a value of 2 gives the
    // entry "2x", named Act_ExportGif2.
    for (int zoom : GifZooms) {
        QAction* action = gif->addAction(QStringLiteral("%1x").arg(zoom));
        action->setObjectName(QStringLiteral("Act_ExportGif%1").arg(zoom));
        // The zoom is captured by value, so each entry keeps its own factor. RunGuarded with an
        // inner lambda is used because ExportAnimatedGif takes an argument, while Guarded is given
        // argument-less member pointers.
        connect(action, &QAction::triggered, this,
            [this, zoom] { RunGuarded(this, [this, zoom] { ExportAnimatedGif(zoom); }); });
    }
    Cmd_AnimSheet->setMenu(Mnu_AnimSheet);
}

QString TSorrelMainForm::DefaultAnimationFileName(
    TRememberedPlaces::TDialog dialog, const QString& suffix) const
{
    // For example tileset 3, animation 1 and suffix "_Sheet" give "Tileset3_Anim1_Sheet". The name
    // carries no extension; the request's default suffix supplies that. The folder is the one
    // remembered for this dialog kind and ROM file.
    const QString name
        = QStringLiteral("Tileset%1_Anim%2").arg(state.Tileset.Number).arg(state.Selected) + suffix;
    return QDir(places.StartFolder(dialog, rom.FileName)).filePath(name);
}

bool TSorrelMainForm::SaveIndexedFrame(const QString& name)
{
    // The preview is redrawn before the picture is written from state; the result is always true.
    RedrawPreview();
    SaveIndexedFramePicture(state, state.Selected, SelectedPaletteNr(), name);
    return true;
}

void TSorrelMainForm::Cmd_ExportSheetClick()
{
    // Playback stops before anything else. Nothing happens without a selected animation or when it
    // has no steps, and the size check comes before the dialog, so the user is never asked for a
    // name that could not be used.
    StopPreviewAnimation();
    const TAnimData* d = SelectedAnim();
    if (!d || d->Frames.isEmpty())
        return;
    if (!FitsInOnePicture(*d)) {
        ShowError(QLatin1String(SheetTooLargeMessage));
        return;
    }
    // The same request is handed to GetFilenameFromDialog afterwards, so the extension added to
    // the name matches the filter entry that was chosen.
    const TFileDialogRequest request { QLatin1String(IndexedPngFilter), QStringLiteral(".png"),
        DefaultAnimationFileName(TRememberedPlaces::TDialog::Sheet, QStringLiteral("_Sheet")) };
    const std::optional<TFileChoice> choice = romChooser.ChooseFileToSave(request);
    if (!choice)
        return;
    const QString name = GetFilenameFromDialog(request.Filter, choice->FileName, choice->FilterIndex);
    // The folder is remembered only once a name exists; a cancelled dialog leaves it as it was.
    // Export, sheet import and frame import all share the Sheet folder.
    places.SetFolder(TRememberedPlaces::TDialog::Sheet, QFileInfo(name).absolutePath(), rom.FileName);
    // The colours are those of the palette slot selected in the palette frame, indexing
    // state.Palette.Colors.
    SaveAnimationSheet(*d, state.Palette.Colors[SelectedPaletteNr()], name);
    ShowStatus(QStringLiteral("Animation %1 exported as a sheet of %2 steps to %3")
                   .arg(state.Selected)
                   .arg(d->Frames.size())
                   .arg(QDir::toNativeSeparators(name)));
}

// One step of the undo history, however many steps of the animation it changes.
void TSorrelMainForm::Cmd_ImportSheetClick()
{
    // The lambda's bool tells RunEditStep whether the animation changed: it is false on no
    // selection, an empty animation, a cancelled dialog or a failed load.
    RunEditStep(QStringLiteral("Import Sheet"), [this] { return ImportSheetIntoAnimation(); });
}

// The sheet replaces every step's frame at once, or nothing when it does not fit.
bool TSorrelMainForm::ImportSheetIntoAnimation()
{
    StopPreviewAnimation();
    TAnimData* d = SelectedAnim();
    if (!d || d->Frames.isEmpty())
        return false;
    const TFileDialogRequest request { QLatin1String(IndexedPngFilter), QStringLiteral(".png"),
        DefaultAnimationFileName(TRememberedPlaces::TDialog::Sheet, QStringLiteral("_Sheet")) };
    // The open dialog also returns the filter index, which GetFilenameFromDialog needs to complete
    // the name.
    const std::optional<TFileChoice> choice = romChooser.ChooseFileAndFilterToOpen(request);
    if (!choice)
        return false;
    const QString name = GetFilenameFromDialog(request.Filter, choice->FileName, choice->FilterIndex);
    places.SetFolder(TRememberedPlaces::TDialog::Sheet, QFileInfo(name).absolutePath(), rom.FileName);
    // A failed load returns before any redraw or status text.
    if (!LoadAnimationSheet(*d, name))
        return false;
    // Only when the current step still exists is its new picture copied into the frame graphics
    // the editor shows; a step index past the new frame count is left alone.
    if (state.Step < d->Frames.size())
        CopyStepToFrameGfx(state, state.Selected, state.Step);
    RedrawPreview();
    RedrawSelectedTile();
    ShowStatus(QStringLiteral("%1 steps of animation %2 replaced from %3; not saved to the ROM yet")
                   .arg(d->Frames.size())
                   .arg(state.Selected)
                   .arg(QFileInfo(name).fileName()));
    return true;
}

void TSorrelMainForm::Cmd_ImportFramesClick()
{
    RunEditStep(QStringLiteral("Import Frames"), [this] { return ImportFramesIntoAnimation(); });
}

// The steps follow the source: a folder (chosen by one of its numbered
// pictures), a GIF, or one picture of steps side by side or stacked.
bool TSorrelMainForm::ImportFramesIntoAnimation()
{
    StopPreviewAnimation();
    // Unlike a sheet import, an animation with no steps is accepted here, because the import
    // supplies the steps.
    TAnimHeader* h = SelectedHeader();
    TAnimData* d = SelectedAnim();
    if (!h || !d)
        return false;
    // There is no default suffix and no extension in the proposed name, since the source may be a
    // strip, a grid, a GIF or a numbered picture in a folder.
    const TFileDialogRequest request { QLatin1String(FramesFilter), QString(),
        DefaultAnimationFileName(TRememberedPlaces::TDialog::Sheet, QString()) };
    const std::optional<TFileChoice> choice = romChooser.ChooseFileAndFilterToOpen(request);
    if (!choice)
        return false;
    // The folder comes from the raw chosen name. It does not pass through GetFilenameFromDialog,
    // so no extension is forced onto a folder's picture.
    places.SetFolder(TRememberedPlaces::TDialog::Sheet, QFileInfo(choice->FileName).absolutePath(), rom.FileName);
    const QString source = FrameSourceOf(choice->FileName);
    const TFramesRead read = ReadAnimationFrames(source, *h, *d, state.Palette.Colors[SelectedPaletteNr()]);
    // Header and data change only after this check, so a read with an Error leaves the animation
    // as it was.
    if (!read.Error.isEmpty()) {
        ShowError(read.Error);
        return false;
    }
    ApplyAnimationFrames(*h, *d, read.Frames);
    SelectAnimation(state.Selected);
    ShowStatus(QStringLiteral("Animation %1: %2 Not saved to the ROM yet.")
                   .arg(state.Selected)
                   .arg(FramesImportSummary(read)));
    return true;
}

void TSorrelMainForm::ExportAnimatedGif(int zoom)
{
    StopPreviewAnimation();
    const TAnimData* d = SelectedAnim();
    const TAnimHeader* h = SelectedHeader();
    // Unlike the sheet export, the GIF also needs the header. It is refused under the same size
    // limit as the sheet.
    if (!d || !h || d->Frames.isEmpty())
        return;
    if (!FitsInOnePicture(*d)) {
        ShowError(QLatin1String(SheetTooLargeMessage));
        return;
    }
    const TFileDialogRequest request { QLatin1String(GifFilter), QStringLiteral(".gif"),
        DefaultAnimationFileName(TRememberedPlaces::TDialog::Gif, QString()) };
    const std::optional<TFileChoice> choice = romChooser.ChooseFileToSave(request);
    if (!choice)
        return;
    const QString name = GetFilenameFromDialog(request.Filter, choice->FileName, choice->FilterIndex);
    places.SetFolder(TRememberedPlaces::TDialog::Gif, QFileInfo(name).absolutePath(), rom.FileName);
    SaveAnimationGif(*d, *h, state.Palette.Colors[SelectedPaletteNr()], zoom, name);
    ShowStatus(QStringLiteral("Animation %1 exported as an animated GIF (%2x) to %3")
                   .arg(state.Selected)
                   .arg(zoom)
                   .arg(QDir::toNativeSeparators(name)));
}
