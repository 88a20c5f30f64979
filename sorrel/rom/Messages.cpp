// SPDX-License-Identifier: GPL-2.0-or-later
#include "Messages.h"

#include <QDebug>

namespace {
// A function-local static, made on first use. Until SetMessageSink replaces it, messages go to
// qWarning with an Info: or Error: prefix.
MessageSink& Sink()
{
    static MessageSink sink = [](MessageKind kind, const QString& text) {
        qWarning().noquote() << (kind == MessageKind::Info ? "Info:" : "Error:") << text;
    };
    return sink;
}

QuestionSink& Questions()
{
    // The default asker logs the question and answers with defaultYes, so a run with no asker
    // installed always takes the default.
    static QuestionSink sink = [](const QString& text, bool defaultYes) {
        qWarning().noquote() << "Question:" << text << (defaultYes ? "(Yes)" : "(No)");
        return defaultYes;
    };
    return sink;
}
} // namespace

// Returns the sink that was installed before, so a caller such as a test can put it back
// afterwards.
MessageSink SetMessageSink(MessageSink sink)
{
    MessageSink previous = Sink();
    Sink() = std::move(sink);
    return previous;
}

void ShowInfo(const QString& text) { Sink()(MessageKind::Info, text); }
void ShowError(const QString& text) { Sink()(MessageKind::Error, text); }

QuestionSink SetQuestionSink(QuestionSink sink)
{
    QuestionSink previous = Questions();
    Questions() = std::move(sink);
    return previous;
}

bool AskYesNo(const QString& text, bool defaultYes)
{
    return Questions()(text, defaultYes);
}
