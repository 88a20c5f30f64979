// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <stdexcept>

// Exit statuses of sorrel-cli.
enum TExitStatus : int {
    ExitSuccess = 0,
    ExitFailed = 1, // refused or failed; the ROM is as it was
    ExitUsage = 2,
};

// The command line itself is wrong: unknown subcommand or option, a missing
// or extra argument, a number that is no number.
class EUsageError : public std::runtime_error {
public:
    explicit EUsageError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString Message() const { return QString::fromStdString(what()); }
};

// The operation was refused or cancelled; its reasons have been shown on
// standard error already. The text is the summary --json reports.
class ECommandRefused : public std::runtime_error {
public:
    explicit ECommandRefused(const QString& summary)
        : std::runtime_error(summary.toStdString())
    {
    }
    QString Message() const { return QString::fromStdString(what()); }
};
