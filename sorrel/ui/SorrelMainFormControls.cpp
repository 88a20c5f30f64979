// SPDX-License-Identifier: GPL-2.0-or-later
// The window's controls at their design positions, with their captions and start states.
#include "PixelImage.h"
#include "ScrollBoxContent.h"
#include "SorrelMainForm.h"
#include "SpinLimits.h"
#include "TilesetNumberSpin.h"
#include "WidgetPlacement.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int ButtonWidth = 113;
constexpr int ButtonHeight = 25;
constexpr int RowHeight = 23;
constexpr int SpinWidth = 69;

// Width the widget needs to show its caption or value whole. A push button's
// size hint asks for a minimum width, so only its text counts there.
int NeededWidth(const QWidget* widget)
{
    if (auto* button = qobject_cast<const QPushButton*>(widget))
        return button->fontMetrics().horizontalAdvance(button->text()) + 8;
    return widget->sizeHint().width();
}

// The design's sizes suit a narrow dialog font; with a wider one, a caption
// that would be cut gets a slightly smaller font instead.
void FitCaption(QWidget* widget)
{
    QFont font = widget->font();
    while (NeededWidth(widget) > widget->width() && font.pointSizeF() > 6.5) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        widget->setFont(font);
    }
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption, int left, int top,
    int width = ButtonWidth, int height = ButtonHeight)
{
    auto* button = Place(new QPushButton(QString::fromUtf8(caption), parent), name, left, top, width, height);
    FitCaption(button);
    return button;
}

QLabel* Label(QWidget* parent, const char* name, const char* caption, int left, int top, int width,
    Qt::Alignment align = Qt::AlignLeft, int height = RowHeight)
{
    auto* label = Place(new QLabel(QString::fromUtf8(caption), parent), name, left, top, width, height);
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

QSpinBox* Spin(QWidget* parent, const char* name, int left, int top, int minimum, int maximum, int value,
    int width = SpinWidth)
{
    auto* spin = Place(new QSpinBox(parent), name, left, top, width, RowHeight);
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    return spin;
}

QScrollBar* ScrollBar(
    QWidget* parent, const char* name, int left, int top, int width, int minimum, int maximum, int position)
{
    auto* bar = Place(new QScrollBar(Qt::Horizontal, parent), name, left, top, width, 16);
    bar->setRange(minimum, maximum);
    bar->setValue(position);
    bar->setPageStep(1);
    // Reachable from the keyboard like the other controls.
    bar->setFocusPolicy(Qt::StrongFocus);
    return bar;
}

QCheckBox* CheckBox(
    QWidget* parent, const char* name, const char* caption, int left, int top, int width, int height = 17)
{
    auto* box = Place(new QCheckBox(QString::fromUtf8(caption), parent), name, left, top, width, height);
    FitCaption(box);
    return box;
}

// An image that stretches its picture over its size.
QLabel* StretchedImage(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    // Tiles are shown with sharp pixels at any size.
    return Place(new TPixelImage(parent), name, left, top, width, height);
}

// A group box and the area inside it that its children are placed in, so
// that their positions count from below the caption as in the design.
QWidget* Group(QWidget* parent, QGroupBox*& group, const char* name, const char* caption, int left, int top,
    int width, int height)
{
    group = Place(new QGroupBox(QString::fromUtf8(caption), parent), name, left, top, width, height);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* client = new QWidget(group);
    client->setObjectName(QLatin1String(name) + QLatin1String("_Client"));
    layout->addWidget(client);
    // Place the area now; the layout keeps it below the caption when the style or font changes.
    layout->activate();
    return client;
}
} // namespace

void TSorrelMainForm::CreateControls()
{
    CreateMainControls();
    CreateOptionPanel();
    CreateTileEditing();
    CreatePreview();
    CreateCredits();
    CreateTimingNoteLabel();
    CreateSpeedInFrames();
    // Below the credits line, and after it for the keyboard too.
    CreateExactTimingRow();
    // The preview covers the "no animations" label when it is shown.
    Grp_AnimPreview->raise();
}

