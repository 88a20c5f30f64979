// SPDX-License-Identifier: GPL-2.0-or-later
#include "TimingNotesForm.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Column positions shared by the row filling and the resize modes below; the header labels must be
// given in this same order.
constexpr int TilesetColumn = 0, AnimationColumn = 1, ReasonColumn = 2, EffectColumn = 3;

// Builds a read-only cell: enabled and selectable but not editable, with the full text repeated as
// a tooltip so a clipped cell can still be read.
QTableWidgetItem* Item(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setToolTip(text);
    return item;
}
} // namespace

TTimingNotesForm::TTimingNotesForm(const QList<TTimingNote>& notes, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TTimingNotesForm"));
    setWindowTitle(QLatin1String(Caption));
    // With delete-on-close, closing the dialog destroys it, so a caller must not keep using the
    // pointer after the user closes it.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    auto* intro = new QLabel(QLatin1String(Introduction), this);
    intro->setObjectName(QStringLiteral("Lbl_TimingNotesIntroduction"));
    intro->setWordWrap(true);

    // The row count is fixed up front from the notes, so each note fills the row at its own index.
    Lst_TimingNotes = new QTableWidget(int(notes.size()), 4, this);
    Lst_TimingNotes->setObjectName(QStringLiteral("Lst_TimingNotes"));
    Lst_TimingNotes->setHorizontalHeaderLabels({ QStringLiteral("Tileset"), QStringLiteral("Animation"),
        QStringLiteral("Why"), QStringLiteral("What the player sees") });
    Lst_TimingNotes->verticalHeader()->hide();
    Lst_TimingNotes->setWordWrap(true);
    Lst_TimingNotes->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lst_TimingNotes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < notes.size(); ++row) {
        const TTimingNote& note = notes[row];
        Lst_TimingNotes->setItem(row, TilesetColumn, Item(QString::number(note.Tileset)));
        Lst_TimingNotes->setItem(row, AnimationColumn, Item(AnimationsText(note.Animations)));
        Lst_TimingNotes->setItem(row, ReasonColumn, Item(note.Reason));
        Lst_TimingNotes->setItem(row, EffectColumn, Item(note.Effect));
    }
    QHeaderView* columns = Lst_TimingNotes->horizontalHeader();
    columns->setSectionResizeMode(TilesetColumn, QHeaderView::ResizeToContents);
    columns->setSectionResizeMode(AnimationColumn, QHeaderView::ResizeToContents);
    // Only the two text columns stretch; the number columns stay as narrow as their contents.
    columns->setSectionResizeMode(ReasonColumn, QHeaderView::Stretch);
    columns->setSectionResizeMode(EffectColumn, QHeaderView::Stretch);
    // Rows grow to fit their wrapped reasons and effects instead of cutting them off.
    Lst_TimingNotes->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->setObjectName(QStringLiteral("Cmd_CloseTimingNotes"));
    // The Close button reports itself as rejected; closing then deletes the dialog because of the
    // attribute set above.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(Lst_TimingNotes, 1);
    layout->addWidget(buttons);
    resize(820, 380);
}

// Groups runs of numbers that each rise by exactly one: three or more become "first-last", two
// stay as two numbers, one stays alone. For {0,1,2,3,5,6,9} the runs are 0..3, 5..6 and 9, giving
// "0-3, 5, 6, 9". An empty list gives an empty string, and a repeated number breaks a run: {2,2}
// gives "2, 2".
QString TTimingNotesForm::AnimationsText(const QList<qint32>& animations)
{
    QStringList parts;
    for (qsizetype i = 0; i < animations.size();) {
        qsizetype j = i;
        while (j + 1 < animations.size() && animations[j + 1] == animations[j] + 1)
            ++j;
        parts << (j - i >= 2 ? QStringLiteral("%1-%2").arg(animations[i]).arg(animations[j])
                             : QString::number(animations[i]));
        if (j - i == 1)
            parts << QString::number(animations[j]);
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}
