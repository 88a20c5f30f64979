#include "Messages.h"

#include <QDebug>

namespace {
MessageSink& Sink()
{
    static MessageSink sink = [](MessageKind kind, const QString& text) {
        qWarning().noquote() << (kind == MessageKind::Info ? "Info:" : "Error:") << text;
    };
    return sink;
}
} // namespace

MessageSink SetMessageSink(MessageSink sink)
{
    MessageSink previous = Sink();
    Sink() = std::move(sink);
    return previous;
}

void ShowInfo(const QString& text) { Sink()(MessageKind::Info, text); }
void ShowError(const QString& text) { Sink()(MessageKind::Error, text); }
