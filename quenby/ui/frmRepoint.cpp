// SPDX-License-Identifier: GPL-2.0-or-later
#include "frmRepoint.h"

#include "CommandGuard.h"
#include "DoorAmountHost.h"
#include "FormHelpers.h"
#include "MessageBoxes.h"
#include "doors/AutomaticTablePlace.h"
#include "doors/DoorRecord.h"
#include "doors/DoorTableRelocation.h"
#include "doors/DoorText.h"
#include "doors/GameInfo.h"
#include "doors/RomFile.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {
// The character code a backspace key press carries in its text, let through so the user can still
// delete in the amount box.
constexpr int BackspaceCode = 8;

// Names the control and moves it to the rect's top-left. The size is fixed only when the rect has
// one, so a zero size (as labels pass) leaves sizing to the caller.
template <class Control> Control* Place(Control* control, const char* name, QRect place)
{
    control->setObjectName(QString::fromLatin1(name));
    control->move(place.topLeft());
    if (!place.size().isEmpty())
        control->setFixedSize(place.size());
    return control;
}

// The label is placed with an empty size, so adjustSize then fits it to its caption.
QLabel* NewRepointLabel(QWidget* parent, const char* name, const QString& caption, int x, int y)
{
    auto* label = Place(new QLabel(caption, parent), name, QRect(x, y, 0, 0));
    label->adjustSize();
    return label;
}

QLineEdit* NewTextBox(QWidget* parent, const char* name, QRect place)
{
    auto* box = Place(new QLineEdit(parent), name, place);
    box->setTextMargins(0, 0, 0, 0);
    return box;
}

// Read-only boxes show their value in grey; Tab passes them by, so it goes from
// the new amount straight to the new offset.
void MakeReadOnly(QLineEdit* box)
{
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    QPalette grey = box->palette();
    grey.setColor(QPalette::Text, QColor(128, 128, 128));
    box->setPalette(grey);
}

// A disabled box holding only "0x", placed just left of the hexadecimal box it prefixes; the
// offset boxes themselves hold digits without a prefix.
QLineEdit* NewRepointPrefixBox(QWidget* parent, const char* name, int x, int y)
{
    auto* box = NewTextBox(parent, name, QRect(x, y, 17, 19));
    box->setText(QStringLiteral("0x"));
    box->setEnabled(false);
    return box;
}

// The leading number of a text, as a person reads "12" or "1.5"; 0 when there is none.
double LeadingNumber(const QString& text)
{
    // Every part of the pattern is optional, so it always matches, and the capture may be empty or
    // just "." (both give 0). Examples: " 12ab" gives 12, "1.5" gives 1.5, ".x" gives 0.
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d*(?:\\.\\d*)?)"));
    const QString digits = number.match(text).captured(1);
    return digits.isEmpty() || digits == QLatin1String(".") ? 0.0 : digits.toDouble();
}

QString RemovedDoorsQuestion(const DoorTableMove& move)
{
    // Appends the question to the removed-doors text so the answer from AskYesNo decides whether
    // the move goes on.
    return RemovedDoorsText(move) + QStringLiteral("\n\nGo on?");
}

QString OverwriteQuestion(const DoorTableMove& move, qint64 nonFree)
{
    return NonFreeBytesWarning(move, nonFree) + QStringLiteral("\n\nOverwrite them?");
}

bool AcceptedInAmount(QChar c)
{
    // Used only to filter keys; "." gets through here, and ParseDoorAmount later decides whether
    // the whole text is an acceptable amount.
    return c.isDigit() || c == QLatin1Char('.') || c.unicode() == BackspaceCode;
}
} // namespace

