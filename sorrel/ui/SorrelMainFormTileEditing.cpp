// SPDX-License-Identifier: GPL-2.0-or-later
// The tile editor panel, which paints one tile of the shown frame, and the
// export and import of the frame as an image file with its palette file.
#include "CommandGuard.h"
#include "FramePalette.h"
#include "MouseForwarder.h"
#include "SorrelMainForm.h"
#include "gfx/PictureFormats.h"

#include "anim/AnimFrames.h"
#include "anim/AnimPictures.h"
#include "gfx/LanguageText.h"
#include "rom/Errors.h"
#include "rom/FileChooser.h"
#include "rom/Messages.h"
#include "rom/Rom.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStringList>
#include <QTimer>
#include <algorithm>

namespace {
// Img_Tile shows the 8 x 8 tile at this many screen pixels per tile pixel.
constexpr int TileEditorZoom = 6;
} // namespace

void TSorrelMainForm::ConnectTileEditing()
{
    connect(Chk_Edit, &QCheckBox::toggled, this, [this] { Guarded(&TSorrelMainForm::Chk_EditChange); });
    connect(Cmd_ReloadTile, &QPushButton::clicked, this,
        [this] { Guarded(&TSorrelMainForm::Cmd_ReloadTileClick); });
    connect(
        Cmd_SaveTile, &QPushButton::clicked, this, [this] { Guarded(&TSorrelMainForm::Cmd_SaveTileClick); });
    connect(Cmd_SaveImage, &QPushButton::clicked, this,
        [this] { Guarded(&TSorrelMainForm::Cmd_SaveImageClick); });
    connect(Cmd_LoadImage, &QPushButton::clicked, this,
        [this] { Guarded(&TSorrelMainForm::Cmd_LoadImageClick); });
    new TMouseForwarder(
        Img_Tile, [this](int x, int y) { RunGuarded(this, [&] { Img_TileMouseDown(x, y); }); },
        [this](int x, int y) { RunGuarded(this, [&] { Img_TileMouseMove(x, y); }); },
        [this] { Img_TileMouseUp(); });
    TileEditBitmap = QImage(8, 8, QImage::Format_RGB32);
    TileEditBitmap.fill(Qt::black);
}

// In edit mode nothing may change the shown frame or the palette under the
// tile being painted; Apply too could take the step away or resize the frame.
void TSorrelMainForm::Chk_EditChange()
{
    const bool e = Chk_Edit->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*> { SBar_AnimStep, Cmd_PlayAnim,
             Frame_Palette->Cbo_Palette, Cmd_SaveImage, Cmd_LoadImage, Cmd_AnimSheet, Cmd_Apply })
        w->setEnabled(!e);
    // With a single animation there is nothing to choose.
    Spin_AnimationNumber->setEnabled(!e && state.Count >= 2);
    Cmd_ReloadTile->setEnabled(e);
    Cmd_SaveTile->setEnabled(e);
    Painting = false;
    if (e) {
        StopPreviewAnimation();
        Cmd_ReloadTileClick();
    }
}

void TSorrelMainForm::LeaveTileEditMode()
{
    if (Chk_Edit->isChecked())
        Chk_Edit->setChecked(false); // runs Chk_EditChange
    Painting = false;
}

void TSorrelMainForm::Cmd_ReloadTileClick()
{
    TGFX& gfx = state.FrameGfx;
    gfx.DrawTileNr(SelectedTileNr, SelectedPaletteNr(), state.Palette);
    TileEditBitmap = gfx.TileBitmap.copy();
    TileEditBuffer.fill(0);
    gfx.ReadTile(SelectedTileX, SelectedTileY, TileEditBuffer);
    ShowTileEditBitmap();
}

void TSorrelMainForm::ShowTileEditBitmap()
{
    tilePicture.Picture = TileEditBitmap.copy();
    smallTilePicture.Picture = TileEditBitmap.copy();
    Img_Tile->setPixmap(QPixmap::fromImage(TileEditBitmap));
    Img_Tile_Small->setPixmap(QPixmap::fromImage(TileEditBitmap));
}

