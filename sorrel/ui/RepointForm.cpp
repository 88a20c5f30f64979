// SPDX-License-Identifier: GPL-2.0-or-later
#include "RepointForm.h"

#include "CommandGuard.h"
#include "WidgetPlacement.h"
#include "config/Configuration.h"
#include "freespace/FreeSpaceSearch.h"
#include "freespace/NumberText.h"
#include "rom/Messages.h"
#include "rom/Rom.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <utility>

namespace {
// Height of every one-line edit; the captions beside those edits take it too.
constexpr int EditHeight = 21;

// Captions keep their design position and take the height of the control
// beside them, so their text lines up with it.
QLabel* Caption(QWidget* parent, const char* name, const char* text, int left, int top, int height)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    // Width from the label's size hint so its text is not cut off; height from the neighbouring
    // control so the text lines up with it.
    return Place(label, name, left, top, label->sizeHint().width(), height);
}

template <class W> W* Captioned(W* widget, const char* name, int left, int top)
{
    // Check boxes and radio buttons get their natural size at the design position.
    return Place(widget, name, left, top, widget->sizeHint().width(), widget->sizeHint().height());
}

QString ByteText(quint8 value)
{
    // Any value other than 0 shows as "FF", the only other entry in Cbo_Byte.
    return value == 0 ? QStringLiteral("00") : QStringLiteral("FF");
}
} // namespace

TRepointForm::TRepointForm(TRom& rom, const TConfiguration& configuration, QWidget* parent)
    : QDialog(parent)
    , rom(rom)
    , configuration(configuration)
{
    setObjectName(QStringLiteral("RepointForm"));
    setWindowTitle(QStringLiteral("Repoint"));
    QFont dialogFont(QStringLiteral("MS Sans Serif"));
    dialogFont.setPixelSize(11);
    setFont(dialogFont);
    setFixedSize(ClientWidth, ClientHeight);
    CreateControls();
    SetTabOrder();
    // FormCreate runs last because it fills controls that CreateControls makes.
    FormCreate();
}

void TRepointForm::CreateControls()
{
    // Search mode starts checked, which is why every Specify control below starts disabled.
    Chk_Search = Captioned(new QRadioButton(QStringLiteral("Seach for bytes"), this), "Chk_Search", 8, 8);
    Chk_Search->setChecked(true);
    Label1 = Caption(this, "Label1", "Bytes to look for:", 8, 32, 22);
    Cbo_Byte = Place(new QComboBox(this), "Cbo_Byte", 112, 32, 49, 22);
    Cbo_Byte->addItems({ QStringLiteral("00"), QStringLiteral("FF") });
    // "FF" is the default; FormCreate switches to "00" when the configuration asks for it.
    Cbo_Byte->setCurrentIndex(1);
    Chk_SearchArea = Captioned(
        new QCheckBox(QStringLiteral("Specify searched area from"), this), "Chk_SearchArea", 8, 56);
    // Placeholder start; FormCreate replaces it with the configured search start.
    Txt_From = Place(new QLineEdit(QStringLiteral("$6B0000"), this), "Txt_From", 8, 80, 113, EditHeight);
    Label3 = Caption(this, "Label3", "to", 128, 80, EditHeight);
    Label3->setEnabled(false);
    Txt_To = Place(new QLineEdit(this), "Txt_To", 152, 80, 113, EditHeight);
    Txt_To->setEnabled(false);
    Label2 = Caption(this, "Label2", "Needed bytes:", 8, 112, EditHeight);
    Txt_Size = Place(new QLineEdit(QStringLiteral("1"), this), "Txt_Size", 96, 112, 89, EditHeight);
    Cmd_OK = Place(new QPushButton(QStringLiteral("OK"), this), "Cmd_OK", 192, 112, 73, 25);
    Lst_Result = Place(new QListWidget(this), "Lst_Result", 8, 144, 257, 129);
    Lst_Result->setSelectionMode(QAbstractItemView::SingleSelection);
    Chk_Specify = Captioned(new QRadioButton(QStringLiteral("Specify"), this), "Chk_Specify", 8, 288);
    Label4 = Caption(this, "Label4", "Offset:", 8, 320, EditHeight);
    Label4->setEnabled(false);
    Txt_Offset = Place(new QLineEdit(this), "Txt_Offset", 56, 320, 89, EditHeight);
    Txt_Offset->setEnabled(false);
    Cmd_Repoint = Place(new QPushButton(QStringLiteral("Repoint"), this), "Cmd_Repoint", 8, 352, 257, 25);
    Cmd_Repoint->setEnabled(false);
    // Repoint is the default button, so Enter commits the choice.
    Cmd_Repoint->setDefault(true);

    // clicked fires only for the user's clicks, not for setChecked, so ShowChoice calls Chk_Click
    // itself.
    connect(Chk_Search, &QRadioButton::clicked, this, &TRepointForm::Chk_Click);
    connect(Chk_Specify, &QRadioButton::clicked, this, &TRepointForm::Chk_Click);
    // toggled fires only when the state changes, so PrepareOpening also calls Chk_SearchAreaChange
    // directly when the box may already be checked.
    connect(Chk_SearchArea, &QCheckBox::toggled, this, &TRepointForm::Chk_SearchAreaChange);
    connect(Cmd_OK, &QPushButton::clicked, this, &TRepointForm::Cmd_OKClick);
    connect(Txt_Offset, &QLineEdit::textChanged, this, &TRepointForm::Txt_OffsetChange);
    connect(Cmd_Repoint, &QPushButton::clicked, this, &TRepointForm::Cmd_RepointClick);
    // A double click on empty space clears the selection, so only one on an entry can copy.
    connect(Lst_Result, &QListWidget::doubleClicked, this, &TRepointForm::Lst_ResultDblClick);
    // The list's key and mouse releases, as the user makes them.
    Lst_Result->installEventFilter(this);
    // Mouse events reach the list's viewport while key events reach the list itself, so both are
    // watched.
    Lst_Result->viewport()->installEventFilter(this);
}

