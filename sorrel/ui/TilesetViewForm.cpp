// SPDX-License-Identifier: GPL-2.0-or-later
#include "TilesetViewForm.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

TTilesetCanvas::TTilesetCanvas(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TilesetCanvas"));
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills every exposed rectangle itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Metatiles"));
    // Tracking makes mouseMoveEvent run without a pressed button, which keeps the pointer
    // description and tooltip up to date.
    setMouseTracking(true);
}

void TTilesetCanvas::SetPlayback(const TTilesetPlayback* p)
{
    // The sheet is not owned here; the form keeps it alive. The current metatile, the selection
    // and any drag all refer to the old sheet, so they are reset.
    playback = p;
    current = 0;
    selection.Clear();
    dragging = false;
    resize(sizeHint());
    update();
}

void TTilesetCanvas::SetZoom(int z)
{
    // Held to 1..8, the same range as the form's zoom spin edit.
    zoom = std::clamp(z, 1, 8);
    resize(sizeHint());
    update();
}

void TTilesetCanvas::SetMarked(QList<int> metatiles)
{
    marked = std::move(metatiles);
    update();
}

void TTilesetCanvas::SetMarkedTiles(int first, int end)
{
    // The range is half-open: paintEvent marks a tile t when markedFirst <= t < markedEnd.
    markedFirst = first;
    markedEnd = end;
    update();
}

void TTilesetCanvas::ClearSelection()
{
    // An empty selection emits no SelectionChanged, so Escape on nothing notifies no one.
    if (selection.IsEmpty())
        return;
    selection.Clear();
    update();
    emit SelectionChanged();
}

TTileRun TTilesetCanvas::SelectedRun() const
{
    return playback ? selection.Run(playback->Sheet(), playback->Vram()) : TTileRun {};
}

int TTilesetCanvas::SelectedTileCount() const
{
    return playback ? int(selection.Tiles(playback->Sheet(), playback->Vram()).size()) : 0;
}

QString TTilesetCanvas::SideName(bool secondary) const
{
    // A negative number means no tileset number is known, which gives "secondary tileset". Number
    // 3 gives "secondary tileset 3".
    const qint32 n = secondary ? sides.Secondary : sides.Primary;
    const QString kind = secondary ? QStringLiteral("secondary") : QStringLiteral("primary");
    return n < 0 ? kind + QStringLiteral(" tileset") : QStringLiteral("%1 tileset %2").arg(kind).arg(n);
}

QString TTilesetCanvas::SideOf(int tile) const
{
    // Tiles at or past the primary tile count belong to the secondary tileset. With 512 primary
    // tiles, tile 511 is primary and tile 512 is secondary.
    return SideName(tile >= sides.Counts.PrimaryTiles);
}

QString TTilesetCanvas::DescribeAt(QPoint point) const
{
    if (!playback)
        return {};
    const TMetatileSheet& sheet = playback->Sheet();
    // Widget pixels divided by zoom give sheet pixels, and SpotAt turns these into a metatile and
    // one of its quarters.
    const TSheetSpot spot = SpotAt(sheet, point / zoom);
    if (!spot.Valid())
        return {};
    const TMetatile& m = sheet.At(spot.Metatile);
    const QString side = SideName(spot.Metatile >= sheet.PrimaryCount());
    const TMetatileEntry bottom = m.Bottom(spot.Quarter);
    const TMetatileEntry top = m.Top(spot.Quarter);
    QString text = QStringLiteral("Metatile %1 of the %2: tile %3 (palette %4)")
                       .arg(sheet.GameNumberOf(spot.Metatile, sides.Counts.PrimaryMetatiles))
                       .arg(side)
                       .arg(bottom.Tile())
                       .arg(bottom.PaletteSlot());
    // The top layer is mentioned only when the spot shows more than one tile.
    if (TilesAt(sheet, playback->Vram(), spot).size() > 1)
        text += QStringLiteral(", over it tile %1 (palette %2)").arg(top.Tile()).arg(top.PaletteSlot());
    // Named only when the tile comes from the other tileset than the metatile.
    if (SideOf(bottom.Tile()) != side)
        text += QStringLiteral("; tile %1 is the %2's").arg(bottom.Tile()).arg(SideOf(bottom.Tile()));
    return text;
}

