// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QStringList>

// quenby-cli: reads the command line, runs the command and returns the exit
// status (ExitSuccess, ExitFailed or ExitUsage of CliErrors.h).
int RunQuenbyCli(const QStringList& arguments);