void TRepointForm::SetTabOrder()
{
    const QList<QWidget*> order { Cmd_OK, Lst_Result, Chk_Specify, Chk_Search, Cbo_Byte, Chk_SearchArea,
        Txt_From, Txt_To, Txt_Size, Txt_Offset, Cmd_Repoint };
    // Links each control to the next, starting at the search button.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TRepointForm::FormCreate()
{
    LastResult = -1;
    Repointed = false;
    // The controls' choice starts out as belonging to the current file, so the first FollowRom
    // stores nothing unless the ROM has changed.
    choiceRom = rom.FileName;
    Txt_From->setText(OffsetText(configuration.SuchBeginn));
    // Only the 00 case needs handling, because the combo already shows "FF".
    if (configuration.SuchByte == 0)
        Cbo_Byte->setCurrentText(ByteText(0));
}

qint32 TRepointForm::AskFreeOffset(qint32 size, const QString& caption)
{
    return AskOffset(configuration.SuchBeginn, -1, size, configuration.SuchByte, caption);
}

qint32 TRepointForm::AskOffset(
    qint32 start, qint32 end, qint32 size, quint8 searchByte, const QString& caption)
{
    PrepareOpening(start, end, size, searchByte, caption);
    // exec blocks until done, which runs FormClose; TakeResult then gives the chosen offset, or -1
    // after a cancel.
    exec();
    return TakeResult();
}

void TRepointForm::PrepareOpening(
    qint32 start, qint32 end, qint32 size, quint8 searchByte, const QString& caption)
{
    // Cleared so that an offset from an earlier opening is never returned.
    LastResult = -1;
    // Restores the ROM's remembered choice first, so the caller's start, end, size and byte set
    // below win over it.
    FollowRom();
    setWindowTitle(caption);
    Txt_From->setText(OffsetText(start));
    if (end != -1) {
        Chk_SearchArea->setChecked(true);
        // Called directly as well, because the toggled signal does not fire when the box was
        // already checked.
        Chk_SearchAreaChange();
        Txt_To->setText(OffsetText(end));
    }
    Txt_Size->setText(QString::number(size));
    Cbo_Byte->setCurrentText(ByteText(searchByte));
}

TRepointForm::TRememberedChoice TRepointForm::CurrentChoice() const
{
    // Only these four are kept per ROM; start, size and byte come anew from each opening.
    return { Chk_Specify->isChecked(), Chk_SearchArea->isChecked(), Txt_To->text(), Txt_Offset->text() };
}

void TRepointForm::ShowChoice(const TRememberedChoice& choice)
{
    (choice.Specify ? Chk_Specify : Chk_Search)->setChecked(true);
    Chk_SearchArea->setChecked(choice.SearchArea);
    Txt_To->setText(choice.AreaEnd);
    Txt_Offset->setText(choice.Offset);
    // setChecked emits no clicked, so the enabling that follows the mode is redone here.
    Chk_Click();
}

void TRepointForm::FollowRom()
{
    const QString now = rom.FileName;
    // Going from a.gba to b.gba stores the controls under a.gba and shows b.gba's choice, or the
    // default one (search mode, no area, empty texts) if b.gba was never asked about.
    if (now == choiceRom)
        return;
    choicesOfRoms.insert(choiceRom, CurrentChoice());
    ShowChoice(choicesOfRoms.value(now));
    choiceRom = now;
}

qint32 TRepointForm::TakeResult()
{
    // Returns the result and resets it, so a second call right after gives -1.
    return std::exchange(LastResult, -1);
}

void TRepointForm::setAmount(qint32 amount)
{
    Txt_Size->setText(QString::number(amount));
}

void TRepointForm::setOffset(const QString& text)
{
    Txt_Offset->setText(text);
}

qint32 TRepointForm::getLastResult()
{
    return TakeResult();
}

void TRepointForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // FormShow empties the results, so in search mode each opening needs a new search before
    // Repoint is enabled.
    FormShow();
    // In specify mode the search button is disabled; the offset is what the user wants then.
    if (Cmd_OK->isEnabled()) {
        Cmd_OK->setFocus();
    } else {
        Txt_Offset->setFocus();
        // Focus moved to the offset field may have changed the default button, so Repoint is made
        // the default again.
        Cmd_Repoint->setDefault(true);
    }
}

