// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QLatin1String>

// Forms lay their controls out at fixed design positions, each with its object name.
template <class W> W* Place(W* widget, const char* name, int left, int top, int width, int height)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}
