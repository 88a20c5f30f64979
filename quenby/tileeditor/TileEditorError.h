// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <stdexcept>

// A refused property value of the tile editor control: a number the host can
// test, a description for the user and the control that raised it.
class ETileEditorError : public std::runtime_error {
public:
    ETileEditorError(int number, const QString& description, const QString& source);

    int Number() const { return number; }
    const QString& Description() const { return description; }
    const QString& Source() const { return source; }

private:
    int number;
    QString description;
    QString source;
};