void TRepointForm::done(int result)
{
    // FormClose runs before the base done, so LastResult is settled by the time exec returns.
    FormClose();
    QDialog::done(result);
}

void TRepointForm::FormShow()
{
    Lst_Result->clear();
}

void TRepointForm::FormClose()
{
    // Repointed is set only by Repoint, so on a cancel or close before any Repoint the result
    // stays -1.
    if (!Repointed)
        LastResult = -1;
}

bool TRepointForm::eventFilter(QObject* watched, QEvent* event)
{
    // Selection follows presses, so on a release it is up to date.
    const bool onList = watched == Lst_Result || watched == Lst_Result->viewport();
    const QEvent::Type type = event->type();
    // Releases end a selection gesture; at a press the selection may not be updated yet.
    if (onList && (type == QEvent::KeyRelease || type == QEvent::MouseButtonRelease))
        Lst_ResultSelectionEnds();
    // The event is passed on, never consumed.
    return QDialog::eventFilter(watched, event);
}

void TRepointForm::Chk_Click()
{
    const bool searching = Chk_Search->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*> {
             Cbo_Byte, Chk_SearchArea, Txt_From, Txt_Size, Cmd_OK, Lst_Result, Label1, Label2 })
        control->setEnabled(searching);
    Txt_To->setEnabled(searching && Chk_SearchArea->isChecked());
    Label3->setEnabled(searching && Chk_SearchArea->isChecked());
    Txt_Offset->setEnabled(!searching);
    Label4->setEnabled(!searching);
    // Repoint needs a selected result in search mode and a typed offset in Specify mode.
    Cmd_Repoint->setEnabled(searching ? HasSelectedEntry() : !Txt_Offset->text().isEmpty());
    // A disabled search button that had the focus may still count as the
    // default; Enter belongs to Repoint again.
    Cmd_Repoint->setDefault(true);
}

void TRepointForm::Chk_SearchAreaChange()
{
    Txt_To->setEnabled(Chk_SearchArea->isChecked());
    Label3->setEnabled(Chk_SearchArea->isChecked());
}

void TRepointForm::Cmd_OKClick()
{
    RunGuarded(this, [this] { SearchFreeSpace(); });
}

void TRepointForm::SearchFreeSpace()
{
    Lst_Result->clear();
    TFreeSpaceQuery query;
    query.start = NumberFromText(Txt_From->text());
    // The combo text is read as hexadecimal: "FF" gives 255, "00" gives 0.
    query.fillerByte = quint8(Cbo_Byte->currentText().toUInt(nullptr, 16));
    query.neededSize = NumberFromText(Txt_Size->text());
    // The list is already empty when this error shows, so no stale result can be picked.
    if (!IsSearchableSize(query.neededSize)) {
        ShowError(SearchSizeErrorText());
        return;
    }
    if (Chk_SearchArea->isChecked())
        query.areaEnd = NumberFromText(Txt_To->text());
    const TFreeSpaceResult result = FindFreeSpace(rom, query);
    for (qint32 offset : result.offsets)
        Lst_Result->addItem(OffsetText(offset));
    Cmd_Repoint->setEnabled(!result.offsets.isEmpty());
    if (!result.offsets.isEmpty())
        Lst_Result->setCurrentRow(0);
    ReportOutcome(query, result);
}

void TRepointForm::Lst_ResultSelectionEnds()
{
    // A click on empty space clears the selection and so disables Repoint.
    Cmd_Repoint->setEnabled(HasSelectedEntry());
}

void TRepointForm::Lst_ResultDblClick()
{
    // Copying into the offset field enables Repoint through Txt_OffsetChange but does not switch
    // the dialog to Specify mode.
    if (HasSelectedEntry())
        Txt_Offset->setText(Lst_Result->selectedItems().constFirst()->text());
}

void TRepointForm::Txt_OffsetChange()
{
    // textChanged also fires for setOffset and ShowChoice, so this follows programmatic changes
    // too.
    Cmd_Repoint->setEnabled(!Txt_Offset->text().isEmpty());
}

void TRepointForm::Cmd_RepointClick()
{
    RunGuarded(this, [this] { Repoint(); });
}

void TRepointForm::Repoint()
{
    // Repoint without a place would end the command as if cancelled: say what is missing instead.
    qint32 value = -1;
    if (Chk_Specify->isChecked()) {
        if (Txt_Offset->text().trimmed().isEmpty()) {
            ShowError(QLatin1String(NoOffsetTypedMessage));
            return;
        }
        value = NumberFromText(Txt_Offset->text());
    } else if (HasSelectedEntry()) {
        value = NumberFromText(Lst_Result->selectedItems().constFirst()->text());
    } else {
        ShowError(QLatin1String(NothingChosenMessage));
        return;
    }
    // Repointed tells FormClose to keep this offset.
    LastResult = value;
    Repointed = true;
    // accept ends in done, which runs FormClose before exec returns.
    accept();
}

bool TRepointForm::HasSelectedEntry() const
{
    // The list allows a single selection, so there is at most one selected item.
    return !Lst_Result->selectedItems().isEmpty();
}
