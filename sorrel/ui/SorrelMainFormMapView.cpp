// SPDX-License-Identifier: GPL-2.0-or-later
// The Map View: the View menu's command, the maps of the open ROM, and a
// click on the map that loads the tileset and selects the animation.
#include "MapViewForm.h"
#include "SorrelMainForm.h"

#include "anim/InstalledRoutine.h"
#include "config/Configuration.h"
#include "maps/GameMaps.h"
#include "rom/Rom.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>

void TSorrelMainForm::AddMapViewAction(QMenu* view)
{
    Act_MapView = view->addAction(QLatin1String(MapViewCaption));
    Act_MapView->setObjectName(QStringLiteral("Act_MapView"));
    Act_MapView->setCheckable(true);
    Act_MapView->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    connect(Act_MapView, &QAction::toggled, this, [this](bool on) { ShowMapView(on); });
}

TMapViewForm* TSorrelMainForm::MapView() const
{
    return mapView.data();
}

void TSorrelMainForm::ShowMapView(bool shown)
{
    // The form is made only on the first show and kept after that, because hiding only makes it
    // invisible, so these connections are made once.
    if (shown && !mapView) {
        mapView = new TMapViewForm(romChooser, this);
        // A click on the map sends the tileset and animation; like every handler here it runs
        // inside RunGuarded.
        connect(mapView, &TMapViewForm::AnimationChosen, this, [this](qint32 tileset, int animation) {
            RunGuarded(this, [&] { ShowMapAnimation(tileset, animation); });
        });
        // Back in the view after Load Rom or Insert Routine: the maps as they are now.
        connect(mapView, &TMapViewForm::Activated, this,
            [this] { RunGuarded(this, [this] { RefreshMapView(); }); });
        connect(mapView, &TMapViewForm::ReloadWanted, this,
            [this] { RunGuarded(this, [this] { RefreshMapView(true); }); });
        // The form hid itself, so the menu check is cleared with the action's signals blocked, and
        // toggled does not call ShowMapView(false) again.
        connect(mapView, &TMapViewForm::Hidden, this, [this] {
            const QSignalBlocker block(Act_MapView);
            Act_MapView->setChecked(false);
        });
    }
    // ShowMapView(false) before the form exists does nothing.
    if (!mapView)
        return;
    // Blocking the action's signals keeps setChecked from calling this method again through
    // toggled.
    const QSignalBlocker block(Act_MapView);
    Act_MapView->setChecked(shown);
    mapView->setVisible(shown);
    if (shown) {
        // The refresh comes after setVisible, because RefreshMapView returns early while the form
        // is hidden.
        RunGuarded(this, [this] { RefreshMapView(); });
        mapView->raise();
        mapView->activateWindow();
    }
}

void TSorrelMainForm::RefreshMapView(bool always)
{
    if (!mapView || !mapView->isVisible())
        return;
    // The key is empty with no ROM; otherwise it is the file name, a bar and the number
    // RecognizeRoutine gives. A change of ROM or of installed routine changes the key and forces a
    // fresh read.
    const QString source = !rom.Opened ? QString()
                                       : rom.FileName + QLatin1Char('|')
            + QString::number(int(RecognizeRoutine(rom, configuration.animate_tiles)));
    if (source == mapViewSource && !always)
        return;
    mapViewSource = source;
    // With no ROM the view gets an empty list with a note and no scene builder.
    if (!rom.Opened) {
        TMapList none;
        none.Notes << QStringLiteral("No ROM is open.");
        mapView->SetMaps(none, nullptr);
        return;
    }
    const TMapList maps = ReadGameMaps(configuration);
    // The builder captures its own copy of maps, so every scene it draws is built from the list
    // read here.
    mapView->SetMaps(maps, [this, maps](const TMapEntry& map, TMapFrameOptions options) {
        return BuildMapScene(configuration, maps, map, options);
    });
}

void TSorrelMainForm::ShowMapAnimation(qint32 tileset, int animation)
{
    // A negative tileset means the map's tileset has no number, so nothing can be loaded.
    if (tileset < 0) {
        ShowStatus(QStringLiteral("That animation's tileset is not in the numbered tileset table"));
        return;
    }
    // Without a usable Load Animations, only the spin box is set and the user is told why.
    if (!Cmd_LoadAnimations->isEnabled()) {
        Spin_TilesetNumber->setValue(tileset);
        ShowStatus(QStringLiteral("Tileset %1: after Insert Routine, Load Animations shows its animations")
                       .arg(tileset));
        return;
    }
    if (state.Tileset.Number != tileset) {
        // The load goes through the button's own click handler. If that load is cancelled or
        // fails, the number stays different and the method stops here.
        Spin_TilesetNumber->setValue(tileset);
        // As the button does it, with the question about unsaved edits.
        Cmd_LoadAnimations->click();
        if (state.Tileset.Number != tileset)
            return;
    }
    // An index outside 0 to Count-1 leaves the selection that loading made, but the window is
    // still raised.
    if (animation >= 0 && animation < state.Count)
        SelectAnimation(animation);
    raise();
    activateWindow();
}
