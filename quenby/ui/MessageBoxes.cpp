// SPDX-License-Identifier: GPL-2.0-or-later
#include "MessageBoxes.h"

#include "support/ProgramInfo.h"

#include <QMessageBox>

namespace {
void ShowModalBox(const MessageBoxRequest& request)
{
    // Any icon that is neither Exclamation nor Critical is shown as Information.
    const QMessageBox::Icon icon = request.Icon == MessageBoxIcon::Exclamation ? QMessageBox::Warning
        : request.Icon == MessageBoxIcon::Critical                             ? QMessageBox::Critical
                                                                               : QMessageBox::Information;
    QMessageBox box(icon, request.Title, request.Text, QMessageBox::Ok, request.Owner);
    box.exec();
}

MessageBoxHandler& Handler()
{
    // A function-local static is created on first use and holds the installed handler for the rest
    // of the program's life.
    static MessageBoxHandler handler = ShowModalBox;
    return handler;
}
bool AskModal(const QuestionRequest& request)
{
    QMessageBox box(QMessageBox::Question, request.Title, request.Text, QMessageBox::Yes | QMessageBox::No,
        request.Owner);
    box.setDefaultButton(QMessageBox::No);
    // Escape answers No as well, so only an explicit Yes returns true.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QuestionHandler& Questions()
{
    static QuestionHandler handler = AskModal;
    return handler;
}
} // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    MessageBoxHandler previous = Handler();
    // An empty std::function falls back to the modal box, so the handler is never empty when
    // ShowMessageBox calls it.
    Handler() = handler ? std::move(handler) : MessageBoxHandler(ShowModalBox);
    return previous;
}

void ShowMessageBox(QWidget* owner, MessageBoxIcon icon, const QString& text)
{
    // Every box gets the program name as its title; callers choose only the icon and the text.
    Handler()({ owner, icon, QString::fromLatin1(ProgramName), text });
}

QuestionHandler SetQuestionHandler(QuestionHandler handler)
{
    QuestionHandler previous = Questions();
    // As with message boxes, an empty handler restores AskModal, so AskYesNo always has something
    // to call.
    Questions() = handler ? std::move(handler) : QuestionHandler(AskModal);
    return previous;
}

bool AskYesNo(QWidget* owner, const QString& text)
{
    return Questions()({ owner, QString::fromLatin1(ProgramName), text });
}
