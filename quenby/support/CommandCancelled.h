// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <stdexcept>

// The user answered No or Cancel to a question in the middle of a command.
// The command ends without a message, and whatever it wrote is put back.
class ECommandCancelled : public std::runtime_error {
public:
    ECommandCancelled()
        : std::runtime_error("The command was cancelled.")
    {
    }
};
