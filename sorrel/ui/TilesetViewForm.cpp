#include "TilesetViewForm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

TTilesetCanvas::TTilesetCanvas(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TilesetCanvas"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Metatiles"));
}

void TTilesetCanvas::SetPlayback(const TTilesetPlayback* p)
{
    playback = p;
    current = 0;
    resize(sizeHint());
    update();
}

void TTilesetCanvas::SetZoom(int z)
{
    zoom = std::clamp(z, 1, 8);
    resize(sizeHint());
    update();
}

void TTilesetCanvas::SetMarked(QList<int> metatiles)
{
    marked = std::move(metatiles);
    update();
}

QSize TTilesetCanvas::sizeHint() const
{
    return playback ? playback->Sheet().Size() * zoom : QSize(TMetatileSheet::Columns * 16, 16) * zoom;
}

QRect TTilesetCanvas::OnScreen(const QRect& r) const
{
    return { r.topLeft() * zoom, r.size() * zoom };
}

void TTilesetCanvas::Changed(const QList<QRect>& sheetRects)
{
    for (const QRect& r : sheetRects)
        update(OnScreen(r));
}

void TTilesetCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().window());
    if (!playback)
        return;
    const QImage& image = playback->Sheet().Image();
    // Only the exposed part is scaled: a frame that changes a few metatiles costs only those.
    const QRect exposed = event->rect().intersected(QRect(QPoint(0, 0), image.size() * zoom));
    const QRect source(exposed.left() / zoom, exposed.top() / zoom, (exposed.width() + zoom - 1) / zoom + 1,
        (exposed.height() + zoom - 1) / zoom + 1);
    const QRect clipped = source.intersected(image.rect());
    painter.drawImage(OnScreen(clipped), image, clipped);
    const TMetatileSheet& sheet = playback->Sheet();
    painter.setPen(QPen(QColor(255, 255, 0), 2));
    for (int i : marked)
        if (i < sheet.Count())
            painter.drawRect(OnScreen(sheet.RectOf(i)).adjusted(1, 1, -1, -1));
    if (hasFocus() && current < sheet.Count()) {
        painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
        painter.drawRect(OnScreen(sheet.RectOf(current)).adjusted(0, 0, -1, -1));
    }
}

void TTilesetCanvas::mousePressEvent(QMouseEvent* event)
{
    if (!playback || event->button() != Qt::LeftButton)
        return;
    const int index = playback->Sheet().IndexAt(event->position().toPoint() / zoom);
    if (index < 0)
        return;
    current = index;
    update();
    emit MetatileChosen(index);
}

void TTilesetCanvas::MoveCurrent(int by)
{
    if (!playback || playback->Sheet().Count() == 0)
        return;
    const QRect before = OnScreen(playback->Sheet().RectOf(current));
    current = std::clamp(current + by, 0, playback->Sheet().Count() - 1);
    update(before);
    update(OnScreen(playback->Sheet().RectOf(current)));
    emit CurrentMoved(OnScreen(playback->Sheet().RectOf(current)));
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
    case Qt::Key_Space:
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
    canvas = new TTilesetCanvas(this);
    ScrBox = new QScrollArea(this);
    ScrBox->setWidget(canvas);
    ScrBox->setWidgetResizable(false);
    auto* controls = new QHBoxLayout;
    controls->addWidget(Lbl_Zoom);
    controls->addWidget(Spin_Zoom);
    controls->addWidget(Cmd_Play);
    controls->addWidget(Lbl_Frame, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Lbl_Shown);
    layout->addLayout(controls);
    layout->addWidget(ScrBox, 1);
    resize(canvas->sizeHint().width() + 60, 560);

    timer = new QTimer(this);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(16);
    connect(timer, &QTimer::timeout, this, &TTilesetViewForm::Tick);
    connect(Spin_Zoom, &QSpinBox::valueChanged, this, [this](int z) { canvas->SetZoom(z); });
    connect(Cmd_Play, &QPushButton::clicked, this, [this] { SetPlaying(!wantPlaying); });
    connect(canvas, &TTilesetCanvas::MetatileChosen, this, &TTilesetViewForm::MetatileChosen);
    connect(canvas, &TTilesetCanvas::CurrentMoved, this, [this](const QRect& r) {
        ScrBox->ensureVisible(r.center().x(), r.center().y(), r.width(), r.height());
    });
    // Zoom keys as in the main window's preview.
    const auto stepZoom = [this](int by) { Spin_Zoom->setValue(Spin_Zoom->value() + by); };
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::ZoomIn))
        connect(new QShortcut(key, this), &QShortcut::activated, this, [stepZoom] { stepZoom(1); });
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::ZoomOut))
        connect(new QShortcut(key, this), &QShortcut::activated, this, [stepZoom] { stepZoom(-1); });
}

void TTilesetViewForm::SetPlayback(std::unique_ptr<TTilesetPlayback> p, const QString& description)
{
    canvas->SetPlayback(nullptr);
    playback = std::move(p);
    canvas->SetPlayback(playback.get());
    Lbl_Shown->setText(description);
    startFrame = 0;
    clock.restart();
    UpdateFrameLabel();
}

void TTilesetViewForm::SetMarked(QList<int> metatiles)
{
    canvas->SetMarked(std::move(metatiles));
}

bool TTilesetViewForm::Playing() const
{
    return timer->isActive();
}

void TTilesetViewForm::SetPlaying(bool on)
{
    wantPlaying = on;
    Cmd_Play->setText(on ? QStringLiteral("&Pause") : QStringLiteral("&Play"));
    if (on == Playing())
        return;
    if (on && isVisible()) {
        startFrame = playback ? playback->Frame() : 0;
        clock.restart();
        timer->start();
    } else {
        timer->stop();
        UpdateFrameLabel();
    }
}

void TTilesetViewForm::Tick()
{
    if (!playback)
        return;
    const qint64 frame = startFrame + qint64(double(clock.elapsed()) * GameFramesPerSecond / 1000.0);
    if (frame == playback->Frame())
        return;
    const qint64 before = playback->Frame();
    canvas->Changed(playback->AdvanceTo(frame));
    // The frame number in whole seconds only: a label that changes every frame costs a relayout each time.
    if (before / 60 != frame / 60)
        UpdateFrameLabel();
}

void TTilesetViewForm::ShowFrame(qint64 frame)
{
    if (!playback)
        return;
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
    SetPlaying(wantPlaying);
}

// A hidden view costs nothing.
void TTilesetViewForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    timer->stop();
    emit Hidden();
}