void TSorrelMainForm::CreateMainControls()
{
    Cmd_LoadRom = Button(Client, "Cmd_LoadRom", "Load Rom", 8, 8);
    Cmd_InsertRoutine = Button(Client, "Cmd_InsertRoutine", "Insert Routine", 128, 8);
    Cmd_InsertRoutine->setEnabled(false);

    Label4 = Label(Client, "Label4", "Tileset No:", 8, 56, 160);
    auto* tilesetNumber = Place(new TTilesetNumberSpin(Client), "Spin_TilesetNumber", 175, 56, 70, RowHeight);
    tilesetNumber->setRange(0, 1700000);
    tilesetNumber->SetNumberOfHeader(
        [this](qint64 offset) { return rom.Opened ? configuration.TilesetNumberAt(qint32(offset)) : -1; });
    tilesetNumber->setToolTip(QStringLiteral("A tileset number, or $ and the offset of a tileset's header"));
    Spin_TilesetNumber = tilesetNumber;
    FitCaption(Spin_TilesetNumber);
    Label4->setBuddy(Spin_TilesetNumber);
    Cmd_LoadAnimations = Button(Client, "Cmd_LoadAnimations", "Load Animations", 8, 81);
    Cmd_LoadAnimations->setEnabled(false);
    Cmd_SaveAnimations = Button(Client, "Cmd_SaveAnimations", "Save Animations", 128, 81);
    Cmd_SaveAnimations->setEnabled(false);

    Label5 = Label(Client, "Label5", "Animation No:", 8, 128, 160);
    Spin_AnimationNumber = Spin(Client, "Spin_AnimationNumber", 175, 128, 0, 100, 0, 70);
    Label5->setBuddy(Spin_AnimationNumber);
    Lbl_NoAnimations
        = Label(Client, "Lbl_NoAnimations", "There are no Animations for this Tileset.", 248, 128, 320);
    Cmd_Add = Button(Client, "Cmd_Add", "Add", 8, 152);
    Cmd_Add->setEnabled(false);
    Cmd_Remove = Button(Client, "Cmd_Remove", "Remove", 128, 152);
    Cmd_Remove->setEnabled(false);

    Timer_Anim = new QTimer(this);
    Timer_Anim->setObjectName(QStringLiteral("Timer_Anim"));
    Timer_Anim->setInterval(400);
}

// Last, so that the keyboard reaches the credits line after every other control.
void TSorrelMainForm::CreateCredits()
{
    Label10 = Label(Client, "Label10", "", 8, 456, 300, Qt::AlignLeft, 17);
    Label10->setTextFormat(Qt::RichText);
    Label10->setText(
        QStringLiteral("<a href=\"%1\">Sorrel, by the Sorrel team</a>").arg(QLatin1String(MakersHomePage)));
    Label10->setToolTip(QLatin1String(MakersHomePage));
    Label10->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    Label10->setOpenExternalLinks(false);
    Label11 = Label(Client, "Label11", "Thanks to all testers", 408, 456, 160, Qt::AlignRight, 17);
}

