// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QStringList>

// Runs sorrel-cli with its arguments (the program name first) and returns
// the exit status.
int RunSorrelCli(const QStringList& arguments);
