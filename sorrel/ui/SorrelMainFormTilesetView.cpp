// SPDX-License-Identifier: GPL-2.0-or-later
// The game's palettes for the loaded tileset (the palette slot its metatiles
// use, a secondary's primary palettes from the tileset the maps pair it with)
// and the tileset view that plays the tileset's animations as the game does.
#include "FramePalette.h"
#include "SorrelMainForm.h"
#include "TilesetViewForm.h"

#include "anim/InstalledRoutine.h"
#include "anim/TilesetLoading.h"
#include "config/Configuration.h"
#include "gameview/GameCounts.h"
#include "gameview/GamePalettes.h"
#include "gameview/TilesetScene.h"
#include "rom/Errors.h"
#include "rom/Rom.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>

void TSorrelMainForm::CreateViewMenu()
{
    // Ctrl+Shift+T toggles the view's checkable action; each toggle goes to ShowTilesetView with
    // the new state.
    QMenu* view = MainMenu->addMenu(QStringLiteral("&View"));
    Act_TilesetView = view->addAction(QLatin1String(TilesetViewCaption));
    Act_TilesetView->setObjectName(QStringLiteral("Act_TilesetView"));
    Act_TilesetView->setCheckable(true);
    Act_TilesetView->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    connect(Act_TilesetView, &QAction::toggled, this, [this](bool on) { ShowTilesetView(on); });
    // Filled at once: before any tileset is loaded, loadedPairs is empty and the submenu holds
    // only the disabled placeholder entry.
    Mnu_PairedTileset = view->addMenu(QLatin1String(PairedTilesetCaption));
    Mnu_PairedTileset->setObjectName(QStringLiteral("Mnu_PairedTileset"));
    FillPairedTilesetMenu();
    AddMapViewAction(view);
}

TTilesetViewForm* TSorrelMainForm::TilesetView() const
{
    // Null until the view is first shown, since ShowTilesetView creates it only on a show.
    return tilesetView.data();
}

void TSorrelMainForm::ShowTilesetView(bool shown)
{
    // Created lazily on the first show, and its signals are connected only then, so repeated shows
    // never add duplicate connections.
    if (shown && !tilesetView) {
        tilesetView = new TTilesetViewForm(this);
        connect(tilesetView, &TTilesetViewForm::MetatileChosen, this,
            [this](int index) { RunGuarded(this, [&] { TilesetViewMetatileChosen(index); }); });
        connect(tilesetView, &TTilesetViewForm::NewAnimationRequested, this,
            [this] { RunGuarded(this, [this] { NewAnimationFromSelection(); }); });
        // Before Load Animations the view shows the tileset typed in the main window.
        connect(Spin_TilesetNumber, &QSpinBox::valueChanged, tilesetView, [this] {
            // The view is the connection's context object, so this connection ends with the view.
            // It refreshes only while no tileset is loaded (number below zero); otherwise the
            // loaded tileset stays shown.
            if (state.Tileset.Number < 0)
                RunGuarded(this, [this] { RefreshTilesetView(); });
        });
        // Closed by its own title bar: the menu's check follows.
        connect(tilesetView, &TTilesetViewForm::Hidden, this, [this] {
            // Blocked so that unchecking the action does not re-enter ShowTilesetView through
            // toggled.
            const QSignalBlocker block(Act_TilesetView);
            Act_TilesetView->setChecked(false);
        });
    }
    // Hiding a view that was never created does nothing.
    if (!tilesetView)
        return;
    const QSignalBlocker block(Act_TilesetView);
    Act_TilesetView->setChecked(shown);
    tilesetView->setVisible(shown);
    if (shown) {
        // The refresh comes after setVisible, because RefreshTilesetView returns early while the
        // view is hidden.
        RunGuarded(this, [this] { RefreshTilesetView(); });
        tilesetView->raise();
        tilesetView->activateWindow();
    }
}

qint32 TSorrelMainForm::PairedTileset() const
{
    // A pair's partner is whichever side is not the loaded tileset. For example, with tileset 5
    // loaded and pairs (0,5) and (1,5), a chosenPartner of 1 gives 1, while a chosenPartner of 7,
    // which is in no pair, falls back to the first pair's 0. With no pairs the result is -1.
    const qint32 n = state.Tileset.Number;
    const auto partnerIn = [n](const TTilesetPair& p) { return p.Primary == n ? p.Secondary : p.Primary; };
    for (const TTilesetPair& p : loadedPairs)
        if (partnerIn(p) == chosenPartner)
            return chosenPartner;
    return loadedPairs.isEmpty() ? -1 : partnerIn(loadedPairs.first());
}

