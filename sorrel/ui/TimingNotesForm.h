// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "anim/TimingNotes.h"

#include <QDialog>

class QTableWidget;

// The list of converted animations that the table-driven routine runs with a
// slightly different timing than the game: tileset, animation, why, what the
// player sees. Not modal, so that it can stay open beside the main window
// while the user looks at the animations it names.
class TTimingNotesForm : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* Caption = "Timing notes";
    static constexpr const char* Introduction
        = "The table-driven routine counts one timer to 256 and runs an animation when (timer AND mask) = "
          "slot. "
          "These converted animations run with a slightly different timing than in the game:";

    TTimingNotesForm(const QList<TTimingNote>& notes, QWidget* parent);

    // "0", "0-7", "1, 3".
    static QString AnimationsText(const QList<qint32>& animations);

private:
    QTableWidget* Lst_TimingNotes = nullptr;
};
