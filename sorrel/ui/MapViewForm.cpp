// SPDX-License-Identifier: GPL-2.0-or-later
#include "MapViewForm.h"

#include "CommandGuard.h"
#include "MapCanvas.h"

#include "maps/MapGif.h"
#include "rom/FileChooser.h"
#include "rom/Messages.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Builds the map view window: a filterable list of maps on the left, and on the right the chosen
// map drawn by a TMapCanvas from a scene made by the builder handed to SetMaps. Choosing a row,
// changing the border or toggling connections rebuilds that scene in Redraw. While playing, a
// precise timer turns elapsed clock time into game frames and advances the scene's playback,
// repainting only the rectangles it reports changed. The canvas's hover, click, keyboard and
// selection signals come back here to fill the hover line, cycle through a cell's animations and
// scroll the view. The exports take a file name from the injected chooser and pass the shown
// picture, or a freshly built scene, to the PNG and GIF writers.
QString TilesetName(qint32 number)
{
    // A negative number marks a tileset with no number and prints as a dash.
    return number < 0 ? QStringLiteral("-") : QString::number(number);
}

QString MapLine(const TMapEntry& m)
{
    // Example: a 20 by 15 map with tilesets 3 and -1 reads as its Id, its name or "(no name)",
    // then "20 × 15  tilesets 3 + -".
    return QStringLiteral("%1  %2  %3 × %4  tilesets %5 + %6")
        .arg(m.Id(), m.Name.isEmpty() ? QStringLiteral("(no name)") : m.Name)
        .arg(m.Width)
        .arg(m.Height)
        .arg(TilesetName(m.PrimaryNumber), TilesetName(m.SecondaryNumber));
}

QString WriterText(const TTileWriter& w)
{
    const QString side
        = w.Side == TTileCopy::TSide::Primary ? QStringLiteral("primary") : QStringLiteral("secondary");
    // An animation below zero is reported as the tileset's own code rather than as a numbered
    // animation.
    const QString what = w.Animation < 0 ? QStringLiteral("the %1 tileset's own code").arg(side)
                                         : QStringLiteral("%1 animation %2").arg(side).arg(w.Animation);
    // The tile range is inclusive: First 10 with Amount 4 prints "tiles 10-13".
    return QStringLiteral("%1 (tiles %2-%3)").arg(what).arg(w.First).arg(w.First + w.Amount - 1);
}

// The button is owned by parent and carries an object name, so it can be looked up by that name.
QPushButton* Button(QWidget* parent, const QString& text, const char* name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}
} // namespace

