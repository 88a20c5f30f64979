// SPDX-License-Identifier: GPL-2.0-or-later
#include "SorrelTestSupport.h"

#include <stdexcept>

MessageRecorder::MessageRecorder()
{
    // Installs a recording sink and keeps the one it replaces so the destructor can put it back;
    // the lambda captures this, so the recorder must stay alive while any code can still post a
    // message.
    previous = SetMessageSink([this](MessageKind kind, const QString& text) {
        Messages.append({ kind, text });
    });
    // Each question is recorded before it is answered; answers come off the front of YesNoAnswers,
    // so queuing {true, false} answers yes, then no, then the question's own default for every
    // later question.
    previousQuestions = SetQuestionSink([this](const QString& text, bool defaultYes) {
        Questions.append({ text, defaultYes });
        return YesNoAnswers.isEmpty() ? defaultYes : YesNoAnswers.takeFirst();
    });
}

MessageRecorder::~MessageRecorder()
{
    // Reinstalls the sinks saved by the constructor, so the global sinks are again what they were
    // before this recorder existed.
    SetMessageSink(previous);
    SetQuestionSink(previousQuestions);
}

QStringList MessageRecorder::QuestionTexts() const
{
    QStringList out;
    for (const auto& q : Questions)
        out << q.Text;
    return out;
}

// Errors and Infos both filter Messages by kind and keep the order in which the messages arrived.
QStringList MessageRecorder::Errors() const
{
    QStringList out;
    for (const auto& m : Messages)
        if (m.first == MessageKind::Error)
            out << m.second;
    return out;
}

QStringList MessageRecorder::Infos() const
{
    QStringList out;
    for (const auto& m : Messages)
        if (m.first == MessageKind::Info)
            out << m.second;
    return out;
}

std::optional<QString> ScriptedChooser::ChooseFileToOpen(const QString& filter, const QString& startFile)
{
    AskedFilters << filter;
    AskedStartFiles << startFile;
    // An unscripted open question throws instead of returning a cancel, so a missing answer cannot
    // pass for the user pressing Cancel.
    if (Answers.isEmpty())
        throw std::logic_error("ScriptedChooser: no answer left");
    return Answers.takeFirst();
}

std::optional<TFileChoice> ScriptedChooser::ChooseFileAndFilterToOpen(const TFileDialogRequest& request)
{
    return AnswerWithFilter(DialogKind::Open, request);
}

std::optional<TFileChoice> ScriptedChooser::ChooseFileToSave(const TFileDialogRequest& request)
{
    return AnswerWithFilter(DialogKind::Save, request);
}

// Open and Save dialogs share one FilterAnswers queue, so answers must be queued in the order the
// dialogs appear; Kind in FilterQuestions tells which one asked.
std::optional<TFileChoice> ScriptedChooser::AnswerWithFilter(
    DialogKind kind, const TFileDialogRequest& request)
{
    // The question is recorded before the empty check, so it is still visible after the throw.
    FilterQuestions << FilterQuestion { kind, request };
    if (FilterAnswers.isEmpty())
        throw std::logic_error("ScriptedChooser: no file dialog answer left");
    return FilterAnswers.takeFirst();
}
