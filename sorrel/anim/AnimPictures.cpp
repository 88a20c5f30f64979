// SPDX-License-Identifier: GPL-2.0-or-later
#include "AnimPictures.h"

#include "AnimDrawing.h"

#include "gfx/AnimatedGif.h"
#include "gfx/IndexedTiles.h"
#include "gfx/PictureFormats.h"
#include "rom/Errors.h"
#include "rom/Messages.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

bool HasDuplicateColor(const std::array<TRgb32, TPalette::ColorCount>& colors)
{
    // Sorting a copy puts equal colours side by side, so one pass of adjacent_find finds any pair
    // while the caller's palette keeps its order.
    auto sorted = colors;
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
}

TSheetLayout SheetLayoutOf(const TAnimData& d)
{
    // There is one cell per stored frame, laid out in the preview's width and height in tiles.
    return TSheetLayout { int(d.Frames.size()), d.Width, d.Height };
}

QList<QByteArray> FrameBytesOf(const TAnimData& d)
{
    QList<QByteArray> frames;
    for (const TFrame& frame : d.Frames)
        frames << (frame ? *frame : QByteArray());
    return frames;
}

bool FitsInOnePicture(const TAnimData& d)
{
    const TSheetLayout layout = SheetLayoutOf(d);
    // An animation without steps or with an empty layout is refused before the layout is measured.
    return !d.Frames.isEmpty() && !layout.IsEmpty() && layout.FitsInOnePicture();
}

bool SaveFramePicture(
    TTilesetAnimData& state, int a, int paletteNr, const QString& name, const TLanguageText& text)
{
    // This is checked before anything is drawn or written, so a refused export leaves no file
    // behind.
    if (HasDuplicateColor(state.Palette.Colors[paletteNr])) {
        ShowError(text(QLatin1String(DuplicateColorKey), QString::fromUtf8(DuplicateColorMessage)));
        return false;
    }
    TStretchImage picture;
    DrawAnimFrame(state, picture, a, 1, paletteNr);
    // The picture is written first and its palette file after it, so a failed palette write can
    // remove the picture again.
    if (const QString fault = WritePicture(picture.Picture, name); !fault.isEmpty())
        throw EInOutError(fault);
    try {
        state.Palette.SaveToFile(TGFX::PaletteFileOf(name), paletteNr, paletteNr, text);
    } catch (const EInOutError&) {
        // A picture without its palette file cannot be read back: the export is whole or not there.
        QFile::remove(name);
        throw;
    }
    return true;
}

void SaveIndexedFramePicture(TTilesetAnimData& state, int a, int paletteNr, const QString& name)
{
    TStretchImage picture; // drawing sizes FrameGfx to the animation's arrangement
    DrawAnimFrame(state, picture, a, 1, paletteNr);
    const QString fault
        = WriteIndexedPng(FrameToIndexed(state.FrameGfx, state.Palette.Colors[paletteNr]), name);
    if (!fault.isEmpty())
        throw EInOutError(fault);
}

TIndexedLoad LoadIndexedPicture(TGFX& gfx, const QString& name)
{
    const TIndexedPngRead read = ReadIndexedPng(name);
    if (read.Kind == TIndexedPngRead::TKind::Failed)
        throw EInOutError(read.Error);
    if (read.Kind == TIndexedPngRead::TKind::NotIndexed)
        return TIndexedLoad::NotIndexed;
    // Only a picture that passes is loaded, so a refused one leaves gfx as it was. NotIndexed
    // carries no message, so the caller can fall back to colour matching.
    if (const QString fault = CheckSixteenColors(read.Picture); !fault.isEmpty()) {
        ShowError(fault);
        return TIndexedLoad::Refused;
    }
    LoadFromIndexed(gfx, read.Picture);
    return TIndexedLoad::Loaded;
}

bool LoadFramePicture(
    TTilesetAnimData& state, int a, int step, const QString& name, bool tryIndexed, const TLanguageText& text)
{
    // Cleared first, so the count after this call belongs to this picture only.
    state.FrameGfx.ApproximatedPixels = 0;
    const TIndexedLoad indexed
        = tryIndexed ? LoadIndexedPicture(state.FrameGfx, name) : TIndexedLoad::NotIndexed;
    if (indexed == TIndexedLoad::Refused)
        return false;
    // NotIndexed covers both a non-indexed file and tryIndexed off, and the picture is then
    // matched by colour. A false from that returns before the step is touched.
    if (indexed == TIndexedLoad::NotIndexed && !state.FrameGfx.LoadFromImageFile(name, text))
        return false;
    CopyFrameGfxToStep(state, a, step);
    state.FrameGfx.ForceRedraw = true;
    // Images only: the step count stays, so Save writes this animation's frames where they are.
    state.Anims[a].ImagesChanged = true;
    return true;
}

void SaveAnimationSheet(
    const TAnimData& d, const std::array<TRgb32, TPalette::ColorCount>& colors, const QString& name)
{
    const QString fault
        = WriteIndexedPng(RenderAnimationSheet(FrameBytesOf(d), SheetLayoutOf(d), colors), name);
    if (!fault.isEmpty())
        throw EInOutError(fault);
}

void SaveAnimationGif(const TAnimData& d, const TAnimHeader& h,
    const std::array<TRgb32, TPalette::ColorCount>& colors, int zoom, const QString& name)
{
    const TSheetLayout layout = SheetLayoutOf(d);
    QList<TIndexedPicture> pictures;
    for (const TFrame& frame : d.Frames)
        pictures << RenderSheetCell(frame ? *frame : QByteArray(), layout, colors);
    const QString fault = WriteAnimatedGif(name, pictures, GifDelayFromSpeed(h.Speed), zoom);
    if (!fault.isEmpty())
        throw EInOutError(fault);
}

bool LoadAnimationSheet(TAnimData& d, const QString& name)
{
    const TIndexedPngRead read = ReadIndexedPng(name);
    if (read.Kind == TIndexedPngRead::TKind::Failed)
        throw EInOutError(read.Error);
    if (read.Kind == TIndexedPngRead::TKind::NotIndexed) {
        ShowError(QStringLiteral("\"%1\" is not an indexed PNG. Save the sheet with a palette of at most 16 "
                                 "colours (indexed colour mode). Nothing was changed.")
                      .arg(QFileInfo(name).fileName()));
        return false;
    }
    const TSheetFrames sheet = FramesFromSheet(read.Picture, SheetLayoutOf(d), d.Frames);
    if (!sheet.Error.isEmpty()) {
        ShowError(sheet.Error);
        return false;
    }
    // The frames are written into the existing arrays, so steps sharing one array all show the
    // last of their cells. A step with a null frame is left out.
    for (qsizetype step = 0; step < sheet.Frames.size(); ++step)
        if (d.Frames[step])
            *d.Frames[step] = sheet.Frames[step];
    // Only ImagesChanged is set. The step count is unchanged, so Save overwrites the frames in
    // place rather than moving them.
    d.ImagesChanged = true;
    return true;
}