TMapViewForm::TMapViewForm(IFileChooser& chooser, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , chooser(chooser)
{
    setObjectName(QStringLiteral("MapViewForm"));
    setWindowTitle(QLatin1String(Caption));
    Txt_Filter = new QLineEdit(this);
    Txt_Filter->setObjectName(QStringLiteral("Txt_Filter"));
    Txt_Filter->setPlaceholderText(QStringLiteral("Filter: name, group.number or tileset"));
    Txt_Filter->setClearButtonEnabled(true);
    Lst_Maps = new QListWidget(this);
    Lst_Maps->setObjectName(QStringLiteral("Lst_Maps"));
    Lbl_Notes = new QLabel(this);
    Lbl_Notes->setObjectName(QStringLiteral("Lbl_Notes"));
    Lbl_Notes->setWordWrap(true);
    Lbl_Shown = new QLabel(QStringLiteral("No map chosen"), this);
    Lbl_Shown->setObjectName(QStringLiteral("Lbl_Shown"));
    Lbl_Shown->setWordWrap(true);
    Spin_Zoom = new QSpinBox(this);
    Spin_Zoom->setObjectName(QStringLiteral("Spin_Zoom"));
    // Zoom runs from 1x to 8x; the start value of 2 matches the canvas's own default zoom.
    Spin_Zoom->setRange(1, 8);
    Spin_Zoom->setValue(2);
    Spin_Zoom->setSuffix(QStringLiteral("x"));
    Spin_Border = new QSpinBox(this);
    Spin_Border->setObjectName(QStringLiteral("Spin_Border"));
    // The border range comes from TMapFrameOptions, and it starts at DefaultBorder.
    Spin_Border->setRange(0, TMapFrameOptions::MaxBorder);
    Spin_Border->setValue(DefaultBorder);
    Chk_Connections = new QCheckBox(QStringLiteral("&Connections"), this);
    Chk_Connections->setObjectName(QStringLiteral("Chk_Connections"));
    Chk_Connections->setChecked(true);
    // The button starts as Pause because wantPlaying starts true; SetPlaying flips its text
    // afterwards.
    Cmd_Play = Button(this, QStringLiteral("&Pause"), "Cmd_Play");
    Cmd_Step = Button(this, QStringLiteral("S&tep"), "Cmd_Step");
    Cmd_Step->setToolTip(QStringLiteral("One game frame on (Pause first)"));
    Lbl_Frame = new QLabel(this);
    Lbl_Frame->setObjectName(QStringLiteral("Lbl_Frame"));
    Cmd_ExportPng = Button(this, QStringLiteral("Export &PNG..."), "Cmd_ExportPng");
    Cmd_ExportPng->setToolTip(
        QStringLiteral("The map as shown: this frame, this zoom, border and connections"));
    Cmd_ExportGif = Button(this, QStringLiteral("Export &GIF..."), "Cmd_ExportGif");
    Cmd_ExportGif->setToolTip(
        QStringLiteral("One whole cycle of the map or of the dragged rectangle, at most %1 frames")
            .arg(TMapGifRequest::MaxFrames));
    canvas = new TMapCanvas(this);
    canvas->setToolTip(
        QStringLiteral("Click: the animation of the cell in the main window; drag: a rectangle for "
                       "Export GIF. Keys: arrows, Space, Esc"));
    ScrBox = new QScrollArea(this);
    ScrBox->setWidget(canvas);
    // With resizing off, the canvas keeps the size it takes from the zoom, and the scroll area
    // scrolls it instead of squeezing it.
    ScrBox->setWidgetResizable(false);
    Lbl_Hover = new QLabel(this);
    Lbl_Hover->setObjectName(QStringLiteral("Lbl_Hover"));
    Lbl_Hover->setWordWrap(true);
    // Room for two lines keeps the layout steady when the hover text wraps.
    Lbl_Hover->setMinimumHeight(Lbl_Hover->fontMetrics().lineSpacing() * 2);
    Lst_Maps->setToolTip(QStringLiteral("F5 reads the maps again, e.g. after Save Animations"));

    // Each label's mnemonic moves focus to its buddy, so Alt+M jumps to the filter.
    const auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(label(QStringLiteral("&Maps:"), Txt_Filter));
    leftLayout->addWidget(Txt_Filter);
    leftLayout->addWidget(Lst_Maps, 1);
    leftLayout->addWidget(Lbl_Notes);
    auto* controls = new QHBoxLayout;
    controls->addWidget(label(QStringLiteral("&Zoom:"), Spin_Zoom));
    controls->addWidget(Spin_Zoom);
    controls->addWidget(label(QStringLiteral("&Border:"), Spin_Border));
    controls->addWidget(Spin_Border);
    controls->addWidget(Chk_Connections);
    controls->addWidget(Cmd_Play);
    controls->addWidget(Cmd_Step);
    controls->addWidget(Lbl_Frame, 1);
    controls->addWidget(Cmd_ExportPng);
    controls->addWidget(Cmd_ExportGif);
    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(Lbl_Shown);
    rightLayout->addLayout(controls);
    rightLayout->addWidget(ScrBox, 1);
    rightLayout->addWidget(Lbl_Hover);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);
    resize(1100, 720);
    // 330 + 770 = 1100, the window width set just above.
    splitter->setSizes({ 330, 770 });

    timer = new QTimer(this);
    timer->setTimerType(Qt::PreciseTimer);
    // At 59.7275 frames per second, a game frame lasts about 16.7 ms. Tick derives the frame from
    // the clock rather than counting timeouts, so a late timeout skips frames instead of slowing
    // the animation.
    timer->setInterval(16);
    connect(timer, &QTimer::timeout, this, &TMapViewForm::Tick);
    connect(Txt_Filter, &QLineEdit::textChanged, this, &TMapViewForm::ApplyFilter);
    // Down from the filter goes on into the list.
    connect(Txt_Filter, &QLineEdit::returnPressed, Lst_Maps, [this] { Lst_Maps->setFocus(); });
    connect(Lst_Maps, &QListWidget::currentRowChanged, this, [this](int row) {
        // A row of -1 arrives when the list is cleared. The item's UserRole holds its index in
        // list.Maps, which stays correct while the filter hides rows.
        if (row < 0)
            return;
        chosen = Lst_Maps->item(row)->data(Qt::UserRole).toInt();
        // Redraw rethrows a builder failure, so it runs inside RunGuarded here.
        RunGuarded(this, [this] { Redraw(); });
    });
    // Zoom needs no new scene; the canvas only rescales.
    connect(Spin_Zoom, &QSpinBox::valueChanged, this, [this](int z) { canvas->SetZoom(z); });
    // Border and connections change how the scene is composed, so the scene is rebuilt.
    connect(Spin_Border, &QSpinBox::valueChanged, this, [this] { RunGuarded(this, [this] { Redraw(); }); });
    connect(Chk_Connections, &QCheckBox::toggled, this, [this] { RunGuarded(this, [this] { Redraw(); }); });
    // The toggle works from wantPlaying, not from the timer, so it also works while the window is
    // hidden and the timer is stopped.
    connect(Cmd_Play, &QPushButton::clicked, this, [this] { SetPlaying(!wantPlaying); });
    connect(Cmd_Step, &QPushButton::clicked, this, [this] {
        // Pausing first keeps the next Tick from moving the frame on from the clock. The step is
        // then exactly one frame past the shown one.
        SetPlaying(false);
        if (scene)
            ShowFrame(scene->Playback->Frame() + 1);
    });
    connect(
        Cmd_ExportPng, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { ExportPng(); }); });
    connect(
        Cmd_ExportGif, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { ExportGif(); }); });
    // Hovered sends (-1, -1) when the pointer leaves, and CellText turns that into an empty line.
    connect(canvas, &TMapCanvas::Hovered, this, [this](QPoint cell) { Lbl_Hover->setText(CellText(cell)); });
    connect(canvas, &TMapCanvas::CellChosen, this, &TMapViewForm::ChooseCell);
    connect(canvas, &TMapCanvas::CurrentMoved, this, [this](const QRect& r) {
        // ensureVisible takes the centre and margins of half the rectangle on each side, so the
        // keyboard's whole cell is scrolled into view.
        ScrBox->ensureVisible(r.center().x(), r.center().y(), r.width(), r.height());
    });
    connect(canvas, &TMapCanvas::SelectionChanged, this, [this](QRect cells) {
        // An empty selection clears the line.
        Lbl_Hover->setText(cells.isEmpty()
                ? QString()
                : QStringLiteral("Selected %1 × %2 metatiles for Export GIF (Esc clears)")
                      .arg(cells.width())
                      .arg(cells.height()));
    });
    // Going through the spin box clamps the zoom to 1..8, and its valueChanged signal passes the
    // zoom on to the canvas.
    const auto stepZoom = [this](int by) { Spin_Zoom->setValue(Spin_Zoom->value() + by); };
    // A platform may bind several sequences to zoom in or out, so one shortcut is made for each.
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::ZoomIn))
        connect(new QShortcut(key, this), &QShortcut::activated, this, [stepZoom] { stepZoom(1); });
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::ZoomOut))
        connect(new QShortcut(key, this), &QShortcut::activated, this, [stepZoom] { stepZoom(-1); });
    // Refresh only emits ReloadWanted; reading the maps and calling SetMaps again is up to whoever
    // listens.
    connect(
        new QShortcut(QKeySequence::Refresh, this), &QShortcut::activated, this, &TMapViewForm::ReloadWanted);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this), &QShortcut::activated, this, [this] {
        Txt_Filter->setFocus();
        Txt_Filter->selectAll();
    });
    // With no scene yet, this empties the frame label and disables Step and both exports.
    UpdateFrameLabel();
}

