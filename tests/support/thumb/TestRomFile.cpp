// SPDX-License-Identifier: GPL-2.0-or-later
#include "TestRomFile.h"

#include <stdexcept>

// dir is declared before path and rom, so the folder exists before they use it. Each step that
// fails throws std::runtime_error with its reason.
TestRomFile::TestRomFile(const RomBuilder& builder)
{
    if (!dir.isValid())
        throw std::runtime_error("no temporary folder");
    path = builder.WriteTo(dir.filePath(QStringLiteral("test.gba")));
    rom.FileName = path;
    rom.OpenFile();
    if (!rom.Opened)
        throw std::runtime_error("cannot open " + path.toStdString());
}
