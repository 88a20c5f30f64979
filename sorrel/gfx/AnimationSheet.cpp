// SPDX-License-Identifier: GPL-2.0-or-later
#include "AnimationSheet.h"

#include "IndexedTiles.h"

#include <algorithm>

namespace {
// A tile is 8 × 8 pixels.
constexpr int TileSide = 8;
// As for the pictures the program reads.
constexpr qint64 MaxSide = 65535;
// 2^26 pixels is the largest whole sheet.
constexpr qint64 MaxPixels = qint64(1) << 26;
} // namespace

int TSheetLayout::Columns() const
{
    // For example, 5 steps take 5 columns and 20 steps take 8. A negative step count takes 0.
    return std::clamp(Steps, 0, MaxColumns);
}

int TSheetLayout::Rows() const
{
    const int columns = Columns();
    // Rounds up: 20 steps in 8 columns need (20 + 7) / 8 = 3 rows. With 0 columns the result is 0,
    // which avoids dividing by zero.
    return columns == 0 ? 0 : (Steps + columns - 1) / columns;
}

QSize TSheetLayout::CellSize() const
{
    // Negative tile counts count as 0.
    return QSize(std::max(WidthInTiles, 0) * TileSide, std::max(HeightInTiles, 0) * TileSide);
}

QSize TSheetLayout::PixelSize() const
{
    const QSize cell = CellSize();
    return QSize(cell.width() * Columns(), cell.height() * Rows());
}

QPoint TSheetLayout::CellOrigin(int step) const
{
    // At least 1 column avoids a modulo by zero. For step 10 with 8 columns and 16 × 16 cells, the
    // cell is column 2, row 1, so its origin is (32, 16).
    const int columns = std::max(Columns(), 1);
    const QSize cell = CellSize();
    return QPoint(step % columns * cell.width(), step / columns * cell.height());
}

bool TSheetLayout::FitsInOnePicture() const
{
    const qint64 columns = Columns();
    // Computed in 64 bits so large tile counts cannot overflow. For example, 8 columns of 1024
    // tiles are 65536 pixels wide and do not fit.
    const qint64 width = qint64(std::max(WidthInTiles, 0)) * TileSide * columns;
    const qint64 height = qint64(std::max(HeightInTiles, 0)) * TileSide * Rows();
    return width <= MaxSide && height <= MaxSide && width * height <= MaxPixels;
}

TIndexedPicture RenderAnimationSheet(const QList<QByteArray>& frames, const TSheetLayout& layout,
    const std::array<TRgb32, TPalette::ColorCount>& colors)
{
    const QSize size = layout.PixelSize();
    TIndexedPicture sheet(size.width(), size.height(), PaletteEntries(colors));
    // Only steps that have a frame are drawn.
    for (int step = 0; step < layout.Steps && step < frames.size(); ++step) {
        const QPoint at = layout.CellOrigin(step);
        PutTiles(sheet, at.x(), at.y(), frames[step], layout.WidthInTiles, layout.HeightInTiles);
    }
    return sheet;
}

TIndexedPicture RenderSheetCell(const QByteArray& frame, const TSheetLayout& layout,
    const std::array<TRgb32, TPalette::ColorCount>& colors)
{
    const QSize size = layout.CellSize();
    TIndexedPicture cell(size.width(), size.height(), PaletteEntries(colors));
    PutTiles(cell, 0, 0, frame, layout.WidthInTiles, layout.HeightInTiles);
    return cell;
}

TSheetFrames FramesFromSheet(const TIndexedPicture& sheet, const TSheetLayout& layout,
    const QList<std::shared_ptr<QByteArray>>& current)
{
    TSheetFrames result;
    // The 16-colour check comes first, so a bad picture is refused before its size is compared.
    const QString colorFault = CheckSixteenColors(sheet);
    if (!colorFault.isEmpty()) {
        result.Error = colorFault;
        return result;
    }
    const QSize expected = layout.PixelSize();
    // The sheet must match the layout exactly; no cropping or padding is done.
    if (sheet.Width != expected.width() || sheet.Height != expected.height()) {
        result.Error
            = QStringLiteral("The sheet is %1 × %2 pixels, but %3 steps of %4 × %5 tiles need a sheet "
                             "of %6 × %7 pixels. Nothing was changed.")
                  .arg(sheet.Width)
                  .arg(sheet.Height)
                  .arg(layout.Steps)
                  .arg(layout.WidthInTiles)
                  .arg(layout.HeightInTiles)
                  .arg(expected.width())
                  .arg(expected.height());
        return result;
    }
    QList<QByteArray> frames;
    for (int step = 0; step < layout.Steps && step < current.size(); ++step) {
        // Starts from a copy of the current bytes, so TakeTiles overwrites only tiles inside the
        // arrangement. A null entry starts as an empty frame.
        QByteArray frame = current[step] ? *current[step] : QByteArray();
        const QPoint at = layout.CellOrigin(step);
        TakeTiles(sheet, at.x(), at.y(),
            std::span<quint8>(reinterpret_cast<quint8*>(frame.data()), size_t(frame.size())),
            layout.WidthInTiles, layout.HeightInTiles);
        frames.append(frame);
    }
    // Compares every pair of steps. For example, if steps 0 and 3 share a pointer and the sheet
    // draws them differently, everything is refused.
    for (int i = 0; i < frames.size(); ++i)
        for (int j = i + 1; j < frames.size(); ++j)
            if (current[i] && current[i] == current[j] && frames[i] != frames[j]) {
                result.Error = QStringLiteral("Steps %1 and %2 show one and the same image in the ROM, but "
                                              "the sheet draws them differently. Draw them alike. Nothing "
                                              "was changed.")
                                   .arg(i)
                                   .arg(j);
                return result;
            }
    // Frames is filled only once no refusal remains.
    result.Frames = frames;
    return result;
}