void TSorrelMainForm::ChoosePairedTileset(qint32 n)
{
    // The order matters: remember the choice, re-read the pairs and palettes, rebuild the menu so
    // its check follows, then redraw and refresh the view.
    chosenPartner = n;
    ReadGameView();
    FillPairedTilesetMenu();
    if (SelectedHeader()) {
        Frame_Palette->UpdateColors();
        RedrawPreview();
        RedrawSelectedTile();
    }
    RefreshTilesetView();
}

void TSorrelMainForm::ReadGameView()
{
    loadedMetatiles = MetatilesOf(configuration, state.Tileset);
    // A tileset number below zero means nothing is loaded, so there are no pairs.
    loadedPairs = state.Tileset.Number < 0 ? QList<TTilesetPair>()
                                           : PairsOfTileset(configuration, state.Tileset.Number);
    // Only a secondary tileset takes primary palettes from its partner; a primary keeps its own
    // palettes.
    if (state.Tileset.Header.Secondary == 0)
        return;
    try {
        LoadPrimaryPalettesOfPair(configuration, PairedTileset(), state.Palette);
    } catch (const EVarkoError& e) {
        // A primary whose palettes cannot be read lends none; the tileset itself is loaded.
        ShowStatus(QStringLiteral("The palettes of tileset %1 cannot be read: %2")
                       .arg(PairedTileset())
                       .arg(e.Message()));
    }
}

void TSorrelMainForm::FillPairedTilesetMenu()
{
    if (!Mnu_PairedTileset)
        return;
    // Rebuilt from scratch on each call. The action group makes the entries exclusive.
    Mnu_PairedTileset->clear();
    if (loadedPairs.isEmpty()) {
        Mnu_PairedTileset->addAction(QStringLiteral("No map pairs the loaded tileset"))->setEnabled(false);
        return;
    }
    auto* group = new QActionGroup(Mnu_PairedTileset);
    const qint32 n = state.Tileset.Number;
    const qint32 shown = PairedTileset();
    for (const TTilesetPair& p : loadedPairs) {
        // When the loaded tileset is the pair's secondary, the partner is listed as primary. For
        // example, with tileset 5 loaded and pair (0,5) used by 3 maps, the entry reads "Primary
        // tileset 0 (3 maps)"; with 1 map the "s" is dropped.
        const bool partnerIsPrimary = p.Secondary == n;
        const qint32 partner = partnerIsPrimary ? p.Primary : p.Secondary;
        QAction* a = Mnu_PairedTileset->addAction(
            QStringLiteral("%1 tileset %2 (%3 map%4)")
                .arg(partnerIsPrimary ? QStringLiteral("Primary") : QStringLiteral("Secondary"))
                .arg(partner)
                .arg(p.Maps)
                .arg(p.Maps == 1 ? "" : "s"));
        a->setCheckable(true);
        // The check follows PairedTileset, so a choice that is in no pair shows the fallback entry
        // checked.
        a->setChecked(partner == shown);
        group->addAction(a);
        connect(a, &QAction::triggered, this,
            [this, partner] { RunGuarded(this, [&] { ChoosePairedTileset(partner); }); });
    }
}

void TSorrelMainForm::ChooseGamePalette(int n)
{
    // The palette slots used by the loaded metatiles for animation n are marked. When there are
    // any, the default slot is set with the frame's signals blocked, so CurrentColor is read back
    // by hand.
    const QList<TPaletteSlotUse> uses = PaletteSlotsOf(loadedMetatiles, state.Headers.at(n));
    Frame_Palette->MarkUsedPalettes(uses);
    if (!uses.isEmpty()) {
        const QSignalBlocker block(Frame_Palette);
        Frame_Palette->SetPaletteNr(quint8(DefaultPaletteSlot(uses)));
        CurrentColor = Frame_Palette->GetColor();
    }
}

TRoutineTiming TSorrelMainForm::InstalledTiming() const
{
    // When the installed routine's timing is exact, LoadedLength takes the counter length held in
    // state.
    TRoutineTiming timing = RoutineTimingOf(rom, configuration);
    if (timing.Exact)
        timing.LoadedLength = state.CounterLength;
    return timing;
}

