// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "maps/MapScene.h"

#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <memory>

class IFileChooser;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTimer;
class TMapCanvas;

// The Map View: every map of the ROM, and the chosen one drawn as the game
// composes it with its border and connected maps, its animations playing at
// the game's speed. Hovering tells a cell's metatile, its tiles and what
// animates them; a click asks the main window to show that animation.
class TMapViewForm : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* Caption = "Map View";
    static constexpr double GameFramesPerSecond = 59.7275;
    static constexpr int DefaultBorder = 7; // what the game keeps loaded around the map

    using TSceneBuilder = std::function<std::unique_ptr<TMapScene>(const TMapEntry&, TMapFrameOptions)>;

    TMapViewForm(IFileChooser& chooser, QWidget* parent = nullptr);

    // The maps of the open ROM and how to draw one; an empty list with a
    // note when no ROM is open. Keeps the chosen map when it is still there.
    void SetMaps(TMapList maps, TSceneBuilder builder);
    const TMapList& Maps() const { return list; }
    // Chooses map group.number (false when there is none) and draws it.
    bool ChooseMap(int group, int number);
    const TMapEntry* ChosenMap() const;
    const TMapScene* Scene() const { return scene.get(); }
    TMapCanvas* Canvas() const { return canvas; }
    bool Playing() const;
    void SetPlaying(bool on);
    void Tick();
    void ShowFrame(qint64 frame);
    // The hover line for a cell of the grid.
    QString CellText(QPoint cell) const;
    void ExportPng();
    void ExportGif();

signals:
    // A click on a cell: the tileset (-1: not numbered) and the animation
    // (-1: none or the game's own code) that change its metatile.
    void AnimationChosen(qint32 tileset, int animation);
    void Activated();
    void ReloadWanted(); // F5: read the maps again (after Save Animations)
    void Hidden();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FillList();
    void ApplyFilter(const QString& text);
    void Redraw();
    void UpdateFrameLabel();
    void ChooseCell(QPoint cell);
    QList<TTileWriter> WritersOfCell(QPoint cell) const;
    QString ExportName(const QString& extension) const;

    IFileChooser& chooser;
    TMapList list;
    TSceneBuilder builder;
    std::unique_ptr<TMapScene> scene;
    int chosen = -1; // index in list.Maps
    QPoint lastChosenCell { -1, -1 };
    int lastWriter = -1;

    QLineEdit* Txt_Filter = nullptr;
    QListWidget* Lst_Maps = nullptr;
    QLabel* Lbl_Notes = nullptr;
    QLabel* Lbl_Shown = nullptr;
    QSpinBox* Spin_Zoom = nullptr;
    QSpinBox* Spin_Border = nullptr;
    QCheckBox* Chk_Connections = nullptr;
    QPushButton* Cmd_Play = nullptr;
    QPushButton* Cmd_Step = nullptr;
    QLabel* Lbl_Frame = nullptr;
    QPushButton* Cmd_ExportPng = nullptr;
    QPushButton* Cmd_ExportGif = nullptr;
    QScrollArea* ScrBox = nullptr;
    TMapCanvas* canvas = nullptr;
    QLabel* Lbl_Hover = nullptr;
    QTimer* timer = nullptr;
    QElapsedTimer clock;
    bool wantPlaying = true;
    qint64 startFrame = 0;
};
