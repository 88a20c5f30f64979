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