void TSorrelMainForm::CreateOptionPanel()
{
    QWidget* panel = Group(Client, Grp_Header, "Grp_Header", "Anim Options", 8, 184, 236, 266);

    Label1 = Label(panel, "Label1", "Speed:", 6, 0, 100, Qt::AlignLeft, 16);
    Lbl_Speed = Label(panel, "Lbl_Speed", "1x", 118, 1, 34, Qt::AlignRight, 16);
    // Until the speed first changes, the limits are those of the slowest speed.
    SBar_Speed = ScrollBar(panel, "SBar_Speed", 158, 0, 69, 1, 8, 1);
    Label6 = Label(panel, "Label6", "Steps Amount:", 6, 24, 150);
    Spin_AnimStep = Spin(panel, "Spin_AnimStep", 158, 24, 1, 255, 1);
    Label7 = Label(panel, "Label7", "Anim Slot:", 6, 48, 150);
    Spin_AnimSlot = Spin(panel, "Spin_AnimSlot", 158, 48, 0, 255, 0);
    Label8 = Label(panel, "Label8", "StartTile:", 6, 72, 150);
    Spin_StartTile = Spin(panel, "Spin_StartTile", 158, 72, 0, 1023, 0);
    Label9 = Label(panel, "Label9", "Tile Amount:", 6, 96, 150);
    Spin_TileAmount = Spin(panel, "Spin_TileAmount", 158, 96, 0, 100, 0);
    for (QSpinBox* spin : { Spin_AnimStep, Spin_AnimSlot, Spin_StartTile, Spin_TileAmount })
        HoldEnteredValuesToLimits(spin);
    Label6->setBuddy(Spin_AnimStep);
    Label7->setBuddy(Spin_AnimSlot);
    Label8->setBuddy(Spin_StartTile);
    Label9->setBuddy(Spin_TileAmount);

    Chk_Rotation = CheckBox(panel, "Chk_Rotation", "Rotation / shifted", 6, 120, 221);
    Chk_Palette = CheckBox(panel, "Chk_Palette", "Palette animation", 6, 144, 221);
    Chk_hasSpezPart
        = CheckBox(panel, "Chk_hasSpezPart", "has spezial part (substep on rotation)", 6, 168, 224);
    Chk_isSpezPart = CheckBox(panel, "Chk_isSpezPart", "is spezial part", 6, 192, 221);
    Cmd_Apply = Button(panel, "Cmd_Apply", "Apply changes", 6, 216, 221, 26);

    for (QWidget* w :
        std::initializer_list<QWidget*> { SBar_Speed, Spin_AnimStep, Spin_AnimSlot, Spin_StartTile,
            Spin_TileAmount, Chk_Rotation, Chk_Palette, Chk_hasSpezPart, Chk_isSpezPart, Cmd_Apply })
        w->setEnabled(false);
}

// An area of its own below the client area, so that the design's controls
// keep their places; the window grows by it only while it is shown.
void TSorrelMainForm::CreateExactTimingRow()
{
    ExactTimingArea = new QWidget(this);
    ExactTimingArea->setObjectName(QStringLiteral("ExactTiming_Client"));
    ExactTimingArea->setFixedSize(ClientWidth, ExactTimingRowHeight);
    if (auto* column = qobject_cast<QVBoxLayout*>(layout()))
        column->insertWidget(column->indexOf(Client) + 1, ExactTimingArea);
    ExactTimingArea->hide();
    QWidget* row = Group(ExactTimingArea, Grp_ExactTiming, "Grp_ExactTiming", "Exact timing", 8, 0, 560,
        ExactTimingRowHeight - 4);
    Chk_ModuloPhase = CheckBox(row, "Chk_ModuloPhase", "Modulo phase, divisor:", 6, 3, 150);
    Spin_ModuloDivisor = Spin(row, "Spin_ModuloDivisor", 158, 0, 1, 255, 1, 56);
    Chk_UsesPrimaryTimer = CheckBox(row, "Chk_UsesPrimaryTimer", "Uses the primary counter", 222, 3, 164);
    // Fitted to the longer of its two captions, which it changes between.
    Lbl_CounterLength = Label(row, "Lbl_CounterLength", "Secondary counter:", 388, 0, 90, Qt::AlignRight);
    // 0 can be typed so that Apply can say why it is refused.
    Spin_CounterLength = Spin(row, "Spin_CounterLength", 480, 0, 0, 65535, 256, 72);
    FitCaption(Lbl_CounterLength);
    Lbl_CounterLength->setText(QStringLiteral("Primary counter:"));
    Lbl_CounterLength->setBuddy(Spin_CounterLength);
    HoldEnteredValuesToLimits(Spin_ModuloDivisor);
    Chk_ModuloPhase->setToolTip(QStringLiteral("Run when the counter divided by the divisor leaves the slot; "
                                               "the step is the counter divided by it"));
    Chk_UsesPrimaryTimer->setToolTip(
        QStringLiteral("This secondary tileset's animation follows the primary tileset's counter"));
    Spin_CounterLength->setToolTip(QStringLiteral("Frames after which the counter of this tileset's side "
                                                  "starts again at 0; saved with Save Animations"));
}

