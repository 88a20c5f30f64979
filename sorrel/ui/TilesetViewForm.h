// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "gameview/GameCounts.h"
#include "gameview/SheetTileSelection.h"
#include "gameview/TilesetPlayback.h"

#include <QElapsedTimer>
#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTimer;

// Which tilesets the view shows, for the numbers it tells under the pointer.
struct TTilesetViewSides {
    TGameCounts Counts;
    qint32 Primary = -1; // -1: none shown
    qint32 Secondary = -1;
};

// Draws the playback's sheet enlarged with the line between the primary's
// and the secondary's metatiles, marks the metatiles of the selected
// animation and the keyboard's metatile, tells what lies under the pointer,
// reports clicked metatiles, and keeps the tiles the user selects: a drag
// over tiles (Shift adds to the selection), Ctrl+click or Shift+Space on a
// whole metatile, Escape to clear.
class TTilesetCanvas : public QWidget {
    Q_OBJECT

public:
    explicit TTilesetCanvas(QWidget* parent = nullptr);

    void SetPlayback(const TTilesetPlayback* playback);
    void SetZoom(int zoom);
    int Zoom() const { return zoom; }
    void SetMarked(QList<int> metatiles);
    const QList<int>& Marked() const { return marked; }
    // The selected animation's tiles [first, end), outlined where metatiles show them.
    void SetMarkedTiles(int first, int end);
    void SetSides(const TTilesetViewSides& sides) { this->sides = sides; }
    const TTilesetViewSides& Sides() const { return sides; }
    const TSheetTileSelection& Selection() const { return selection; }
    void ClearSelection();
    // The tiles the selection shows, lowest to highest; empty without a selection.
    TTileRun SelectedRun() const;
    // How many different tiles the selection shows (the run may hold more).
    int SelectedTileCount() const;
    // What lies at a point of the canvas: metatile and tile numbers, tileset, palette slot.
    QString DescribeAt(QPoint point) const;
    // "primary tileset 0": the tileset a BG tile belongs to.
    QString SideOf(int tile) const;
    int Current() const { return current; }
    // Repaints the sheet rectangles given in sheet pixels.
    void Changed(const QList<QRect>& sheetRects);
    QSize sizeHint() const override;

signals:
    void MetatileChosen(int index);
    // The keyboard's metatile moved to rect (in the canvas's pixels).
    void CurrentMoved(const QRect& rect);
    void PointerMoved(const QString& description);
    void SelectionChanged();
    void NewAnimationRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRect OnScreen(const QRect& sheetRect) const;
    void MoveCurrent(int by);
    QPoint CellAt(QPoint point) const; // the sheet's 8 x 8 cell under a canvas point
    void DragTo(QPoint point);
    void PaintSelection(QPainter& painter) const;
    void PaintBoundary(QPainter& painter) const;
    QString SideName(bool secondary) const;

    const TTilesetPlayback* playback = nullptr;
    int zoom = 2;
    int current = 0; // the keyboard's metatile
    QList<int> marked;
    int markedFirst = 0; // the selected animation's tiles, [markedFirst, markedEnd)
    int markedEnd = 0;
    TTilesetViewSides sides;
    TSheetTileSelection selection;
    TSheetTileSelection beforeDrag; // kept by a Shift drag
    bool dragging = false;
    bool dragMoved = false;
    QPoint dragStart; // cell
};

// The tileset view: the loaded tileset and the one it is paired with, as the
// game shows them, with every animation playing at the game's speed.
class TTilesetViewForm : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* Caption = "Tileset View";
    static constexpr double GameFramesPerSecond = 59.7275;
    static constexpr const char* NewAnimationCaption = "New Animation from Selection";

    explicit TTilesetViewForm(QWidget* parent = nullptr);

    // description: what is shown, e.g. "Tileset 1 with primary tileset 0".
    void SetPlayback(std::unique_ptr<TTilesetPlayback> playback, const QString& description);
    // Marks the selected animation's metatiles and tiles and scrolls to them.
    void SetMarked(QList<int> metatiles, int firstTile = 0, int endTile = 0);
    void SetSides(const TTilesetViewSides& sides) { canvas->SetSides(sides); }
    TTilesetCanvas* Canvas() const { return canvas; }
    const TTilesetPlayback* Playback() const { return playback.get(); }
    bool Playing() const;
    void SetPlaying(bool on);
    // Runs the game's frames up to the time that has passed (the timer's work).
    void Tick();
    // Runs the game's frames up to frame and shows it.
    void ShowFrame(qint64 frame);

signals:
    void MetatileChosen(int index);
    void NewAnimationRequested();
    void Hidden();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void UpdateFrameLabel();
    void UpdateSelectionLabel();

    std::unique_ptr<TTilesetPlayback> playback;
    QLabel* Lbl_Shown = nullptr;
    QLabel* Lbl_Zoom = nullptr;
    QSpinBox* Spin_Zoom = nullptr;
    QPushButton* Cmd_Play = nullptr;
    QLabel* Lbl_Frame = nullptr;
    QPushButton* Cmd_NewAnimation = nullptr;
    QLabel* Lbl_Selection = nullptr;
    QLabel* Lbl_Pointer = nullptr; // the view's status line
    QScrollArea* ScrBox = nullptr;
    TTilesetCanvas* canvas = nullptr;
    QTimer* timer = nullptr;
    QElapsedTimer clock;
    bool wantPlaying = true;
    qint64 startFrame = 0; // the playback's frame when the clock started
};