QSize TTilesetCanvas::sizeHint() const
{
    // Without a sheet the canvas keeps the size of one row of 16-pixel cells.
    return playback ? playback->Sheet().Size() * zoom : QSize(TMetatileSheet::Columns * 16, 16) * zoom;
}

QRect TTilesetCanvas::OnScreen(const QRect& r) const
{
    // Sheet pixels become widget pixels. At zoom 2, (3,4 16x16) becomes (6,8 32x32).
    return { r.topLeft() * zoom, r.size() * zoom };
}

void TTilesetCanvas::Changed(const QList<QRect>& sheetRects)
{
    // Only the sheet areas that the last frame changed are repainted.
    for (const QRect& r : sheetRects)
        update(OnScreen(r));
}

void TTilesetCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The background must be filled by hand because the widget paints opaquely.
    painter.fillRect(event->rect(), palette().window());
    if (!playback)
        return;
    const QImage& image = playback->Sheet().Image();
    // Only the exposed part is scaled: a frame that changes a few metatiles costs only those.
    const QRect exposed = event->rect().intersected(QRect(QPoint(0, 0), image.size() * zoom));
    // The start is rounded down and the size rounded up plus one pixel, so partly exposed sheet
    // pixels at both edges are drawn. At zoom 3, exposed x 10 width 5 gives source x 3 width 3,
    // screen 9..17.
    const QRect source(exposed.left() / zoom, exposed.top() / zoom, (exposed.width() + zoom - 1) / zoom + 1,
        (exposed.height() + zoom - 1) / zoom + 1);
    // The extra pixel can run past the image, so the source is clipped to it.
    const QRect clipped = source.intersected(image.rect());
    painter.drawImage(OnScreen(clipped), image, clipped);
    const TMetatileSheet& sheet = playback->Sheet();
    PaintBoundary(painter);
    painter.setPen(QPen(QColor(255, 255, 0), 2));
    // Marked indices at or past the sheet's count are skipped.
    for (int i : marked)
        if (i < sheet.Count())
            painter.drawRect(OnScreen(sheet.RectOf(i)).adjusted(1, 1, -1, -1));
    // Within them, the places that show the animation's own tiles.
    painter.setPen(QPen(QColor(255, 140, 0), 1));
    // Each quarter gets at most one orange box: the break ends the search at the first tile inside
    // markedFirst..markedEnd.
    for (int i : marked)
        for (int q = 0; q < 4 && i < sheet.Count(); ++q)
            for (int t : TilesAt(sheet, playback->Vram(), { i, q }))
                if (t >= markedFirst && t < markedEnd) {
                    painter.drawRect(OnScreen(SpotRect(sheet, { i, q })).adjusted(2, 2, -3, -3));
                    break;
                }
    PaintSelection(painter);
    // The keyboard's current metatile is outlined only while the canvas has focus.
    if (hasFocus() && current < sheet.Count()) {
        painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
        painter.drawRect(OnScreen(sheet.RectOf(current)).adjusted(0, 0, -1, -1));
    }
}

void TTilesetCanvas::PaintBoundary(QPainter& painter) const
{
    const TMetatileSheet& sheet = playback->Sheet();
    // The line is drawn only when the sheet has both primary and secondary metatiles.
    if (sheet.PrimaryCount() == 0 || sheet.Count() == sheet.PrimaryCount())
        return;
    // The line is drawn at the top of the row of the first secondary metatile.
    const int y = sheet.RectOf(sheet.PrimaryCount()).top() * zoom;
    painter.setPen(QPen(QColor(255, 0, 255), 2));
    painter.drawLine(0, y, width(), y);
}

