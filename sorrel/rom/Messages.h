// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <functional>

// The two ways core code talks to the user. The program installs message
// boxes; tests install a recorder.
enum class MessageKind { Info, Error };
using MessageSink = std::function<void(MessageKind, const QString&)>;

// Returns the sink that was installed before.
MessageSink SetMessageSink(MessageSink sink);

void ShowInfo(const QString& text);
void ShowError(const QString& text);

// A question with Yes and No. The program asks in a message box; tests answer
// from a script. Without an installed asker the answer is the default.
using QuestionSink = std::function<bool(const QString& text, bool defaultYes)>;

// Returns the asker that was installed before.
QuestionSink SetQuestionSink(QuestionSink sink);

bool AskYesNo(const QString& text, bool defaultYes);
