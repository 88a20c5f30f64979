// SPDX-License-Identifier: GPL-2.0-or-later
#include "AnimDrawing.h"

#include <QPainter>

void DrawAnimFrame(TTilesetAnimData& state, TStretchImage& image, int a, int zoom, int paletteNr)
{
    const TAnimData& d = state.Anims.at(a);
    // This is the display size. For example, a 4×2-tile animation at zoom 3 is 96×48 pixels, while
    // Picture stays at 32×16.
    image.Size = QSize(d.Width * 8 * zoom, d.Height * 8 * zoom);
    TGFX& gfx = state.FrameGfx;
    // The tile cache names tiles by column and row, which change with the width.
    if (gfx.WidthInTiles != d.Width)
        gfx.ForceRedraw = true;
    // The height is set on every call, but only a change of width forces a redraw.
    gfx.HeightInTiles = d.Height;
    gfx.WidthInTiles = d.Width;
    gfx.Render(paletteNr, state.Palette);
    image.Picture = gfx.Bitmap;
}

void DrawFrameTile(TTilesetAnimData& state, TStretchImage& image, int tileNr, int paletteNr, int x, int y)
{
    TGFX& gfx = state.FrameGfx;
    gfx.DrawTileNr(tileNr, paletteNr, state.Palette);
    // A null picture is made just large enough for tile (x, y) and filled with black; for (2, 1)
    // that is 24×16. An existing picture keeps its size.
    if (image.Picture.isNull()) {
        image.Picture = QImage((x + 1) * 8, (y + 1) * 8, QImage::Format_RGB32);
        image.Picture.fill(Qt::black);
    }
    QPainter painter(&image.Picture);
    painter.drawImage(x * 8, y * 8, gfx.TileBitmap);
}

void CopyStepToFrameGfx(TTilesetAnimData& state, int a, int step)
{
    const QByteArray& frame = *state.Anims.at(a).Frames.at(step);
    // Copies the smaller of the two sizes. Bytes of Data past a short frame keep their previous
    // contents.
    const qsizetype count = std::min<qsizetype>(frame.size(), TGFX::DataSize);
    std::copy_n(frame.constData(), count, reinterpret_cast<char*>(state.FrameGfx.Data.data()));
    state.FrameGfx.ForceRedraw = true;
}

void CopyFrameGfxToStep(TTilesetAnimData& state, int a, int step)
{
    QByteArray& frame = *state.Anims.at(a).Frames.at(step);
    const qsizetype count = std::min<qsizetype>(frame.size(), TGFX::DataSize);
    // Bytes of a frame longer than Data's size keep their contents.
    std::copy_n(reinterpret_cast<const char*>(state.FrameGfx.Data.data()), count, frame.data());
}
