// Pictures the way pixel artists keep them: a frame as an indexed PNG, all
// steps of an animation as one indexed sheet, and the animation as a GIF.
#include "CommandGuard.h"
#include "SorrelMainForm.h"

#include "gfx/AnimatedGif.h"
#include "gfx/AnimationSheet.h"
#include "gfx/IndexedTiles.h"
#include "rom/Errors.h"
#include "rom/FileChooser.h"
#include "rom/Messages.h"
#include "rom/Rom.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>

namespace {
TSheetLayout LayoutOf(const TAnimData& d)
{
    return TSheetLayout { int(d.Frames.size()), d.Width, d.Height };
}

QList<QByteArray> FrameBytes(const TAnimData& d)
{
    QList<QByteArray> frames;
    for (const TFrame& frame : d.Frames)
        frames << (frame ? *frame : QByteArray());
    return frames;
}

const QString TooLarge = QStringLiteral("The animation is too large for one picture.");
} // namespace

// Between "Play Anim" and the width buttons, so every control of the preview
// keeps its place; made after the credits line, which stays the last stop of
// the keyboard, and put into the tab order beside its neighbours.
void TSorrelMainForm::ConnectSheets()
{
    Cmd_AnimSheet = new QPushButton(QStringLiteral("Sheet/GIF"), Cmd_PlayAnim->parentWidget());
    Cmd_AnimSheet->setObjectName(QStringLiteral("Cmd_AnimSheet"));
    Cmd_AnimSheet->setGeometry(156, 248, 76, 26);
    Cmd_AnimSheet->setToolTip(
        QStringLiteral("All steps of the animation as one indexed PNG, or as an animated GIF"));
    Cmd_AnimSheet->setEnabled(false);
    setTabOrder(Cmd_PlayAnim, Cmd_AnimSheet);
    setTabOrder(Cmd_AnimSheet, Cmd_Width_Minus);

    Mnu_AnimSheet = new QMenu(QStringLiteral("&Animation"), this);
    QAction* exportSheet = Mnu_AnimSheet->addAction(QStringLiteral("Export Animation as Sheet..."));
    exportSheet->setObjectName(QStringLiteral("Act_ExportSheet"));
    connect(
        exportSheet, &QAction::triggered, this, [this] { Guarded(&TSorrelMainForm::Cmd_ExportSheetClick); });
    QAction* importSheet = Mnu_AnimSheet->addAction(QStringLiteral("Import Animation from Sheet..."));
    importSheet->setObjectName(QStringLiteral("Act_ImportSheet"));
    connect(
        importSheet, &QAction::triggered, this, [this] { Guarded(&TSorrelMainForm::Cmd_ImportSheetClick); });
    Mnu_AnimSheet->addSeparator();
    QMenu* gif = Mnu_AnimSheet->addMenu(QStringLiteral("Export Animated &GIF"));
    for (int zoom : GifZooms) {
        QAction* action = gif->addAction(QStringLiteral("%1x").arg(zoom));
        action->setObjectName(QStringLiteral("Act_ExportGif%1").arg(zoom));
        connect(action, &QAction::triggered, this,
            [this, zoom] { RunGuarded(this, [this, zoom] { ExportAnimatedGif(zoom); }); });
    }
    Cmd_AnimSheet->setMenu(Mnu_AnimSheet);
}

QString TSorrelMainForm::DefaultAnimationFileName(
    TRememberedPlaces::TDialog dialog, const QString& suffix) const
{
    const QString name
        = QStringLiteral("Tileset%1_Anim%2").arg(state.Tileset.Number).arg(state.Selected) + suffix;
    return QDir(places.StartFolder(dialog, rom.FileName)).filePath(name);
}

bool TSorrelMainForm::SaveIndexedFrame(const QString& name)
{
    RedrawPreview(); // sizes FrameGfx to the shown arrangement
    const QString fault
        = WriteIndexedPng(FrameToIndexed(state.FrameGfx, state.Palette.Colors[SelectedPaletteNr()]), name);
    if (!fault.isEmpty())
        throw EInOutError(fault);
    return true;
}

TSorrelMainForm::TIndexedLoad TSorrelMainForm::LoadIndexedFrame(const QString& name)
{
    const TIndexedPngRead read = ReadIndexedPng(name);
    if (read.Kind == TIndexedPngRead::TKind::Failed)
        throw EInOutError(read.Error);
    if (read.Kind == TIndexedPngRead::TKind::NotIndexed)
        return TIndexedLoad::NotIndexed;
    if (const QString fault = CheckSixteenColors(read.Picture); !fault.isEmpty()) {
        ShowError(fault);
        return TIndexedLoad::Refused;
    }
    LoadFromIndexed(state.FrameGfx, read.Picture);
    return TIndexedLoad::Loaded;
}