void TTilesetCanvas::PaintSelection(QPainter& painter) const
{
    const TMetatileSheet& sheet = playback->Sheet();
    painter.setPen(QPen(QColor(0, 255, 255), 1));
    for (const TSheetSpot& spot : selection.Spots())
        if (spot.Metatile < sheet.Count()) {
            const QRect r = OnScreen(SpotRect(sheet, spot));
            painter.fillRect(r, QColor(0, 255, 255, 90));
            painter.drawRect(r.adjusted(0, 0, -1, -1));
        }
}

QPoint TTilesetCanvas::CellAt(QPoint point) const
{
    // A drag may leave the canvas: the cells stay within the sheet.
    const QPoint pixel = point / zoom;
    const QSize cells = playback ? playback->Sheet().Size() / 8 : QSize(1, 1);
    // Cells are 8 sheet pixels. Without a sheet every point falls in cell (0,0).
    return { std::clamp(pixel.x() / 8, 0, std::max(cells.width() - 1, 0)),
        std::clamp(pixel.y() / 8, 0, std::max(cells.height() - 1, 0)) };
}

void TTilesetCanvas::DragTo(QPoint point)
{
    const QPoint cell = CellAt(point);
    // Once the pointer has left the start cell, the gesture counts as a drag even if it comes
    // back.
    dragMoved = dragMoved || cell != dragStart;
    // The selection is rebuilt from its state before the drag on each move, so shrinking the
    // rectangle drops cells again.
    selection = beforeDrag;
    // The two-point QRect includes both corner cells. normalized() lets a drag go up or left.
    selection.AddCells(playback->Sheet(), QRect(dragStart, cell).normalized());
    update();
    emit SelectionChanged();
}

void TTilesetCanvas::mousePressEvent(QMouseEvent* event)
{
    if (!playback || event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    // A point on no metatile starts nothing.
    const int index = playback->Sheet().IndexAt(point / zoom);
    if (index < 0)
        return;
    current = index;
    // Ctrl toggles a whole metatile and starts no drag.
    if (event->modifiers() & Qt::ControlModifier) {
        selection.ToggleMetatile(index);
        update();
        emit SelectionChanged();
        return;
    }
    dragging = true;
    dragMoved = false;
    dragStart = CellAt(point);
    // Shift adds the dragged cells to the existing selection, and a plain press replaces it.
    beforeDrag = (event->modifiers() & Qt::ShiftModifier) ? selection : TSheetTileSelection();
    // The start cell is selected at once, before any move.
    DragTo(point);
}

void TTilesetCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!playback)
        return;
    const QPoint point = event->position().toPoint();
    const QString text = DescribeAt(point);
    // An empty text is emitted too, so the pointer label clears off the sheet.
    emit PointerMoved(text);
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPosition().toPoint(), text, this);
    if (dragging)
        DragTo(point);
}

void TTilesetCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    // A release with no drag started by this canvas is ignored, as after a Ctrl+click.
    if (!playback || event->button() != Qt::LeftButton || !dragging)
        return;
    dragging = false;
    // A click without a drag also selects the animation the metatile shows.
    if (!dragMoved && current < playback->Sheet().Count())
        emit MetatileChosen(current);
}

void TTilesetCanvas::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // The pointer label empties when the pointer leaves.
    emit PointerMoved(QString());
}

void TTilesetCanvas::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* make = menu.addAction(QLatin1String(TTilesetViewForm::NewAnimationCaption));
    // Making an animation needs a non-empty tile run, as Cmd_NewAnimation does.
    make->setEnabled(!SelectedRun().IsEmpty());
    connect(make, &QAction::triggered, this, &TTilesetCanvas::NewAnimationRequested);
    QAction* clear = menu.addAction(QStringLiteral("Clear Selection"));
    clear->setEnabled(!selection.IsEmpty());
    connect(clear, &QAction::triggered, this, &TTilesetCanvas::ClearSelection);
    // exec blocks until the menu closes, so the stack-held menu and its actions outlive the
    // triggered call.
    menu.exec(event->globalPos());
}

