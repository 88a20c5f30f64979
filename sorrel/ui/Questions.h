// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <functional>

class QWidget;

// The question the main window asks before edits would be lost, as a modal
// message box (yes/no questions go through AskYesNo of rom/Messages.h). Replaceable so
// that widget tests answer from a script instead of blocking.

// What to do with unsaved edits before they would be thrown away.
enum class TUnsavedAnswer { Save, Discard, Cancel };
using UnsavedEditsHandler = std::function<TUnsavedAnswer(QWidget* parent, const QString& question)>;
UnsavedEditsHandler SetUnsavedEditsHandler(UnsavedEditsHandler handler);
TUnsavedAnswer AskAboutUnsavedEdits(QWidget* parent, const QString& question);
