#pragma once

#include "rom/FileChooser.h"
#include "rom/Messages.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

// Records ShowInfo/ShowError while alive instead of showing boxes.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QList<QPair<MessageKind, QString>> Messages;
    QStringList Errors() const;
    QStringList Infos() const;

private:
    MessageSink previous;
};

// Answers file questions from a queue: a path, or std::nullopt for cancel.
class ScriptedChooser : public IFileChooser {
public:
    QList<std::optional<QString>> Answers;
    QStringList AskedFilters;
    QStringList AskedStartFiles;

    std::optional<QString> ChooseFileToOpen(const QString& filter, const QString& startFile) override;
};
