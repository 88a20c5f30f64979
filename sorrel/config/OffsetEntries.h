// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <optional>

class TRom;
class TIniFile;

// Turns an offset entry of the settings file into a ROM position for the open
// ROM: by the entry's fixed "position" or by searching its byte pattern.
// Problems the user can fix in the settings file are shown with ShowError and
// give 0; errors of the ROM image are raised.
class TOffsetEntries {
public:
    // The messages' keys in the language file; each default is the built-in German text.
    static constexpr const char* NoEntryKey = "NoIniEntry";
    static constexpr const char* NoEntryText
        = "Es wurde für diese Spielversion keinen ini Eintrag mit name %1 in der Brindle.ini gefunden.";
    static constexpr const char* NotFoundKey = "PositionNotFound";
    static constexpr const char* NotFoundText = "Die Position %1 konnte nicht gefunden werden!";
    static constexpr const char* NotAPointerKey = "PositionNotAPointer";
    static constexpr const char* NotAPointerText = "Die gefundene Position %1 ($%2) ist kein Pointer!";

    // languageText(key, default) gives a message's text; without it the built-in texts appear.
    using TLanguageLookup = std::function<QString(const QString& key, const QString& defaultText)>;
    TOffsetEntries(TRom& rom, const TIniFile& settings, TLanguageLookup languageText = {});

    // Name of the section (name, name2, name3, ...) whose "spiele" contains the
    // ROM's game code; empty when none applies.
    QString ResolveEntryName(const QString& name) const;

    // ROM position of the entry, 0 when it cannot be resolved or lies outside
    // the file. name becomes the section that was used.
    qint32 ResolvePosition(QString& name) const;

    // Offset of the data the entry describes ("art" pointer reads the pointer there).
    qint32 ResolveOffset(QString name) const;

    // Position of a stored GBA pointer to the data the entry describes.
    qint32 ResolvePointerSite(QString name) const;

    // First position where the GBA pointer of offset is stored, 0 when there is none.
    qint32 FindPointerTo(qint32 offset) const;

private:
    QString Value(const QString& section, const char* key) const;
    QString Art(const QString& section) const;
    qint32 Integer(const QString& section, const char* key, qint32 defaultValue) const;
    std::optional<qint64> SearchPosition(const QString& section) const;
    QString Text(const char* key, const char* defaultText) const;
    QString NotFoundMessage(const QString& section) const;

    TRom& rom;
    const TIniFile& settings;
    TLanguageLookup languageText;
};
