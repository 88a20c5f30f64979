// SPDX-License-Identifier: GPL-2.0-or-later
#include "Questions.h"

#include <QMessageBox>

namespace {
// The handler is a function-local static, built on first use, so SetUnsavedEditsHandler and
// AskAboutUnsavedEdits always share the same one.
UnsavedEditsHandler& Unsaved()
{
    static UnsavedEditsHandler handler = [](QWidget* parent, const QString& question) {
        // Save is the default button, and any answer other than Save or Discard, such as closing
        // the box, counts as Cancel.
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

UnsavedEditsHandler SetUnsavedEditsHandler(UnsavedEditsHandler handler)
{
    // The previous handler is returned so that a test can put it back when its script ends.
    UnsavedEditsHandler previous = Unsaved();
    Unsaved() = std::move(handler);
    return previous;
}

TUnsavedAnswer AskAboutUnsavedEdits(QWidget* parent, const QString& question)
{
    return Unsaved()(parent, question);
}