void TMapViewForm::SetMaps(TMapList maps, TSceneBuilder build)
{
    // The chosen map is remembered by group and number, because its index may mean another map in
    // the new list.
    const TMapEntry* before = ChosenMap();
    const std::optional<std::pair<int, int>> keep
        = before ? std::optional(std::pair(before->Group, before->Number)) : std::nullopt;
    list = std::move(maps);
    builder = std::move(build);
    chosen = -1;
    // If several entries share group and number, the last one wins. With no match the first map is
    // chosen, and an empty list leaves chosen at -1.
    if (keep)
        for (int i = 0; i < list.Maps.size(); ++i)
            if (list.Maps[i].Group == keep->first && list.Maps[i].Number == keep->second)
                chosen = i;
    if (chosen < 0 && !list.Maps.isEmpty())
        chosen = 0;
    Lbl_Notes->setText(list.Notes.join(QLatin1Char('\n')));
    Lbl_Notes->setVisible(!list.Notes.isEmpty());
    // FillList runs with the list's signals blocked, so selecting the chosen row does not redraw;
    // the single redraw happens here.
    FillList();
    Redraw();
}

const TMapEntry* TMapViewForm::ChosenMap() const
{
    // Returns null for -1 or for an index past the end of the list.
    return chosen >= 0 && chosen < list.Maps.size() ? &list.Maps[chosen] : nullptr;
}

