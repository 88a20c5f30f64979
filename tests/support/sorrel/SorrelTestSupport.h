// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "rom/FileChooser.h"
#include "rom/Messages.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

// Records ShowInfo/ShowError while alive instead of showing boxes, and
// answers AskYesNo from YesNoAnswers (the question's default once it is empty).
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QList<QPair<MessageKind, QString>> Messages;
    QStringList Errors() const;
    QStringList Infos() const;

    QList<bool> YesNoAnswers;
    struct Question {
        QString Text;
        bool DefaultYes = false;
    };
    QList<Question> Questions;
    QStringList QuestionTexts() const;

private:
    MessageSink previous;
    QuestionSink previousQuestions;
};

// Answers file questions from a queue: a path, or std::nullopt for cancel.
// Open questions take Answers; the dialogs that report the chosen filter
// take FilterAnswers (a file and filter number, or std::nullopt for cancel).
class ScriptedChooser : public IFileChooser {
public:
    QList<std::optional<QString>> Answers;
    QStringList AskedFilters;
    QStringList AskedStartFiles;

    enum class DialogKind { Open, Save };
    struct FilterQuestion {
        DialogKind Kind;
        TFileDialogRequest Request;
    };
    QList<std::optional<TFileChoice>> FilterAnswers;
    QList<FilterQuestion> FilterQuestions;

    std::optional<QString> ChooseFileToOpen(const QString& filter, const QString& startFile) override;
    std::optional<TFileChoice> ChooseFileAndFilterToOpen(const TFileDialogRequest& request) override;
    std::optional<TFileChoice> ChooseFileToSave(const TFileDialogRequest& request) override;

private:
    std::optional<TFileChoice> AnswerWithFilter(DialogKind kind, const TFileDialogRequest& request);
};
