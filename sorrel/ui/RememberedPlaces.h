// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSettings;

// What the editor remembers between sessions: the ROMs opened last, the
// folder each file dialog was last used in, and the image format chosen last.
// Kept in the user's settings (the platform's place, never Sorrel.ini); until
// settings are given, for this session only. Everything read back is
// checked, as the settings file may have been edited by hand.
class TRememberedPlaces {
public:
    static constexpr int MaxRecentRoms = 8;
    static constexpr const char* RecentRomsKey = "Recent/Roms";
    static constexpr const char* ImageFilterKey = "Dialogs/ImageFilter";

    // The file dialogs whose folders are remembered apart.
    enum class TDialog { Rom, Image, Sheet, Gif };

    void UseSettings(QSettings* settings);

    // Newest first, at most MaxRecentRoms, no file twice.
    QStringList RecentRoms() const;
    void AddRecentRom(const QString& path);
    void RemoveRecentRom(const QString& path);

    // Where the dialog starts for the ROM at romPath: the folder last used in
    // that dialog while the same ROM was open, else the ROM's own folder. The
    // ROM dialog starts in the folder of the last ROM opened.
    QString StartFolder(TDialog dialog, const QString& romPath) const;
    void SetFolder(TDialog dialog, const QString& folder, const QString& romPath);

    // The image filter chosen last (counted from 1), or 1 when none or one
    // beyond filterCount is stored.
    int ImageFilter(int filterCount) const;
    void SetImageFilter(int filter);

private:
    QVariant Value(const QString& key) const;
    void SetValue(const QString& key, const QVariant& value);

    QSettings* settings = nullptr;
    QHash<QString, QVariant> session; // while no settings are given
};
