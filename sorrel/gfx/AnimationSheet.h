// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "IndexedPng.h"
#include "Palette.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QSize>
#include <array>
#include <memory>

// All steps of one animation in one picture of colour numbers: each step a
// cell of the preview's arrangement (Width x Height tiles), side by side,
// continuing in further rows when there are more steps than fit in one.
struct TSheetLayout {
    static constexpr int MaxColumns = 8; // wide enough for most animations, narrow enough to view

    int Steps = 0;
    int WidthInTiles = 0;
    int HeightInTiles = 0;

    int Columns() const;
    int Rows() const;
    QSize CellSize() const; // pixels
    QSize PixelSize() const;
    QPoint CellOrigin(int step) const;
    bool IsEmpty() const { return PixelSize().isEmpty(); }
    // Small enough to hold in memory and to write as one PNG or GIF.
    bool FitsInOnePicture() const;
};

// One frame per step; tiles a frame lacks show colour 0, tiles of a frame
// beyond the arrangement are not in the sheet.
TIndexedPicture RenderAnimationSheet(const QList<QByteArray>& frames, const TSheetLayout& layout,
    const std::array<TRgb32, TPalette::ColorCount>& colors);

// One step's cell on its own, for the frames of an animated picture.
TIndexedPicture RenderSheetCell(const QByteArray& frame, const TSheetLayout& layout,
    const std::array<TRgb32, TPalette::ColorCount>& colors);

struct TSheetFrames {
    QList<QByteArray> Frames; // the new bytes of every step, each the size of its current frame
    QString Error; // the refusal when not empty; then Frames is empty
};

// Takes the frames back out of a sheet. current holds every step's frame;
// steps that hold one frame together (the same pointer) must get the same
// pixels, since the ROM keeps that frame once. Tiles of a frame beyond the
// arrangement keep their bytes.
TSheetFrames FramesFromSheet(const TIndexedPicture& sheet, const TSheetLayout& layout,
    const QList<std::shared_ptr<QByteArray>>& current);