bool TMapViewForm::ChooseMap(int group, int number)
{
    // The search walks the list rows, not list.Maps, so that it can make the found row current. A
    // row hidden by the filter is shown again.
    for (int row = 0; row < Lst_Maps->count(); ++row) {
        const TMapEntry& m = list.Maps[Lst_Maps->item(row)->data(Qt::UserRole).toInt()];
        if (m.Group == group && m.Number == number) {
            Lst_Maps->item(row)->setHidden(false);
            // When the row actually changes, currentRowChanged sets chosen and redraws.
            Lst_Maps->setCurrentRow(row);
            return true;
        }
    }
    return false;
}

void TMapViewForm::FillList()
{
    // The blocker stops clearing and refilling from emitting currentRowChanged for every
    // intermediate row.
    const QSignalBlocker block(Lst_Maps);
    Lst_Maps->clear();
    for (int i = 0; i < list.Maps.size(); ++i) {
        auto* item = new QListWidgetItem(MapLine(list.Maps[i]), Lst_Maps);
        item->setData(Qt::UserRole, i);
        if (i == chosen)
            Lst_Maps->setCurrentItem(item);
    }
    // The filter text still in the box is applied to the new rows.
    ApplyFilter(Txt_Filter->text());
}

void TMapViewForm::ApplyFilter(const QString& text)
{
    const QString wanted = text.trimmed();
    for (int row = 0; row < Lst_Maps->count(); ++row) {
        QListWidgetItem* item = Lst_Maps->item(row);
        // The match is a trimmed, case-insensitive substring of the whole row text, so a name,
        // "group.number" or a tileset number all match; an empty filter shows every row.
        item->setHidden(!wanted.isEmpty() && !item->text().contains(wanted, Qt::CaseInsensitive));
    }
}

void TMapViewForm::Redraw()
{
    // The canvas drops its pointer to the playback before the scene that owns the playback is
    // destroyed.
    canvas->SetPlayback(nullptr);
    scene.reset();
    // A new scene restarts ChooseCell's cycling through a cell's animations.
    lastChosenCell = { -1, -1 };
    const TMapEntry* map = ChosenMap();
    if (!map || !builder) {
        // With no maps at all, the notes are shown as the reason.
        Lbl_Shown->setText(list.Maps.isEmpty()
                ? QStringLiteral("No maps: %1").arg(list.Notes.join(QLatin1Char(' ')))
                : QStringLiteral("No map chosen"));
        UpdateFrameLabel();
        return;
    }
    try {
        scene = builder(*map, { Spin_Border->value(), Chk_Connections->isChecked() });
    } catch (...) {
        Lbl_Shown->setText(QStringLiteral("Map %1 cannot be drawn.").arg(map->Id()));
        UpdateFrameLabel();
        // The label is set before rethrowing. The scene stays empty, so UpdateFrameLabel has
        // already disabled Step and the exports.
        throw;
    }
    canvas->SetPlayback(scene->Playback.get());
    canvas->SetZoom(Spin_Zoom->value());
    const QString cycle = scene->Cycle > 0
        ? QStringLiteral("; the picture repeats every %1 frames").arg(scene->Cycle)
        : QString();
    Lbl_Shown->setText(
        QStringLiteral("%1, animations played by %2%3").arg(MapLine(*map), scene->Timing, cycle));
    // Playback of a new scene is timed from frame 0, whatever frame the previous scene had
    // reached.
    startFrame = 0;
    clock.restart();
    UpdateFrameLabel();
}

bool TMapViewForm::Playing() const
{
    // This is false while the form is hidden, even when wantPlaying is true.
    return timer->isActive();
}

void TMapViewForm::SetPlaying(bool on)
{
    // wantPlaying keeps the wish, so showEvent can resume playback later.
    wantPlaying = on;
    Cmd_Play->setText(on ? QStringLiteral("&Pause") : QStringLiteral("&Play"));
    // Nothing more to do when the timer is already in the wanted state, but the button text above
    // is still updated.
    if (on == Playing())
        return;
    // The timer starts only while the form is visible; a hidden form keeps the wish until
    // showEvent.
    if (on && isVisible()) {
        // Timing resumes from the frame on screen, so a pause followed by play continues rather
        // than jumping ahead by the paused time.
        startFrame = scene ? scene->Playback->Frame() : 0;
        clock.restart();
        timer->start();
    } else {
        timer->stop();
    }
    UpdateFrameLabel();
}

