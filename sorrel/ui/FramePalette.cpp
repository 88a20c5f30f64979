// SPDX-License-Identifier: GPL-2.0-or-later
#include "FramePalette.h"

#include "gfx/Palette.h"

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

TShape::TShape(QWidget* parent)
    : QWidget(parent)
{
}

void TShape::SetBrushColor(const QColor& color)
{
    brushColor = color;
    update();
}

void TShape::SetPenColor(const QColor& color)
{
    penColor = color;
    update();
}

void TShape::SetFramed(bool on)
{
    framed = on;
    update();
}

void TShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), brushColor);
    if (framed) {
        painter.setPen(penColor);
        // The rectangle is shrunk by one at the right and bottom so that the one-pixel frame falls
        // inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TShape::mousePressEvent(QMouseEvent* event)
{
    // Only a left press arms the click; a press with any other button disarms it.
    pressed = event->button() == Qt::LeftButton;
}

void TShape::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs the left button both down and up, with the release inside the field, so
    // dragging off the field cancels it.
    const bool click
        = pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed = false;
    if (click)
        emit Clicked();
}

namespace {
const char* const ColorFieldPrefix = "Shp_Color";
constexpr int ColorFieldLeft = 8;
constexpr int ColorFieldTop = 32;
constexpr int ColorFieldPitch = 16;
constexpr int ColorFieldSize = 15;
constexpr int ColorsPerRow = 8;

// What the fields show until a palette is shown.
const QColor PlaceholderColors[TFrame_Palette::ColorCount] = {
    { 255, 255, 255 },
    { 0, 0, 0 },
    { 0, 0, 255 },
    { 0, 255, 0 },
    { 255, 0, 0 },
    { 255, 255, 0 },
    { 0, 255, 255 },
    { 255, 0, 255 },
    { 127, 127, 127 },
    { 0, 127, 127 },
    { 127, 0, 127 },
    { 127, 127, 0 },
    { 0, 0, 127 },
    { 127, 0, 0 },
    { 0, 127, 0 },
    { 192, 192, 192 },
};
} // namespace

TFrame_Palette::TFrame_Palette(QWidget* owner)
    : QWidget(owner)
{
    setFixedSize(FrameWidth, FrameHeight);
    // The fields come first, so that field n is the n-th child.
    CreateColorFields();
    CreatePaletteChoice();
}

void TFrame_Palette::CreateColorFields()
{
    for (int n = 0; n < ColorCount; ++n) {
        auto* field = new TShape(this);
        // ColorClick reads the field's number back from this name, so prefix and number must stay
        // in this form.
        field->setObjectName(ColorFieldPrefix + QString::number(n));
        // Eight fields a row at a pitch of 16, each 15 pixels wide, leaving a one-pixel gap; field
        // 10 sits in column 2, row 1, at (40, 48).
        field->setGeometry(ColorFieldLeft + ColorFieldPitch * (n % ColorsPerRow),
            ColorFieldTop + ColorFieldPitch * (n / ColorsPerRow), ColorFieldSize, ColorFieldSize);
        field->SetPenColor(Qt::red);
        field->SetBrushColor(PlaceholderColors[n]);
        // The field is passed as sender because this lambda, not Qt, makes the call.
        connect(field, &TShape::Clicked, this, [this, field] { ColorClick(field); });
        Shp_Color[n] = field;
    }
    // Frames the field of the starting colour number, 0.
    Select(Shp_Color[colorNr], true);
}

void TFrame_Palette::CreatePaletteChoice()
{
    Lbl_Palette = new QLabel(QStringLiteral("Palette:"), this);
    Lbl_Palette->setObjectName(QStringLiteral("Lbl_Palette"));
    QFont bold = Lbl_Palette->font();
    bold.setBold(true);
    Lbl_Palette->setFont(bold);
    Lbl_Palette->move(0, 7);
    Lbl_Palette->adjustSize();

    Cbo_Palette = new QComboBox(this);
    Cbo_Palette->setObjectName(QStringLiteral("Cbo_Palette"));
    Cbo_Palette->setGeometry(64, 0, 81, 21);
    for (int p = 0; p < ColorCount; ++p)
        Cbo_Palette->addItem(QStringLiteral("Palette ") + QString::number(p));
    // Set before the signal is connected, so construction emits no palette change.
    Cbo_Palette->setCurrentIndex(0);
    // currentIndexChanged fires only when the index really changes.
    connect(Cbo_Palette, &QComboBox::currentIndexChanged, this, [this] { Cbo_PaletteChange(Cbo_Palette); });
}

