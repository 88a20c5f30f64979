// SPDX-License-Identifier: GPL-2.0-or-later
// The option panel's speed in frames and seconds beside the design's "32x",
// a frame count typed in its place, and the tooltips that say what Speed,
// Slot, Steps and the tiles mean in frames and tiles.
#include "SorrelMainForm.h"

#include "anim/AnimSpeed.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {
constexpr quint8 LowestPanelSpeed = 1; // the speed bar's range
constexpr int SpeedCaptionIndent = 8; // the group's caption starts about here
} // namespace

void TSorrelMainForm::CreateSpeedInFrames()
{
    QWidget* panel = Label1->parentWidget();
    // "Speed:" keeps its place; the frame count sits between it and the design's value.
    const int left = Label1->x() + Label1->fontMetrics().horizontalAdvance(Label1->text()) + 6;
    Label1->resize(left - Label1->x() - 2, Label1->height());
    Spin_SpeedFrames = new QSpinBox(panel);
    Spin_SpeedFrames->setObjectName(QStringLiteral("Spin_SpeedFrames"));
    Spin_SpeedFrames->setGeometry(left, 0, Lbl_Speed->x() - left - 2, Spin_AnimStep->height());
    Spin_SpeedFrames->setButtonSymbols(QAbstractSpinBox::NoButtons);
    Spin_SpeedFrames->setRange(1, 999);
    Spin_SpeedFrames->setSuffix(QStringLiteral(" fr."));
    Spin_SpeedFrames->setKeyboardTracking(false);
    Spin_SpeedFrames->setAccessibleName(QStringLiteral("Frames per step"));
    Spin_SpeedFrames->setEnabled(false);
    Label1->setBuddy(Spin_SpeedFrames);
    connect(Spin_SpeedFrames, &QSpinBox::editingFinished, this, [this] { SpeedFramesEntered(); });

    // The whole sentence in the caption row, where the timing note leaves room.
    Lbl_SpeedTime = new QLabel(Grp_Header);
    Lbl_SpeedTime->setObjectName(QStringLiteral("Lbl_SpeedTime"));
    Lbl_SpeedTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Lbl_SpeedTime->setAutoFillBackground(true); // over the frame line of the caption row
    const QFontMetrics metrics(Grp_Header->font());
    const int from = SpeedCaptionIndent + metrics.horizontalAdvance(Grp_Header->title()) + SpeedCaptionIndent;
    const int room = Grp_Header->width() - SpeedCaptionIndent - from;
    Lbl_SpeedTime->setGeometry(from, 0, room, metrics.height());
    // A smaller type where the longest sentence would not fit the caption row.
    const QString longest = FramesAndSeconds(FramesPerStep(MaxSpeed));
    QFont font = Lbl_SpeedTime->font();
    while (QFontMetrics(font).horizontalAdvance(longest) + 2 * Lbl_SpeedTime->margin() + 6 > room
        && font.pointSizeF() > 6)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    Lbl_SpeedTime->setFont(font);
    Lbl_SpeedTime->setText(longest);
    Lbl_SpeedTime->setFixedWidth(std::max(room, Lbl_SpeedTime->sizeHint().width()));
    Lbl_SpeedTime->hide();
    CreateOptionTooltips();
    UpdateSpeedInFrames();
}

void TSorrelMainForm::CreateOptionTooltips()
{
    const QString speed = QStringLiteral(
        "How long each picture stays: speed s changes it every 2^s frames of the game (about 60 a second), "
        "from 128x, every 2 frames, to 1x, every 256 frames");
    for (QWidget* w : std::initializer_list<QWidget*> { Label1, Lbl_Speed, SBar_Speed })
        w->setToolTip(speed);
    Spin_SpeedFrames->setToolTip(QStringLiteral(
        "Frames each picture stays: type 2, 4, 8, 16, 32, 64, 128 or 256 and press Enter; Apply keeps it"));
    const QString slot = QStringLiteral(
        "The frame of each picture's period on which it changes: 0 to the frames per step - 1. Animations of "
        "one speed on different slots change on different frames");
    Label7->setToolTip(slot);
    Spin_AnimSlot->setToolTip(slot);
    const QString steps = QStringLiteral("How many pictures (frames of the animation) it shows in turn; each "
                                         "stays for the frames the speed gives. 2, 4, 8, 16 and 32 run as a "
                                         "mask, any other count by division");
    Label6->setToolTip(steps);
    Spin_AnimStep->setToolTip(steps);
    const QString start = QStringLiteral("The first BG tile every picture replaces, 0 to 1023: the primary "
                                         "tileset's tiles, then the secondary's from 640 on in FireRed and "
                                         "LeafGreen, from 512 on in the other games");
    Label8->setToolTip(start);
    Spin_StartTile->setToolTip(start);
    const QString amount = QStringLiteral(
        "How many tiles (8 x 8 pixels, 32 bytes each) every picture copies, from StartTile on");
    Label9->setToolTip(amount);
    Spin_TileAmount->setToolTip(amount);
}

void TSorrelMainForm::UpdateSpeedInFrames()
{
    if (!Spin_SpeedFrames)
        return;
    // A modulo phase of the extended routine runs every divisor frames; the bar rests then.
    const bool modulo = Chk_ModuloPhase && ExactTimingShown() && Chk_ModuloPhase->isChecked();
    const int frames = modulo ? std::max(Spin_ModuloDivisor->value(), 1) : FramesPerStep(quint8(SBar_Speed->value()));
    {
        const QSignalBlocker block(Spin_SpeedFrames);
        Spin_SpeedFrames->setValue(frames);
    }
    Spin_SpeedFrames->setEnabled(SBar_Speed->isEnabled() && !modulo);
    const QString text = FramesAndSeconds(frames);
    Lbl_SpeedTime->setText(text);
    Lbl_SpeedTime->setAccessibleName(text);
    Lbl_SpeedTime->setVisible((SBar_Speed->isEnabled() || modulo) && !(Lbl_TimingNote && Lbl_TimingNote->isVisible()));
    Lbl_Speed->setAccessibleDescription(text);
}

void TSorrelMainForm::SpeedFramesEntered()
{
    const int frames = Spin_SpeedFrames->value();
    if (const auto speed = SpeedOfFrames(frames, LowestPanelSpeed, MaxSpeed)) {
        SBar_Speed->setValue(*speed);
        return;
    }
    QString why = FramesProblem(frames, LowestPanelSpeed, MaxSpeed);
    if (ExactTimingShown())
        why += QStringLiteral(" The extended routine's Modulo phase runs every 1 to 255 frames.");
    ShowStatus(why);
    UpdateSpeedInFrames();
}
