// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "RomBuilder.h"
#include "SorrelTestSupport.h"
#include "gfx/LanguageText.h"
#include "rom/Rom.h"

#include <QList>
#include <QPair>
#include <QTemporaryDir>

// Records which language-file keys were asked for, with their defaults, and
// answers with a text of its own so that a test sees the lookup was used.
struct LanguageLookups {
    QList<QPair<QString, QString>> Asked;
    TLanguageText Text()
    {
        return [this](const QString& key, const QString& defaultText) {
            Asked.append({ key, defaultText });
            return QStringLiteral("lang:") + key;
        };
    }
};

// Writes image to a temporary folder and opens it as the ROM.
inline void OpenTestRom(TRom& rom, const QTemporaryDir& dir, const RomBuilder& image)
{
    ScriptedChooser chooser;
    chooser.Answers << image.WriteTo(dir.filePath("rom.gba"));
    rom.OpenWithDialog(chooser);
}
