#pragma once

#include <QString>
#include <optional>

class TRom;
class TIniFile;

// Turns an offset entry of the settings file into a ROM position for the open
// ROM: by the entry's fixed "position" or by searching its byte pattern.
// Problems the user can fix in the settings file are shown with ShowError and
// give 0; errors of the ROM image are raised.
class TOffsetEntries {
public:
    TOffsetEntries(TRom& rom, const TIniFile& settings);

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

    TRom& rom;
    const TIniFile& settings;
};