void TMapViewForm::Tick()
{
    if (!scene)
        return;
    // frame = startFrame + elapsed ms × 59.7275 / 1000, truncated. For example, startFrame 100
    // with 2000 ms elapsed gives 100 + 119.455, which is 219.
    const qint64 frame = startFrame + qint64(double(clock.elapsed()) * GameFramesPerSecond / 1000.0);
    // The 16 ms timer is slightly faster than a game frame, so some ticks land on the same frame
    // and are skipped.
    if (frame == scene->Playback->Frame())
        return;
    const qint64 before = scene->Playback->Frame();
    // AdvanceTo returns the picture rectangles that changed, and only those are repainted.
    canvas->Changed(scene->Playback->AdvanceTo(frame));
    // The frame number in whole seconds only while playing: a label that changes every frame costs a
    // relayout.
    if (before / 60 != frame / 60)
        UpdateFrameLabel();
}

void TMapViewForm::ShowFrame(qint64 frame)
{
    if (!scene)
        return;
    // Unlike Tick, this updates the label on every call.
    canvas->Changed(scene->Playback->AdvanceTo(frame));
    UpdateFrameLabel();
}

void TMapViewForm::UpdateFrameLabel()
{
    Lbl_Frame->setText(scene ? QStringLiteral("Frame %1").arg(scene->Playback->Frame()) : QString());
    Cmd_Step->setEnabled(scene != nullptr);
    Cmd_ExportPng->setEnabled(scene != nullptr);
    Cmd_ExportGif->setEnabled(scene != nullptr);
}

QList<TTileWriter> TMapViewForm::WritersOfCell(QPoint cell) const
{
    QList<TTileWriter> writers;
    // A negative metatile id yields no writers. The caller must make sure a scene exists.
    const int id = scene->Playback->Grid().MetatileAt(cell.x(), cell.y());
    if (id < 0)
        return writers;
    // The writers of every tile in the metatile are collected once each, in first-seen order.
    // ChooseCell's cycling relies on this order being the same from one click to the next.
    for (const TMetatileEntry& e : scene->Playback->Metatile(id).Entries)
        for (const TTileWriter& w : scene->WritersOfTile(e.Tile()))
            if (!writers.contains(w))
                writers.append(w);
    return writers;
}

QString TMapViewForm::CellText(QPoint cell) const
{
    // Empty when there is no scene, and for the (-1, -1) sent when the pointer leaves.
    if (!scene || cell.x() < 0)
        return QString();
    const TMapGrid& grid = scene->Playback->Grid();
    // The coordinates shown come from grid.MapCell, not from the canvas cell.
    const QPoint at = grid.MapCell(cell.x(), cell.y());
    QString where = QStringLiteral("(%1, %2)").arg(at.x()).arg(at.y());
    switch (grid.KindAt(cell.x(), cell.y())) {
    case TMapGrid::TCell::Backdrop:
        // A backdrop cell stops here, with no metatile details.
        return where + QStringLiteral(": no border, the backdrop");
    case TMapGrid::TCell::Border:
        where += QStringLiteral(" border");
        break;
    case TMapGrid::TCell::Connection:
        if (const TMapConnection* c = grid.ConnectionAt(cell.x(), cell.y()))
            where += QStringLiteral(" in map %1.%2").arg(c->Group).arg(c->Number);
        break;
    case TMapGrid::TCell::Map:
        break;
    }
    const int id = grid.MetatileAt(cell.x(), cell.y());
    const TMetatile& m = scene->Playback->Metatile(id);
    QStringList bottom, top;
    // The line lists EntriesPerLayer tile numbers for the bottom layer and the same number for the
    // top.
    for (int q = 0; q < TMetatile::EntriesPerLayer; ++q) {
        bottom << QString::number(m.Bottom(q).Tile());
        top << QString::number(m.Top(q).Tile());
    }
    QStringList changes;
    for (const TTileWriter& w : WritersOfCell(cell))
        changes << WriterText(w);
    return QStringLiteral("%1: metatile %2, tiles %3 below, %4 on top; %5")
        .arg(where)
        .arg(id)
        .arg(bottom.join(QLatin1Char(' ')), top.join(QLatin1Char(' ')),
            changes.isEmpty() ? QStringLiteral("no animation changes them")
                              : QStringLiteral("changed by ") + changes.join(QStringLiteral(", ")));
}

