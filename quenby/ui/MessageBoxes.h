// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <functional>

class QWidget;

// The message boxes of the windows go through one replaceable handler, so
// widget tests can record them instead of blocking on a modal box.
enum class MessageBoxIcon { Information, Exclamation, Critical };

struct MessageBoxRequest {
    QWidget* Owner = nullptr;
    MessageBoxIcon Icon = MessageBoxIcon::Information;
    QString Title;
    QString Text;
};

using MessageBoxHandler = std::function<void(const MessageBoxRequest&)>;

// Installs handler (an empty one restores the modal boxes); returns the previous one.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// A modal box with one OK button, titled with the program's title.
void ShowMessageBox(QWidget* owner, MessageBoxIcon icon, const QString& text);

// A Yes/No question, titled with the program's title; No is the default
// button, so Enter alone never agrees to a risky step.
struct QuestionRequest {
    QWidget* Owner = nullptr;
    QString Title;
    QString Text;
};

using QuestionHandler = std::function<bool(const QuestionRequest&)>;

// Installs handler (an empty one restores the modal box); returns the previous one.
QuestionHandler SetQuestionHandler(QuestionHandler handler);

// True when the user answers Yes.
bool AskYesNo(QWidget* owner, const QString& text);
