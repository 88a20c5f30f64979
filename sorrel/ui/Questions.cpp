#include "Questions.h"

#include <QMessageBox>

namespace {
YesNoHandler& YesNo()
{
    static YesNoHandler handler = [](QWidget* parent, const QString& question) {
        return QMessageBox::question(parent, QStringLiteral("Question"), question,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    };
    return handler;
}

UnsavedEditsHandler& Unsaved()
{
    static UnsavedEditsHandler handler = [](QWidget* parent, const QString& question) {
        switch (QMessageBox::warning(parent, QStringLiteral("Unsaved changes"), question,
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save)) {
        case QMessageBox::Save:
            return TUnsavedAnswer::Save;
        case QMessageBox::Discard:
            return TUnsavedAnswer::Discard;
        default:
            return TUnsavedAnswer::Cancel;
        }
    };
    return handler;
}
} // namespace

YesNoHandler SetYesNoHandler(YesNoHandler handler)
{
    YesNoHandler previous = YesNo();
    YesNo() = std::move(handler);
    return previous;
}

bool AskYesNo(QWidget* parent, const QString& question)
{
    return YesNo()(parent, question);
}

UnsavedEditsHandler SetUnsavedEditsHandler(UnsavedEditsHandler handler)
{
    UnsavedEditsHandler previous = Unsaved();
    Unsaved() = std::move(handler);
    return previous;
}

TUnsavedAnswer AskAboutUnsavedEdits(QWidget* parent, const QString& question)
{
    return Unsaved()(parent, question);
}
