// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "RomBuilder.h"
#include "rom/Rom.h"

#include <QTemporaryDir>

// The image of a RomBuilder written to a temporary file and opened with TRom,
// as Load Rom opens it. The builder must carry a supported game code.
class TestRomFile {
public:
    explicit TestRomFile(const RomBuilder& builder);
    TestRomFile(const TestRomFile&) = delete;
    TestRomFile& operator=(const TestRomFile&) = delete;

    TRom& Rom() { return rom; }
    const QString& Path() const { return path; }

private:
    QTemporaryDir dir;
    QString path;
    TRom rom;
};
