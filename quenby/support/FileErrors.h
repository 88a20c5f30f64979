// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <stdexcept>

// Raised when a file cannot be opened, read or written, or when a ROM access
// would reach outside the ROM file. The windows catch it around each command;
// nothing is written by the access that raised it.
class EQuenbyFileError : public std::runtime_error {
public:
    explicit EQuenbyFileError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString Message() const { return QString::fromStdString(what()); }
};

// A write (or fill) into the ROM that would touch bytes outside the file.
class EOutsideRomFile : public EQuenbyFileError {
public:
    using EQuenbyFileError::EQuenbyFileError;
};