// The host supplies the parent window and all ROM state that the dialog reads and changes.
frmRepoint::frmRepoint(DoorAmountHost* owner)
    : QDialog(owner->DialogParent(),
        Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , host(owner)
{
    setWindowTitle(QStringLiteral("Edit Door Amount"));
    setFont(QuenbyWindowFont());
    setFixedSize(ClientWidth, ClientHeight);
    // BuildControls must run first, because FormLoad fills the boxes it creates.
    BuildControls();
    FormLoad();
}

void frmRepoint::BuildControls()
{
    // Positions are pixels within the parent, so controls inside a group box are placed relative
    // to that frame.
    fraAmount = Place(new QGroupBox(QStringLiteral("Amount"), this), "fraAmount", { 8, 8, 169, 65 });
    lblOldAmount = NewRepointLabel(fraAmount, "lblOldAmount", QStringLiteral("Old"), 16, 16);
    txtOldAmount = NewTextBox(fraAmount, "txtOldAmount", { 16, 32, 41, 19 });
    MakeReadOnly(txtOldAmount);
    lblNewAmount = NewRepointLabel(fraAmount, "lblNewAmount", QStringLiteral("New"), 88, 16);
    txtNewAmount = NewTextBox(fraAmount, "txtNewAmount", { 88, 32, 41, 19 });
    // Three characters fit every amount up to 999.
    txtNewAmount->setMaxLength(3);
    // Key presses in this box pass through eventFilter first.
    txtNewAmount->installEventFilter(this);

    fraOffset = Place(new QGroupBox(QStringLiteral("Offsets"), this), "fraOffset", { 8, 80, 169, 65 });
    lblOldOffset = NewRepointLabel(fraOffset, "lblOldOffset", QStringLiteral("Old"), 16, 16);
    txt1 = NewRepointPrefixBox(fraOffset, "txt1", 16, 32);
    txtOldOffset = NewTextBox(fraOffset, "txtOldOffset", { 32, 32, 49, 19 });
    MakeReadOnly(txtOldOffset);
    lblNewOffset = NewRepointLabel(fraOffset, "lblNewOffset", QStringLiteral("New"), 88, 16);
    txt2 = NewRepointPrefixBox(fraOffset, "txt2", 88, 32);
    txtNewOffset = NewTextBox(fraOffset, "txtNewOffset", { 104, 32, 49, 19 });
    // Each edit of the new offset, including the text that cmdFindFreeSpaceClick puts there,
    // recomputes the needed bytes and can enable OK.
    connect(txtNewOffset, &QLineEdit::textChanged, this,
        [this] { RunCommand(this, [this] { txtNewOffsetChange(); }); });

    lblNeededBytes = NewRepointLabel(this, "lblNeededBytes", QStringLiteral("Needed Bytes"), 192, 16);
    lbl1 = NewRepointLabel(this, "lbl1", QStringLiteral("Dec:"), 192, 32);
    lblDec = NewRepointLabel(this, "lblDec", QStringLiteral("???"), 224, 32);
    lblDec->setFixedWidth(44);
    lbl2 = NewRepointLabel(this, "lbl2", QStringLiteral("Hex:"), 192, 48);
    lblHex = NewRepointLabel(this, "lblHex", QStringLiteral("???"), 224, 48);
    lblHex->setFixedWidth(44);

    cmdOK = Place(new QPushButton(QStringLiteral("OK"), this), "cmdOK", { 184, 88, 81, 25 });
    // OK starts disabled; only txtNewOffsetChange enables it, once the amount has a nonzero
    // leading number.
    cmdOK->setEnabled(false);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { RunCommand(this, [this] { cmdOKClick(); }); });
    cmdCancel = Place(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel", { 184, 120, 81, 25 });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Below the offsets it fills; Tab reaches it after the new offset.
    cmdFindFreeSpace = Place(
        new QPushButton(QStringLiteral("Find free space"), this), "cmdFindFreeSpace", { 8, 152, 169, 25 });
    cmdFindFreeSpace->setToolTip(QStringLiteral(
        "Puts the first free place (0xFF bytes) for the new amount of doors into the new offset"));
    connect(cmdFindFreeSpace, &QPushButton::clicked, this,
        [this] { RunCommand(this, [this] { cmdFindFreeSpaceClick(); }); });
    setTabOrder(txtNewOffset, cmdFindFreeSpace);
    setTabOrder(cmdFindFreeSpace, cmdOK);
    for (QGroupBox* frame : { fraAmount, fraOffset })
        KeepControlsBelowCaption(frame);
}

void frmRepoint::FormLoad()
{
    LocalizeForm(this);
    txtNewOffset->setMaxLength(host->OffsetDigits());
    txtOldOffset->setMaxLength(host->OffsetDigits());
    // Shown as upper-case hex without "0x", because the prefix box in front supplies it.
    txtOldOffset->setText(QString::number(host->DoorTable(), 16).toUpper());
    txtOldAmount->setText(QString::number(host->iDoorAmount()));
    // The new amount starts as the old one and is selected, so typing replaces it.
    txtNewAmount->setText(txtOldAmount->text());
    txtNewAmount->selectAll();
    txtNewAmount->setFocus();
}

bool frmRepoint::eventFilter(QObject* watched, QEvent* event)
{
    // The new amount takes digits, "." and backspace; other typed characters are dropped.
    if (watched == txtNewAmount && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Only single printable characters and backspace are judged. Keys with no text, such as
        // the arrows or Delete, fall through to the default handling. For example, "a" is dropped
        // and "7" passes.
        const bool typed = text.size() == 1 && (text[0].isPrint() || text[0].unicode() == BackspaceCode);
        if (typed && !AcceptedInAmount(text[0]))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmRepoint::txtNewOffsetChange()
{
    // The needed bytes follow edits of the offset only, as the user fills the boxes top to bottom.
    const double amount = LeadingNumber(txtNewAmount->text());
    if (amount == 0)
        return;
    cmdOK->setEnabled(true);
    // A fractional amount such as 1.5 gives a fractional byte count. The decimal label shows it to
    // 12 significant digits, and the hex label rounds it to whole bytes.
    const double needed = amount * DoorRecordSize;
    lblDec->setText(QString::number(needed, 'g', 12));
    lblHex->setText(QStringLiteral("0x") + QString::number(qRound64(needed), 16).toUpper());
}

void frmRepoint::cmdFindFreeSpaceClick()
{
    // The checks run in this order: amount, open ROM, table problem, game limit, then the search.
    // Each failure shows a message and leaves the offset box untouched.
    const auto newAmount = ParseDoorAmount(txtNewAmount->text());
    if (!newAmount) {
        ShowMessageBox(this, MessageBoxIcon::Exclamation,
            QStringLiteral("The new amount must be a whole number of doors (0 to %1).").arg(MaxDoorAmount));
        txtNewAmount->setFocus();
        return;
    }
    if (host->sFilePath().isEmpty()) {
        ShowMessageBox(this, MessageBoxIcon::Exclamation, QStringLiteral("No supported ROM is open."));
        return;
    }
    if (!host->DoorTableProblem().isEmpty()) {
        ShowMessageBox(this, MessageBoxIcon::Exclamation, host->DoorTableProblem());
        return;
    }
    const GameInfo& game = host->Game();
    // The new offset is not known yet; the move carries the old table and the parsed new amount
    // into the search.
    const DoorTableMove move { host->DoorTable(), host->iDoorAmount(), 0, *newAmount };
    if (const QString amount = CheckNewDoorAmount(game, move.NewAmount); !amount.isEmpty()) {
        ShowMessageBox(this, MessageBoxIcon::Exclamation, amount);
        txtNewAmount->setFocus();
        return;
    }
    const RomFile rom(host->sFilePath());
    const qint64 place = AutomaticTablePlace(rom, game, move);
    // A negative result means no free place was found from the game's search start.
    if (place < 0) {
        ShowMessageBox(this, MessageBoxIcon::Exclamation,
            NoAutomaticTablePlaceText(move, AutomaticTablePlaceStart(game)));
        return;
    }
    // Wider than the box allows only in a file larger than its digits; shown whole all the same.
    const QString text = QString::number(place, 16).toUpper();
    // A QLineEdit cuts text longer than its maxLength, so the limit grows before the text is set,
    // never shrinks.
    txtNewOffset->setMaxLength(qMax(txtNewOffset->maxLength(), int(text.size())));
    txtNewOffset->setText(text);
    // Focus on OK lets Enter confirm the offset just found.
    cmdOK->setFocus();
}

void frmRepoint::cmdOKClick()
{
    // With an empty offset the click does nothing and the dialog stays open.
    if (txtNewOffset->text().isEmpty())
        return;
    if (Relocate())
        accept();
}

bool frmRepoint::Relocate()
{
    // refuse always returns false, so callers can return its result. A null box means no field is
    // to blame, and focus stays where it is.
    auto refuse = [this](QLineEdit* box, const QString& why) {
        ShowMessageBox(this, MessageBoxIcon::Exclamation, why + QStringLiteral(" Nothing was written."));
        if (box)
            box->setFocus();
        return false;
    };
    // Both texts are parsed before the ROM session is touched.
    const auto newAmount = ParseDoorAmount(txtNewAmount->text());
    if (!newAmount)
        return refuse(
            txtNewAmount, QStringLiteral("The new amount must be a whole number of doors (0 to 999)."));
    const auto newOffset = ParseOffsetText(txtNewOffset->text());
    if (!newOffset)
        return refuse(txtNewOffset,
            QStringLiteral("The new offset must be a hexadecimal number (digits 0-9 and A-F)."));
    if (host->sFilePath().isEmpty())
        return refuse(nullptr, QStringLiteral("No supported ROM is open."));
    if (!host->DoorTableProblem().isEmpty())
        return refuse(nullptr, host->DoorTableProblem());
    const GameInfo& game = host->Game();

    DoorTableMove move;
    move.OldOffset = host->DoorTable();
    move.OldAmount = host->iDoorAmount();
    move.NewOffset = *newOffset;
    move.NewAmount = *newAmount;

    // The checks and questions come before the first write; a refusal or a
    // No leaves the dialog open to choose again.
    bool moved = false;
    // moved is set only after MoveDoorTable, so every early return in the callback (a failed check
    // or a No) leaves it false.
    host->Session().Run(QStringLiteral("Edit Door Amount"), [&](RomFile& rom) {
        const QString problem = CheckDoorTableMove(rom, game, move);
        if (!problem.isEmpty()) {
            refuse(txtNewOffset, problem);
            return;
        }
        // Only a shrinking table asks about removed doors; the same amount or a larger one skips
        // the question.
        if (move.NewAmount < move.OldAmount && !AskYesNo(this, RemovedDoorsQuestion(move)))
            return;
        const qint64 nonFree = NonFreeBytesForMove(rom, move);
        // With no non-free bytes at the destination, the overwrite question is skipped.
        if (nonFree > 0 && !AskYesNo(this, OverwriteQuestion(move, nonFree)))
            return;
        MoveDoorTable(rom, game, move);
        moved = true;
    });
    if (!moved) {
        // The dialog stays open with focus on the new offset, so another place can be tried.
        txtNewOffset->setFocus();
        return false;
    }
    // The host learns the new offset only after the session callback has written the move.
    host->DoorTableMoved(move.NewOffset);
    return true;
}
