// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "rom/Errors.h"

// A search pattern or start position in the settings file that is not
// hexadecimal. Raised instead of a bare number-conversion failure so the
// message names the text at fault.
class EPatternConvertError : public EVarkoError {
public:
    explicit EPatternConvertError(const QString& message)
        : EVarkoError(message)
    {
    }
};
