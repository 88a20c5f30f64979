// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <functional>

class QWidget;

// Runs one command of a window. A file error, a refused tile editor value or
// any other exception ends the command and is shown in an error box; Qt
// never sees an exception. A cancelled command (ECommandCancelled) ends
// without a message. Returns false when the command failed or was cancelled.
bool RunCommand(QWidget* owner, const std::function<void()>& command);
