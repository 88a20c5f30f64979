// SPDX-License-Identifier: GPL-2.0-or-later
// What Insert Routine says about the converted animations that run with a
// different timing than in the game: the list after the installation and the
// note on the selected animation in the option panel.
#include "SorrelMainForm.h"
#include "TimingNotesForm.h"

#include "anim/AnimModel.h"
#include "anim/RoutineInstall.h"
#include "rom/Messages.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <algorithm>

namespace {
constexpr const char* TimingNoteCaption = "Timing differs";
constexpr int CaptionIndent = 8; // the group's caption starts about here
}

// The caption row of the option panel is free right of its caption: the
// label goes there, so that no control of the panel moves.
void TSorrelMainForm::CreateTimingNoteLabel()
{
    Lbl_TimingNote = new QLabel(Grp_Header);
    Lbl_TimingNote->setObjectName(QStringLiteral("Lbl_TimingNote"));
    Lbl_TimingNote->setTextFormat(Qt::RichText);
    Lbl_TimingNote->setText(QStringLiteral("<a href=\"note\">%1</a>").arg(QLatin1String(TimingNoteCaption)));
    Lbl_TimingNote->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    Lbl_TimingNote->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Lbl_TimingNote->setAutoFillBackground(true); // over the frame line of the caption row
    const QFontMetrics metrics(Grp_Header->font());
    const int left = CaptionIndent + metrics.horizontalAdvance(Grp_Header->title()) + 2 * CaptionIndent;
    const int width = metrics.horizontalAdvance(QLatin1String(TimingNoteCaption)) + CaptionIndent;
    Lbl_TimingNote->setGeometry(
        std::max(left, Grp_Header->width() - CaptionIndent - width), 0, width, metrics.height());
    Lbl_TimingNote->hide();
    connect(Lbl_TimingNote, &QLabel::linkActivated, this, [this] { ShowInfo(Lbl_TimingNote->toolTip()); });
}

void TSorrelMainForm::ShowTimingNotes(const TRoutineInstallation& installation)
{
    timingNotes.Set(
        installation.TimingNotes(), state.Headers.mid(0, state.Last + 1), installation.TimingShapes());
    if (timingNotesForm)
        timingNotesForm->close();
    if (timingNotes.Notes().isEmpty())
        return;
    auto* form = new TTimingNotesForm(timingNotes.Notes(), this);
    timingNotesForm = form;
    form->show();
}

void TSorrelMainForm::ShowTimingNoteOf(int n)
{
    if (!Lbl_TimingNote)
        return;
    const QString text = n >= 0 && n < state.Headers.size()
        ? timingNotes.TextFor(state.Tileset.Number, n, state.Headers.at(n))
        : QString();
    Lbl_TimingNote->setToolTip(text);
    Lbl_TimingNote->setAccessibleDescription(text);
    Lbl_TimingNote->setVisible(!text.isEmpty());
    UpdateSpeedInFrames();
}

void TSorrelMainForm::ForgetTimingNotes()
{
    timingNotes.Clear();
    if (timingNotesForm)
        timingNotesForm->close();
    ShowTimingNoteOf(-1);
}
