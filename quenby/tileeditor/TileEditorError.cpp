// SPDX-License-Identifier: GPL-2.0-or-later
#include "TileEditorError.h"

// The description also becomes what(), so a handler that catches only std::runtime_error or
// std::exception still gets readable text.
ETileEditorError::ETileEditorError(int number, const QString& description, const QString& source)
    : std::runtime_error(description.toStdString())
    , number(number)
    , description(description)
    , source(source)
{
}
