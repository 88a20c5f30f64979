#pragma once

#include <QString>
#include <functional>

class QWidget;

// The questions the main window asks, as modal message boxes. Replaceable so
// that widget tests answer from a script instead of blocking.

// A yes/no question; No is the default button. True is yes.
using YesNoHandler = std::function<bool(QWidget* parent, const QString& question)>;
YesNoHandler SetYesNoHandler(YesNoHandler handler);
bool AskYesNo(QWidget* parent, const QString& question);

// What to do with unsaved edits before they would be thrown away.
enum class TUnsavedAnswer { Save, Discard, Cancel };
using UnsavedEditsHandler = std::function<TUnsavedAnswer(QWidget* parent, const QString& question)>;
UnsavedEditsHandler SetUnsavedEditsHandler(UnsavedEditsHandler handler);
TUnsavedAnswer AskAboutUnsavedEdits(QWidget* parent, const QString& question);