void TTilesetCanvas::MoveCurrent(int by)
{
    if (!playback || playback->Sheet().Count() == 0)
        return;
    const QRect before = OnScreen(playback->Sheet().RectOf(current));
    // The clamp keeps the step within the sheet. Home passes -current to reach 0, and End passes
    // Count to land on the last metatile.
    current = std::clamp(current + by, 0, playback->Sheet().Count() - 1);
    // Both the old and the new rectangle are repainted, so the focus outline moves.
    update(before);
    const QRect now = OnScreen(playback->Sheet().RectOf(current));
    update(now);
    // The rectangle is in widget pixels, and the form scrolls it into view.
    emit CurrentMoved(now);
    // What the pointer would tell, for the keyboard's metatile (its top-left tile).
    emit PointerMoved(DescribeAt(now.topLeft()));
}

void TTilesetCanvas::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        return MoveCurrent(-1);
    case Qt::Key_Right:
        return MoveCurrent(1);
    case Qt::Key_Up:
        return MoveCurrent(-TMetatileSheet::Columns);
    case Qt::Key_Down:
        return MoveCurrent(TMetatileSheet::Columns);
    case Qt::Key_Home:
        return MoveCurrent(-current);
    case Qt::Key_End:
        return MoveCurrent(playback ? playback->Sheet().Count() : 0);
    case Qt::Key_Escape:
        return ClearSelection();
    case Qt::Key_Space:
        // Shift+Space toggles the current metatile's selection. Plain Space falls through and acts
        // like Return.
        if (event->modifiers() & Qt::ShiftModifier) {
            if (playback && current < playback->Sheet().Count()) {
                selection.ToggleMetatile(current);
                update();
                emit SelectionChanged();
            }
            return;
        }
        [[fallthrough]];
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (playback && current < playback->Sheet().Count())
            emit MetatileChosen(current);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