void TSorrelMainForm::Cmd_ExportSheetClick()
{
    StopPreviewAnimation();
    const TAnimData* d = SelectedAnim();
    if (!d || d->Frames.isEmpty())
        return;
    const TSheetLayout layout = LayoutOf(*d);
    if (layout.IsEmpty() || !layout.FitsInOnePicture()) {
        ShowError(TooLarge);
        return;
    }
    const TFileDialogRequest request { QLatin1String(IndexedPngFilter), QStringLiteral(".png"),
        DefaultAnimationFileName(TRememberedPlaces::TDialog::Sheet, QStringLiteral("_Sheet")) };
    const std::optional<TFileChoice> choice = romChooser.ChooseFileToSave(request);
    if (!choice)
        return;
    const QString name = GetFilenameFromDialog(request.Filter, choice->FileName, choice->FilterIndex);
    places.SetFolder(TRememberedPlaces::TDialog::Sheet, QFileInfo(name).absolutePath(), rom.FileName);
    const QString fault = WriteIndexedPng(
        RenderAnimationSheet(FrameBytes(*d), layout, state.Palette.Colors[SelectedPaletteNr()]), name);
    if (!fault.isEmpty())
        throw EInOutError(fault);
    ShowStatus(QStringLiteral("Animation %1 exported as a sheet of %2 steps to %3")
                   .arg(state.Selected)
                   .arg(d->Frames.size())
                   .arg(QDir::toNativeSeparators(name)));
}

// One step of the undo history, however many steps of the animation it changes.
void TSorrelMainForm::Cmd_ImportSheetClick()
{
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
    const std::optional<TFileChoice> choice = romChooser.ChooseFileAndFilterToOpen(request);
    if (!choice)
        return false;
    const QString name = GetFilenameFromDialog(request.Filter, choice->FileName, choice->FilterIndex);
    places.SetFolder(TRememberedPlaces::TDialog::Sheet, QFileInfo(name).absolutePath(), rom.FileName);
    const TIndexedPngRead read = ReadIndexedPng(name);
    if (read.Kind == TIndexedPngRead::TKind::Failed)
        throw EInOutError(read.Error);
    if (read.Kind == TIndexedPngRead::TKind::NotIndexed) {
        ShowError(QStringLiteral("\"%1\" is not an indexed PNG. Save the sheet with a palette of at most 16 "
                                 "colours (indexed colour mode). Nothing was changed.")
                      .arg(QFileInfo(name).fileName()));
        return false;
    }
    const TSheetFrames sheet = FramesFromSheet(read.Picture, LayoutOf(*d), d->Frames);
    if (!sheet.Error.isEmpty()) {
        ShowError(sheet.Error);
        return false;
    }
    for (qsizetype step = 0; step < sheet.Frames.size(); ++step)
        if (d->Frames[step])
            *d->Frames[step] = sheet.Frames[step];
    d->ImagesChanged = true;
    if (state.Step < d->Frames.size())
        CopyStepToFrameGfx(state, state.Selected, state.Step);
    RedrawPreview();
    RedrawSelectedTile();
    ShowStatus(QStringLiteral("%1 steps of animation %2 replaced from %3; not saved to the ROM yet")
                   .arg(sheet.Frames.size())
                   .arg(state.Selected)
                   .arg(QFileInfo(name).fileName()));
    return true;
}

void TSorrelMainForm::ExportAnimatedGif(int zoom)
{
    StopPreviewAnimation();
    const TAnimData* d = SelectedAnim();
    const TAnimHeader* h = SelectedHeader();
    if (!d || !h || d->Frames.isEmpty())
        return;
    const TSheetLayout layout = LayoutOf(*d);
    if (layout.IsEmpty() || !layout.FitsInOnePicture()) {
        ShowError(TooLarge);
        return;
    }
    const TFileDialogRequest request { QLatin1String(GifFilter), QStringLiteral(".gif"),
        DefaultAnimationFileName(TRememberedPlaces::TDialog::Gif, QString()) };
    const std::optional<TFileChoice> choice = romChooser.ChooseFileToSave(request);
    if (!choice)
        return;
    const QString name = GetFilenameFromDialog(request.Filter, choice->FileName, choice->FilterIndex);
    places.SetFolder(TRememberedPlaces::TDialog::Gif, QFileInfo(name).absolutePath(), rom.FileName);
    const auto& colors = state.Palette.Colors[SelectedPaletteNr()];
    QList<TIndexedPicture> pictures;
    for (const TFrame& frame : d->Frames)
        pictures << RenderSheetCell(frame ? *frame : QByteArray(), layout, colors);
    const QString fault = WriteAnimatedGif(name, pictures, GifDelayFromSpeed(h->Speed), zoom);
    if (!fault.isEmpty())
        throw EInOutError(fault);
    ShowStatus(QStringLiteral("Animation %1 exported as an animated GIF (%2x) to %3")
                   .arg(state.Selected)
                   .arg(zoom)
                   .arg(QDir::toNativeSeparators(name)));
}
