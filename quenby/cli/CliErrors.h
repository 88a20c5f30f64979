// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <stdexcept>

// The exit statuses of quenby-cli.
inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFailed = 1; // refused or failed; the ROM is as it was
inline constexpr int ExitUsage = 2;

// The command line does not say what to do (exit status 2).
class EUsageError : public std::runtime_error {
public:
    explicit EUsageError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// The operation is refused before anything is written (exit status 1).
class ERefused : public std::runtime_error {
public:
    explicit ERefused(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};
