// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "cli/CliRequest.h"

#include <QString>
#include <QStringList>

// The command line of quenby-cli read with QCommandLineParser: a request to
// run, or the text to print for --help and --version, or why it is wrong.
struct ParsedCommandLine {
    enum class Outcome { Run, Help, Version, UsageError };
    Outcome Result = Outcome::UsageError;
    CliRequest Request; // for Run
    QString Text; // help or version text (stdout), or the usage error (stderr)
};

// arguments as QCoreApplication::arguments() gives them, program first.
ParsedCommandLine ParseCommandLine(const QStringList& arguments);