TTilesetViewForm::TTilesetViewForm(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TilesetViewForm"));
    setWindowTitle(QLatin1String(Caption));
    Lbl_Shown = new QLabel(QStringLiteral("No tileset loaded"), this);
    Lbl_Shown->setObjectName(QStringLiteral("Lbl_Shown"));
    Lbl_Zoom = new QLabel(QStringLiteral("&Zoom:"), this);
    Spin_Zoom = new QSpinBox(this);
    Spin_Zoom->setObjectName(QStringLiteral("Spin_Zoom"));
    Spin_Zoom->setRange(1, 8);
    Spin_Zoom->setValue(2);
    Spin_Zoom->setSuffix(QStringLiteral("x"));
    Lbl_Zoom->setBuddy(Spin_Zoom);
    Cmd_Play = new QPushButton(QStringLiteral("&Pause"), this);
    Cmd_Play->setObjectName(QStringLiteral("Cmd_Play"));
    Lbl_Frame = new QLabel(this);
    Lbl_Frame->setObjectName(QStringLiteral("Lbl_Frame"));
    Cmd_NewAnimation = new QPushButton(QLatin1String(NewAnimationCaption), this);
    Cmd_NewAnimation->setObjectName(QStringLiteral("Cmd_NewAnimation"));
    Cmd_NewAnimation->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    Cmd_NewAnimation->setToolTip(QStringLiteral("Makes the selected tiles a new animation of the loaded "
                                                "tileset, every step a copy of them as shown now (Ctrl+N)"));
    Cmd_NewAnimation->setEnabled(false);
    Lbl_Selection = new QLabel(this);
    Lbl_Selection->setObjectName(QStringLiteral("Lbl_Selection"));
    Lbl_Selection->setWordWrap(true);
    Lbl_Pointer = new QLabel(this);
    Lbl_Pointer->setObjectName(QStringLiteral("Lbl_Pointer"));
    Lbl_Pointer->setFrameShape(QFrame::StyledPanel);
    canvas = new TTilesetCanvas(this);
    ScrBox = new QScrollArea(this);
    ScrBox->setWidget(canvas);
    // The canvas keeps the size it sets itself through sizeHint, and the scroll area scrolls it.
    ScrBox->setWidgetResizable(false);
    auto* controls = new QHBoxLayout;
    controls->addWidget(Lbl_Zoom);
    controls->addWidget(Spin_Zoom);
    controls->addWidget(Cmd_Play);
    controls->addWidget(Lbl_Frame, 1);
    auto* making = new QHBoxLayout;
    making->addWidget(Cmd_NewAnimation);
    making->addWidget(Lbl_Selection, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Lbl_Shown);
    layout->addLayout(controls);
    layout->addWidget(ScrBox, 1);
    layout->addLayout(making);
    layout->addWidget(Lbl_Pointer);
    resize(canvas->sizeHint().width() + 60, 560);

    timer = new QTimer(this);
    // A tick about every 16 ms only polls: Tick derives the frame from the elapsed clock, so late
    // or missed ticks do not slow the animation.
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(16);
    connect(timer, &QTimer::timeout, this, &TTilesetViewForm::Tick);
    connect(Spin_Zoom, &QSpinBox::valueChanged, this, [this](int z) { canvas->SetZoom(z); });
    // This toggles the wanted state, which a hidden form keeps until it is shown.
    connect(Cmd_Play, &QPushButton::clicked, this, [this] { SetPlaying(!wantPlaying); });
    connect(canvas, &TTilesetCanvas::MetatileChosen, this, &TTilesetViewForm::MetatileChosen);
    connect(canvas, &TTilesetCanvas::NewAnimationRequested, this, &TTilesetViewForm::NewAnimationRequested);
    connect(Cmd_NewAnimation, &QPushButton::clicked, this, &TTilesetViewForm::NewAnimationRequested);
    connect(canvas, &TTilesetCanvas::SelectionChanged, this, &TTilesetViewForm::UpdateSelectionLabel);
    connect(canvas, &TTilesetCanvas::PointerMoved, Lbl_Pointer, &QLabel::setText);
    connect(canvas, &TTilesetCanvas::CurrentMoved, this, [this](const QRect& r) {
        ScrBox->ensureVisible(r.center().x(), r.center().y(), r.width(), r.height());
    });
    // Zoom keys as in the main window's preview.
    const auto stepZoom = [this](int by) { Spin_Zoom->setValue(Spin_Zoom->value() + by); };
    // Each platform binding of the zoom keys gets its own shortcut.
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::ZoomIn))
        connect(new QShortcut(key, this), &QShortcut::activated, this, [stepZoom] { stepZoom(1); });
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::ZoomOut))
        connect(new QShortcut(key, this), &QShortcut::activated, this, [stepZoom] { stepZoom(-1); });
}

void TTilesetViewForm::SetPlayback(std::unique_ptr<TTilesetPlayback> p, const QString& description)
{
    // The canvas lets go of the old playback before the move assignment destroys it, so the canvas
    // never holds a freed pointer.
    canvas->SetPlayback(nullptr);
    playback = std::move(p);
    canvas->SetPlayback(playback.get());
    Lbl_Shown->setText(description);
    // Tick counts from frame 0 of the new playback, starting now.
    startFrame = 0;
    clock.restart();
    UpdateFrameLabel();
    UpdateSelectionLabel();
}

void TTilesetViewForm::SetMarked(QList<int> metatiles, int firstTile, int endTile)
{
    canvas->SetMarked(std::move(metatiles));
    canvas->SetMarkedTiles(firstTile, endTile);
    if (!playback || canvas->Marked().isEmpty())
        return;
    QRect shown = playback->Sheet().RectOf(canvas->Marked().first());
    // Sheet pixels are scaled by zoom into canvas pixels, as OnScreen does, before scrolling the
    // first marked metatile into view.
    shown = QRect(shown.topLeft() * canvas->Zoom(), shown.size() * canvas->Zoom());
    ScrBox->ensureVisible(shown.center().x(), shown.center().y(), shown.width(), shown.height());
}

