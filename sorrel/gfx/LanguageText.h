// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "config/Configuration.h"

#include <QString>
#include <functional>

// Looks up a message of section "Allgemein" of the language file by its key;
// defaultText is the built-in text used when the key is missing.
using TLanguageText = std::function<QString(const QString& key, const QString& defaultText)>;

// The built-in texts alone, for callers without a language file.
inline QString BuiltInText(const QString&, const QString& defaultText)
{
    return defaultText;
}

// The language file of the loaded configuration; config must outlive the result.
inline TLanguageText LanguageTextOf(const TConfiguration& config)
{
    return [&config](const QString& key, const QString& defaultText) {
        return config.LanguageText(key, defaultText);
    };
}