// A cell may show several animations: each click on it chooses the next.
void TMapViewForm::ChooseCell(QPoint cell)
{
    if (!scene)
        return;
    const QList<TTileWriter> writers = WritersOfCell(cell);
    // With no writers there is nothing to send, so the click only refreshes the hover line.
    if (writers.isEmpty()) {
        Lbl_Hover->setText(CellText(cell));
        return;
    }
    // Repeated clicks on the same cell cycle through its writers: with 3 writers, lastWriter goes
    // 0, 1, 2, 0. A click on another cell starts again at 0.
    lastWriter = cell == lastChosenCell ? (lastWriter + 1) % int(writers.size()) : 0;
    lastChosenCell = cell;
    const TTileWriter& w = writers.at(lastWriter);
    // The writer's side decides whether the primary or the secondary tileset number is reported.
    emit AnimationChosen(
        w.Side == TTileCopy::TSide::Primary ? scene->PrimaryNumber : scene->SecondaryNumber, w.Animation);
}

QString TMapViewForm::ExportName(const QString& extension) const
{
    const TMapEntry* map = ChosenMap();
    QString name
        = map ? QStringLiteral("map %1 %2").arg(map->Id(), map->Name).trimmed() : QStringLiteral("map");
    // Slashes become dashes so the suggested name stays a single path component. For example, Id
    // "1.2" and name "A/B" give "map 1.2 A-B.png"; with no name the trailing space is trimmed.
    return name.replace(QLatin1Char('/'), QLatin1Char('-')) + extension;
}

void TMapViewForm::ExportPng()
{
    if (!scene)
        return;
    TFileDialogRequest request { QStringLiteral("PNG picture (*.png)|*.png"), QStringLiteral(".png"),
        ExportName(QStringLiteral(".png")), 1 };
    const auto choice = chooser.ChooseFileToSave(request);
    if (!choice)
        return;
    // The PNG is the current playback picture at the zoom shown. Any error comes back as text.
    const QString error = WriteMapPng(choice->FileName, scene->Playback->Picture(), Spin_Zoom->value());
    if (!error.isEmpty())
        ShowError(error);
}

void TMapViewForm::ExportGif()
{
    const TMapEntry* map = ChosenMap();
    if (!scene || !map)
        return;
    TFileDialogRequest request { QStringLiteral("Animated GIF (*.gif)|*.gif"), QStringLiteral(".gif"),
        ExportName(QStringLiteral(".gif")), 1 };
    const auto choice = chooser.ChooseFileToSave(request);
    if (!choice)
        return;
    // A scene of its own, so that the view plays on where it is.
    const auto recording = builder(*map, { Spin_Border->value(), Chk_Connections->isChecked() });
    TMapGifRequest gif;
    // A cycle of 0 or less is counted as 1 frame.
    const qint64 cycle = std::max<qint64>(recording->Cycle, 1);
    // From the frame shown once every animation has run a whole cycle.
    gif.First = std::max(scene->Playback->Frame(), recording->Cycle);
    // A cycle longer than MaxFrames is cut to MaxFrames, and the information message below then
    // says so.
    gif.Frames = std::min(cycle, TMapGifRequest::MaxFrames);
    gif.Zoom = Spin_Zoom->value();
    const QRect cells = canvas->Selection();
    gif.Area
        = QRect(cells.topLeft() * TMapPlayback::MetatilePixels, cells.size() * TMapPlayback::MetatilePixels);
    if (const QString error = WriteMapGif(choice->FileName, *recording->Playback, gif); !error.isEmpty())
        ShowError(error);
    else if (cycle > TMapGifRequest::MaxFrames)
        ShowInfo(QStringLiteral("The map repeats every %1 frames; the GIF holds the first %2.")
                     .arg(cycle)
                     .arg(TMapGifRequest::MaxFrames));
}

void TMapViewForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Resumes playback if it was wanted, with the clock restarting from the frame on screen.
    SetPlaying(wantPlaying);
}

// A hidden view costs nothing.
void TMapViewForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The timer stops but wantPlaying is kept, so showing the form again resumes playback.
    timer->stop();
    emit Hidden();
}

void TMapViewForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Activated fires only when this window becomes active, not when it loses activation.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        emit Activated();
}
