#pragma once

#include "gameview/TilesetPlayback.h"

#include <QElapsedTimer>
#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTimer;

// Draws the playback's sheet enlarged, marks the metatiles of the selected
// animation and the keyboard's metatile, and reports clicked metatiles.
class TTilesetCanvas : public QWidget {
    Q_OBJECT

public:
    explicit TTilesetCanvas(QWidget* parent = nullptr);

    void SetPlayback(const TTilesetPlayback* playback);
    void SetZoom(int zoom);
    int Zoom() const { return zoom; }
    void SetMarked(QList<int> metatiles);
    const QList<int>& Marked() const { return marked; }
    int Current() const { return current; }
    // Repaints the sheet rectangles given in sheet pixels.
    void Changed(const QList<QRect>& sheetRects);
    QSize sizeHint() const override;

signals:
    void MetatileChosen(int index);
    // The keyboard's metatile moved to rect (in the canvas's pixels).
    void CurrentMoved(const QRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRect OnScreen(const QRect& sheetRect) const;
    void MoveCurrent(int by);

    const TTilesetPlayback* playback = nullptr;
    int zoom = 2;
    int current = 0; // the keyboard's metatile
    QList<int> marked;
};

// The tileset view: the loaded tileset and the one it is paired with, as the
// game shows them, with every animation playing at the game's speed.
class TTilesetViewForm : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* Caption = "Tileset View";
    static constexpr double GameFramesPerSecond = 59.7275;

    explicit TTilesetViewForm(QWidget* parent = nullptr);

    // description: what is shown, e.g. "Tileset 1 with primary tileset 0".
    void SetPlayback(std::unique_ptr<TTilesetPlayback> playback, const QString& description);
    void SetMarked(QList<int> metatiles);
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
    void Hidden();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void UpdateFrameLabel();

    std::unique_ptr<TTilesetPlayback> playback;
    QLabel* Lbl_Shown = nullptr;
    QLabel* Lbl_Zoom = nullptr;
    QSpinBox* Spin_Zoom = nullptr;
    QPushButton* Cmd_Play = nullptr;
    QLabel* Lbl_Frame = nullptr;
    QScrollArea* ScrBox = nullptr;
    TTilesetCanvas* canvas = nullptr;
    QTimer* timer = nullptr;
    QElapsedTimer clock;
    bool wantPlaying = true;
    qint64 startFrame = 0; // the playback's frame when the clock started
};
