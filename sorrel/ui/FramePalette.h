// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "gameview/PaletteSlotUse.h"
#include "gfx/Colors.h"

#include <QColor>
#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class TPalette;

// A rectangle filled with its brush colour, with an optional one-pixel frame in
// its pen colour. A left-button click inside it emits Clicked.
class TShape : public QWidget {
    Q_OBJECT

public:
    explicit TShape(QWidget* parent = nullptr);

    QColor BrushColor() const { return brushColor; }
    void SetBrushColor(const QColor& color);
    QColor PenColor() const { return penColor; }
    void SetPenColor(const QColor& color);
    bool Framed() const { return framed; }
    void SetFramed(bool on);

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor brushColor = Qt::white;
    QColor penColor = Qt::black;
    bool framed = false;
    bool pressed = false;
};

// Shows the 16 colours of one palette of a TPalette, lets the user pick the
// palette and the drawing colour, and reports both choices.
class TFrame_Palette : public QWidget {
    Q_OBJECT

public:
    static constexpr int FrameWidth = 152;
    static constexpr int FrameHeight = 64;
    static constexpr int ColorCount = 16;

    explicit TFrame_Palette(QWidget* owner = nullptr);

    // The palette to show. The owner keeps it alive while it is bound; the frame
    // reads through it every time, so later changes to its colours are seen.
    const TPalette* Palette = nullptr;

    quint8 ColorNr() const { return colorNr; }
    void SetColorNr(quint8 n);
    quint8 PaletteNr() const { return paletteNr; }
    // Selects the palette's entry in the drop-down, which shows it at once.
    void SetPaletteNr(quint8 n);

    // Colour ColorNr of palette PaletteNr of the bound palette; while none is
    // bound, the colour the field shows.
    TRgb32 GetColor() const;
    // Shows the bound palette's colours again and reports palette and colour.
    void UpdateColors();

    // Marks the palettes the tileset's metatiles draw the animation with: bold
    // in the drop-down, with the number of uses as the item's tooltip.
    void MarkUsedPalettes(const QList<TPaletteSlotUse>& uses);

    void ColorClick(QObject* sender);
    void Cbo_PaletteChange(QObject* sender);

    QLabel* Lbl_Palette = nullptr;
    QComboBox* Cbo_Palette = nullptr;

signals:
    void OnColorChange(quint8 OldColorNr, quint8 NewColorNr, TRgb32 NewColor);
    void OnPaletteChange(quint8 OldPaletteNr, quint8 NewPaletteNr);

private:
    void CreateColorFields();
    void CreatePaletteChoice();
    void ShowPaletteColors();
    static void Select(TShape* field, bool selected);

    std::array<TShape*, ColorCount> Shp_Color {};
    quint8 colorNr = 0;
    quint8 paletteNr = 0;
};
