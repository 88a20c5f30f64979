// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QWidget>
#include <functional>

// Runs one command of the user interface. The program's own errors and the
// input/output error end the command and are shown in the default error
// box; Qt never sees an exception. Returns false when the command failed.
bool RunGuarded(QWidget* parent, const std::function<void()>& command);

// Shows the default error box for an unhandled error. Replaceable so that
// widget tests can record instead of blocking on a modal box.
using ErrorBoxHandler = std::function<void(QWidget* parent, const QString& message)>;
ErrorBoxHandler SetErrorBoxHandler(ErrorBoxHandler handler);