void TSorrelMainForm::RefreshTilesetView()
{
    if (!tilesetView || !tilesetView->isVisible())
        return;
    if (!rom.Opened) {
        tilesetView->SetPlayback(nullptr, QStringLiteral("No ROM is open"));
        return;
    }
    // With a tileset loaded, the view shows state itself with its animations, and the marks are
    // updated only if that display succeeded.
    if (state.Tileset.Number >= 0) {
        if (ShowInTilesetView(state, PairedTileset(), InstalledTiming(), QString()))
            UpdateTilesetViewMarks();
        return;
    }
    // Before Load Animations: the tileset of the spin box as it stands, without animations.
    const auto shown = std::make_unique<TTilesetAnimData>();
    const qint32 n = Spin_TilesetNumber->value();
    try {
        LoadTileset(configuration, n, shown->Tileset, shown->Palette);
    } catch (const EVarkoError& e) {
        tilesetView->SetPlayback(
            nullptr, QStringLiteral("Tileset %1 cannot be shown: %2").arg(n).arg(e.Message()));
        return;
    }
    const QList<TTilesetPair> pairs = PairsOfTileset(configuration, n);
    // This is the same partner rule as PairedTileset, but always from the first pair, because no
    // user choice applies before loading.
    const qint32 partner = pairs.isEmpty() ? -1
        : pairs.first().Primary == n       ? pairs.first().Secondary
                                           : pairs.first().Primary;
    // A default timing with only GameCode taken from the ROM; GameCode also picks which note is
    // shown.
    TRoutineTiming timing;
    timing.GameCode = RoutineTimingOf(rom, configuration).GameCode;
    ShowInTilesetView(*shown, partner, timing,
        timing.GameCode ? QStringLiteral(", as the game's own code plays it")
                        : QStringLiteral("; Load Animations plays its animations"));
}

bool TSorrelMainForm::ShowInTilesetView(
    const TTilesetAnimData& shown, qint32 partner, const TRoutineTiming& timing, const QString& note)
{
    const bool secondary = shown.Tileset.Header.Secondary != 0;
    // kind names the partner's side: a secondary is paired with a primary tileset, and a primary
    // with a secondary.
    const QString kind = secondary ? QStringLiteral("primary") : QStringLiteral("secondary");
    const QString with = partner < 0 ? QStringLiteral(" (no map pairs it with a %1 tileset)").arg(kind)
                                     : QStringLiteral(" with %1 tileset %2").arg(kind).arg(partner);
    TTilesetViewSides sides;
    sides.Counts = GameCountsOf(rom.RomType);
    // Primary and Secondary always hold the tileset of that kind, with -1 on the side that has no
    // partner.
    sides.Primary = secondary ? partner : shown.Tileset.Number;
    sides.Secondary = secondary ? shown.Tileset.Number : partner;
    tilesetView->SetSides(sides);
    // On an EVarkoError the view gets a null playback and the message; the false result lets the
    // caller skip updating the marks.
    try {
        tilesetView->SetPlayback(BuildTilesetPlayback(configuration, shown, partner, timing),
            QStringLiteral("Tileset %1%2%3").arg(shown.Tileset.Number).arg(with, note));
        return true;
    } catch (const EVarkoError& e) {
        // The view tells what it cannot show; the command that refreshed it goes on.
        tilesetView->SetPlayback(nullptr,
            QStringLiteral("Tileset %1 cannot be shown%2: %3")
                .arg(shown.Tileset.Number)
                .arg(with, e.Message()));
        return false;
    }
}

void TSorrelMainForm::UpdateTilesetViewMarks()
{
    if (!tilesetView || !tilesetView->Playback())
        return;
    const TAnimHeader* h = SelectedHeader();
    // With no selected header, or a header flagged isPalette, every mark is cleared.
    if (!h || h->Has(AnimFlag::isPalette)) {
        tilesetView->SetMarked({});
        return;
    }
    // end is exclusive: StartTile 640 with TileAmount 4 covers tiles 640 to 643, so end is 644.
    const int end = h->StartTile + h->TileAmount;
    tilesetView->SetMarked(tilesetView->Playback()->Sheet().MetatilesShowing(h->StartTile, end), h->StartTile, end);
}

// A metatile may show several animations: each click on it selects the next.
void TSorrelMainForm::TilesetViewMetatileChosen(int index)
{
    // Clicks are ignored while the step bar is disabled, as it is in tile edit mode.
    if (!tilesetView || !tilesetView->Playback() || !SBar_AnimStep->isEnabled())
        return;
    const TMetatile& m = tilesetView->Playback()->Sheet().At(index);
    QList<int> shown;
    // Indices are taken in rising order, which upper_bound below relies on; only the first
    // min(Count, Headers.size()) headers are checked.
    for (int i = 0; i < std::min<int>(state.Count, state.Headers.size()); ++i) {
        const TAnimHeader& h = state.Headers.at(i);
        if (h.Has(AnimFlag::isPalette))
            continue;
        for (const TMetatileEntry& e : m.Entries)
            if (e.Tile() >= h.StartTile && e.Tile() < h.StartTile + h.TileAmount) {
                shown.append(i);
                break;
            }
    }
    if (shown.isEmpty()) {
        ShowStatus(
            QStringLiteral("That metatile shows no animation of tileset %1").arg(state.Tileset.Number));
        return;
    }
    // The selection cycles through the matches. For example, with matches {1,4,6}, selection 4
    // moves to 6, selection 6 wraps to 1, and selection 2, which is not a match, goes to 1.
    const auto next = std::upper_bound(shown.cbegin(), shown.cend(), int(state.Selected));
    SelectAnimation(next == shown.cend() || !shown.contains(state.Selected) ? shown.first() : *next);
}
