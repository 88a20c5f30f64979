// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <stdexcept>

// Root of the program's own errors. Each carries only its message text.
class EVarkoError : public std::runtime_error {
public:
    explicit EVarkoError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString Message() const { return QString::fromStdString(what()); }
};

#define SORREL_ERROR_CLASS(Name, Base)                                                                       \
    class Name : public Base {                                                                               \
    public:                                                                                                  \
        explicit Name(const QString& message)                                                                \
            : Base(message)                                                                                  \
        {                                                                                                    \
        }                                                                                                    \
    };

SORREL_ERROR_CLASS(EFileHandlingError, EVarkoError)
SORREL_ERROR_CLASS(EReadPosNull, EFileHandlingError)
SORREL_ERROR_CLASS(EReadBehindEndOfFile, EFileHandlingError)
SORREL_ERROR_CLASS(EChangePosNull, EFileHandlingError)
SORREL_ERROR_CLASS(EChangeBehindEndOfFile, EFileHandlingError)
SORREL_ERROR_CLASS(EReadToMany, EFileHandlingError)
SORREL_ERROR_CLASS(EUnknownRomType, EFileHandlingError)
SORREL_ERROR_CLASS(EUnknownFileType, EFileHandlingError)
// Undo or redo found other bytes than the step left: the file was changed elsewhere.
SORREL_ERROR_CLASS(ERomChangedSince, EFileHandlingError)
SORREL_ERROR_CLASS(EDataError, EVarkoError)
SORREL_ERROR_CLASS(ENotAPointer, EDataError)
SORREL_ERROR_CLASS(EZeroOffset, EDataError)

#undef SORREL_ERROR_CLASS

// What the operating system refused: no open file, a read past the end where
// no check applies, a disk error. Not one of the program's own errors.
class EInOutError : public std::runtime_error {
public:
    explicit EInOutError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString Message() const { return QString::fromStdString(what()); }
};

// Hexadecimal as the messages show it: upper case, at least six digits.
QString HexForMessage(quint32 value);