void TTilesetViewForm::UpdateSelectionLabel()
{
    const TTileRun run = canvas->SelectedRun();
    Cmd_NewAnimation->setEnabled(!run.IsEmpty());
    if (run.IsEmpty()) {
        Lbl_Selection->setText(QStringLiteral("Drag over tiles, or Ctrl+click metatiles, to select tiles"));
        return;
    }
    const QString first = canvas->SideOf(run.First);
    const QString last = canvas->SideOf(run.Last());
    const QString tiles = run.Amount == 1 ? QStringLiteral("Tile %1 (1 tile)").arg(run.First)
                                          : QStringLiteral("Tiles %1 to %2 (%3 tiles)")
                                                .arg(run.First)
                                                .arg(run.Last())
                                                .arg(run.Amount);
    QString text = first == last ? QStringLiteral("%1 of the %2").arg(tiles, first)
                                 : QStringLiteral("%1, from the %2 into the %3").arg(tiles, first, last);
    // An animation replaces a run of tiles: the ones between the selected go with them.
    if (const int between = run.Amount - canvas->SelectedTileCount(); between > 0)
        text += QStringLiteral("; with %1 tile%2 between them that %3 not selected")
                    .arg(between)
                    .arg(between == 1 ? "" : "s")
                    .arg(between == 1 ? "is" : "are");
    Lbl_Selection->setText(text);
}

bool TTilesetViewForm::Playing() const
{
    // The timer decides this, not wantPlaying, so a hidden form that wants to play does not count
    // as playing.
    return timer->isActive();
}

void TTilesetViewForm::SetPlaying(bool on)
{
    // Recorded even while hidden, so showEvent can start playing later.
    wantPlaying = on;
    Cmd_Play->setText(on ? QStringLiteral("&Pause") : QStringLiteral("&Play"));
    if (on == Playing())
        return;
    if (on && isVisible()) {
        // Playback resumes from the frame it stopped at. Restarting the clock leaves the paused
        // time uncounted.
        startFrame = playback ? playback->Frame() : 0;
        clock.restart();
        timer->start();
    } else {
        // This is also reached for on while hidden. The timer stays off, and only the label is
        // refreshed.
        timer->stop();
        UpdateFrameLabel();
    }
}

void TTilesetViewForm::Tick()
{
    if (!playback)
        return;
    // Elapsed milliseconds become game frames from startFrame, rounded down. 1500 ms add 1.5 times
    // GameFramesPerSecond.
    const qint64 frame = startFrame + qint64(double(clock.elapsed()) * GameFramesPerSecond / 1000.0);
    // A tick inside the same game frame changes nothing.
    if (frame == playback->Frame())
        return;
    const qint64 before = playback->Frame();
    // AdvanceTo returns the changed sheet areas, and only those are repainted.
    canvas->Changed(playback->AdvanceTo(frame));
    // The frame number in whole seconds only: a label that changes every frame costs a relayout each time.
    if (before / 60 != frame / 60)
        UpdateFrameLabel();
}

void TTilesetViewForm::ShowFrame(qint64 frame)
{
    if (!playback)
        return;
    // A jump to a given frame repaints and updates the label at once, whether or not the form is
    // playing.
    canvas->Changed(playback->AdvanceTo(frame));
    UpdateFrameLabel();
}

void TTilesetViewForm::UpdateFrameLabel()
{
    Lbl_Frame->setText(playback ? QStringLiteral("Frame %1").arg(playback->Frame()) : QString());
}

void TTilesetViewForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // wantPlaying survives hiding, so showing the form again resumes playback if it was wanted.
    SetPlaying(wantPlaying);
}

// A hidden view costs nothing.
void TTilesetViewForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Only the timer stops. wantPlaying is kept for the next show.
    timer->stop();
    emit Hidden();
}