void TSorrelMainForm::CreateTileEditing()
{
    QWidget* panel = Group(Client, Grp_TileEditing, "Grp_TileEditing", "Tile editing", 248, 8, 320, 112);

    Cmd_ReloadTile = Button(panel, "Cmd_ReloadTile", "Reload Tile", 158, 0, 88, 17);
    Cmd_ReloadTile->setEnabled(false);
    Cmd_SaveTile = Button(panel, "Cmd_SaveTile", "Save Tile", 158, 24, 88, 17);
    Cmd_SaveTile->setEnabled(false);
    // Wider than designed where the font needs it; the tile image starts at 259.
    Chk_Edit = CheckBox(panel, "Chk_Edit", "Edit Tile", 158, 48, 96);
    Chk_Edit->setEnabled(false);
    Img_Tile = StretchedImage(panel, "Img_Tile", 259, 0, 48, 48);
    Img_Tile->hide();
    Img_Tile_Small = StretchedImage(panel, "Img_Tile_Small", 259, 57, 8, 8);
    Img_Tile_Small->hide();
}

void TSorrelMainForm::CreatePreview()
{
    QWidget* panel = Group(Client, Grp_AnimPreview, "Grp_AnimPreview", "Anim Preview", 248, 120, 320, 330);
    Grp_AnimPreview->hide();

    Label2 = Label(panel, "Label2", "Display Size:", 6, 0, 140, Qt::AlignLeft, 16);
    Lbl_Size = Label(panel, "Lbl_Size", "1x", 158, 0, 28, Qt::AlignRight, 16);
    SBar_Size = ScrollBar(panel, "SBar_Size", 190, 0, 117, 1, 4, 1);
    Label3 = Label(panel, "Label3", "Anim Step:", 6, 24, 140, Qt::AlignLeft, 16);
    Lbl_AnimStep = Label(panel, "Lbl_AnimStep", "0", 158, 24, 28, Qt::AlignRight, 16);
    SBar_AnimStep = ScrollBar(panel, "SBar_AnimStep", 190, 24, 117, 0, 100, 0);
    // Its Enabled state tells the other handlers whether animations are loaded.
    SBar_AnimStep->setEnabled(false);

    ScrBox_AnimPreview = Place(new QScrollArea(panel), "ScrBox_AnimPreview", 6, 48, 301, 192);
    auto* content = new TScrollBoxContent;
    content->setObjectName(QStringLiteral("ScrBox_AnimPreview_Content"));
    ScrBox_AnimPreview->setWidget(content);
    AnimImage = StretchedImage(content, "AnimImage", 1, 1, 8, 8);
    AnimImage->hide();
    auto* shape = new QWidget(content);
    shape->setStyleSheet(QStringLiteral("border: 1px solid red; background: transparent;"));
    shape->setAttribute(Qt::WA_StyledBackground);
    // Clicks go through the outline to the image below it.
    shape->setAttribute(Qt::WA_TransparentForMouseEvents);
    Shp_SelectedTile = Place(shape, "Shp_SelectedTile", 0, 0, 10, 10);
    Shp_SelectedTile->hide();

    Cmd_PlayAnim = Button(panel, "Cmd_PlayAnim", "Play Anim", 6, 248, 144, 26);
    Cmd_Width_Minus = Button(panel, "Cmd_Width_Minus", "-", 238, 248, 32, 18);
    Cmd_Width_Plus = Button(panel, "Cmd_Width_Plus", "+", 275, 248, 32, 18);
    Cmd_SaveImage = Button(panel, "Cmd_SaveImage", "Save Image", 6, 278, 144, 26);
    Cmd_LoadImage = Button(panel, "Cmd_LoadImage", "Load Image", 163, 278, 144, 26);
}