void TSorrelMainForm::Img_TileMouseDown(int X, int Y)
{
    if (!Chk_Edit->isChecked())
        return;
    // A stroke, from press to release, is one step of the history.
    RecordStroke();
    strokeBefore = TakeSnapshot(state, TileSnapshot());
    Painting = true;
    Img_TileMouseMove(X, Y);
}

void TSorrelMainForm::Img_TileMouseMove(int X, int Y)
{
    if (!Painting)
        return;
    // Divided toward zero, so a drag just left of or above the image still paints the first column or row.
    const int px = X / TileEditorZoom;
    const int py = Y / TileEditorZoom;
    if (px < 0 || px > 7 || py < 0 || py > 7)
        return;
    quint8& b = TileEditBuffer[py * 4 + px / 2];
    const quint8 nibble = CurrentColorNr & 0x0F;
    b = px % 2 == 0 ? quint8((b & 0xF0) | nibble) : quint8((b & 0x0F) | nibble << 4);
    TileEditBitmap.setPixel(px, py, ToQRgb(CurrentColor));
    ShowTileEditBitmap();
}

void TSorrelMainForm::Img_TileMouseUp()
{
    if (Painting)
        ShowStatus(QStringLiteral("Tile %1 painted; Save Tile puts it into the frame").arg(SelectedTileNr));
    Painting = false;
    RecordStroke();
    UpdateEditState();
}

void TSorrelMainForm::Cmd_SaveTileClick()
{
    if (RunEditStep(QStringLiteral("Save Tile"), [this] { return SaveEditedTile(); }))
        ShowStatus(QStringLiteral("Tile %1 of animation %2, step %3 changed; not saved to the ROM yet")
                       .arg(SelectedTileNr)
                       .arg(state.Selected)
                       .arg(state.Step));
}

bool TSorrelMainForm::SaveEditedTile()
{
    TAnimData* d = SelectedAnim();
    const bool saved = d && state.Step < d->Frames.size();
    if (saved) {
        state.FrameGfx.WriteTile(SelectedTileX, SelectedTileY, TileEditBuffer);
        state.FrameGfx.ForceRedraw = true;
        CopyFrameGfxToStep(state, state.Selected, state.Step);
        d->ImagesChanged = true;
        RedrawPreview();
    }
    if (Chk_Edit->isChecked())
        Chk_Edit->setChecked(false); // runs Chk_EditChange
    else
        Chk_EditChange();
    return saved;
}

QString TSorrelMainForm::GetFilenameFromDialog(
    const QString& filter, const QString& fileName, int filterIndex)
{
    const QStringList items = filter.split(QLatin1Char('|'));
    const qsizetype patternIndex = 2 * qsizetype(filterIndex) - 1;
    if (patternIndex < 0 || patternIndex >= items.size())
        return fileName;
    const QString extension = items.at(patternIndex).mid(1, 4);
    const qsizetype separator
        = std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot > separator;
    // "All files" names no extension; and a name that has the filter's
    // extension in other letters is that file already.
    if (extension.contains(QLatin1Char('*'))
        || (hasExtension && fileName.mid(dot).compare(extension, Qt::CaseInsensitive) == 0))
        return fileName;
    return (hasExtension ? fileName.left(dot) : fileName) + extension;
}

QString TSorrelMainForm::DefaultImageFileName() const
{
    const QString name = QStringLiteral("Tileset%1_Anim%2_Step%3")
                             .arg(state.Tileset.Number)
                             .arg(state.Selected)
                             .arg(state.Step);
    return QDir(places.StartFolder(TRememberedPlaces::TDialog::Image, rom.FileName)).filePath(name);
}

QString TSorrelMainForm::ImageFilter(const char* filter) const
{
    return QString::fromUtf8(filter).replace(
        QLatin1String(AllFilesText), LanguageText(AllFilesKey, AllFilesText));
}

