// SPDX-License-Identifier: GPL-2.0-or-later
#include "DemoRomImage.h"

#include "DemoRom.h"

const QByteArray& DemoRom()
{
    // Built on the first call and shared by every later caller.
    static const QByteArray rom = MakeDemoRom();
    return rom;
}