// The selected field wears the frame and stands one pixel out on every side.
void TFrame_Palette::Select(TShape* field, bool selected)
{
    const int grow = selected ? 1 : -1;
    field->SetFramed(selected);
    // Selecting moves the top-left corner out by one pixel and deselecting moves it back, so the
    // two calls must alternate for each field or its geometry drifts.
    field->setGeometry(field->geometry().adjusted(-grow, -grow, 0, 0));
}

TRgb32 TFrame_Palette::GetColor() const
{
    // Without a bound palette the field's shown colour is converted back.
    if (!Palette)
        return FromQRgb(Shp_Color[colorNr]->BrushColor().rgb());
    return Palette->Colors[paletteNr][colorNr];
}

void TFrame_Palette::SetColorNr(quint8 n)
{
    // A number out of range, or the current one, changes nothing and emits nothing.
    if (n == colorNr || n >= ColorCount)
        return;
    const quint8 old = colorNr;
    Select(Shp_Color[old], false);
    colorNr = n;
    Select(Shp_Color[n], true);
    // Emitted after the frame has moved, with the colour of the new number.
    emit OnColorChange(old, n, GetColor());
}

void TFrame_Palette::SetPaletteNr(quint8 n)
{
    if (n == paletteNr || n >= ColorCount)
        return;
    // The drop-down does the rest: its change signal runs Cbo_PaletteChange, which shows the
    // palette and reports it.
    Cbo_Palette->setCurrentIndex(n);
}

void TFrame_Palette::UpdateColors()
{
    // Calls the drop-down's handler directly, so palette and colour are reported even though the
    // index is unchanged; the sender argument is not used.
    Cbo_PaletteChange(this);
}

void TFrame_Palette::ColorClick(QObject* sender)
{
    const QString name = sender->objectName();
    if (!name.startsWith(QLatin1String(ColorFieldPrefix)))
        return;
    bool ok = false;
    const uint n = name.mid(int(qstrlen(ColorFieldPrefix))).toUInt(&ok);
    if (ok && n < ColorCount)
        SetColorNr(quint8(n));
}

void TFrame_Palette::Cbo_PaletteChange(QObject*)
{
    const int selected = Cbo_Palette->currentIndex();
    // currentIndex is -1 only while the drop-down holds no items.
    if (selected < 0)
        return;
    const quint8 old = paletteNr;
    paletteNr = quint8(selected);
    ShowPaletteColors();
    // Both signals are emitted even when old and new palette are the same, as after UpdateColors.
    emit OnPaletteChange(old, paletteNr);
    // The colour number stays, so old and new are equal; only the colour, taken from the new
    // palette, can differ.
    emit OnColorChange(colorNr, colorNr, GetColor());
}

// Without a bound palette the fields keep what they show.
void TFrame_Palette::ShowPaletteColors()
{
    if (!Palette)
        return;
    for (int n = 0; n < ColorCount; ++n)
        Shp_Color[n]->SetBrushColor(QColor::fromRgb(ToQRgb(Palette->Colors[paletteNr][n])));
}

void TFrame_Palette::MarkUsedPalettes(const QList<TPaletteSlotUse>& uses)
{
    for (int p = 0; p < Cbo_Palette->count(); ++p) {
        // When several entries name the same slot, the first one's count is shown.
        const auto use = std::find_if(uses.cbegin(), uses.cend(), [p](const auto& u) { return u.Slot == p; });
        const bool used = use != uses.cend();
        QFont font = Cbo_Palette->font();
        font.setBold(used);
        // Unused palettes get empty data, so each call replaces any earlier marks instead of
        // adding to them.
        Cbo_Palette->setItemData(p, used ? QVariant(font) : QVariant(), Qt::FontRole);
        const QString tip = used
            ? QStringLiteral("The tileset's metatiles draw this animation with palette %1 (%2 "
                             "tile entries)")
                  .arg(p)
                  .arg(use->Uses)
            : QString();
        Cbo_Palette->setItemData(p, used ? QVariant(tip) : QVariant(), Qt::ToolTipRole);
        // The same text is given to screen readers.
        Cbo_Palette->setItemData(p, used ? QVariant(tip) : QVariant(), Qt::AccessibleDescriptionRole);
    }
}