void TSorrelMainForm::Cmd_SaveImageClick()
{
    StopPreviewAnimation();
    if (!SelectedAnim())
        return;
    const int paletteNr = SelectedPaletteNr();
    TFileDialogRequest request { ImageFilter(SaveImageFilter), QStringLiteral(".bmp"),
        DefaultImageFileName() };
    request.SelectedFilter = places.ImageFilter(ImageFilterCount);
    const std::optional<TFileChoice> choice = romChooser.ChooseFileToSave(request);
    if (!choice)
        return;
    const QString name = GetFilenameFromDialog(request.Filter, choice->FileName, choice->FilterIndex);
    // The format chosen here is the one Load Image offers next.
    places.SetImageFilter(choice->FilterIndex);
    const QString exported = QStringLiteral("Step %1 of animation %2 exported to %3")
                                 .arg(state.Step)
                                 .arg(state.Selected)
                                 .arg(QDir::toNativeSeparators(name));
    // An indexed PNG keeps colour numbers, so equal colours do not matter
    // there; the other formats keep colours only, so they are refused once
    // the format is known.
    if (choice->FilterIndex == IndexedPngFilterIndex) {
        places.SetFolder(TRememberedPlaces::TDialog::Image, QFileInfo(name).absolutePath(), rom.FileName);
        SaveIndexedFrame(name);
        ShowStatus(exported + QStringLiteral(" (indexed, 16 colours)"));
        return;
    }
    RedrawPreview();
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // Refused, with its message, for a palette with a colour twice.
    if (!SaveFramePicture(state, state.Selected, paletteNr, name, LanguageTextOf(configuration)))
        return;
    places.SetFolder(TRememberedPlaces::TDialog::Image, QFileInfo(name).absolutePath(), rom.FileName);
    // A palette file that could not be written has been reported already.
    const QFileInfo palette(TGFX::PaletteFileOf(name));
    ShowStatus(palette.exists() && palette.lastModified() >= before
            ? exported + QStringLiteral(" with its palette %1").arg(palette.fileName())
            : exported + QStringLiteral(", without its palette"));
}

void TSorrelMainForm::Cmd_LoadImageClick()
{
    RunEditStep(QStringLiteral("Load Image"), [this] { return LoadImageIntoFrame(); });
}

bool TSorrelMainForm::LoadImageIntoFrame()
{
    StopPreviewAnimation();
    TAnimData* d = SelectedAnim();
    if (!d || state.Step >= d->Frames.size())
        return false;
    TFileDialogRequest request { ImageFilter(LoadImageFilter), QStringLiteral("*.bmp"),
        DefaultImageFileName() };
    request.SelectedFilter = places.ImageFilter(ImageFilterCount);
    const std::optional<TFileChoice> choice = romChooser.ChooseFileAndFilterToOpen(request);
    if (!choice)
        return false;
    const QString name = GetFilenameFromDialog(request.Filter, choice->FileName, choice->FilterIndex);
    places.SetImageFilter(choice->FilterIndex);
    places.SetFolder(TRememberedPlaces::TDialog::Image, QFileInfo(name).absolutePath(), rom.FileName);
    // An indexed PNG gives its colour numbers as they are; any other picture is matched by colour.
    if (!LoadFramePicture(state, state.Selected, state.Step, name,
            choice->FilterIndex == IndexedPngFilterIndex, LanguageTextOf(configuration)))
        return false;
    // Before drawing gives FrameGfx the animation's arrangement again.
    const QString notes = LoadedPictureNotes(state.FrameGfx.ApproximatedPixels,
        state.FrameGfx.WidthInTiles * state.FrameGfx.HeightInTiles, SelectedAnim()->FrameSize / TGFX::TileBytes);
    RedrawPreview();
    RedrawSelectedTile();
    ShowStatus(QStringLiteral("Step %1 of animation %2 replaced from %3; not saved to the ROM yet%4")
                   .arg(state.Step)
                   .arg(state.Selected)
                   .arg(QFileInfo(name).fileName(), notes.isEmpty() ? QString() : QStringLiteral(". ") + notes));
    return true;
}
