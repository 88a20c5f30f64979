// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <optional>

// A read-only INI file. Section and key names are compared without regard to
// case; values are returned as written (commas included). A missing or
// unreadable file reads like an empty one.
class TIniFile {
public:
    explicit TIniFile(const QString& path);
    // The content of an INI file held in memory (tests, fuzz targets), read
    // exactly as the file with that content would be. Path() is empty.
    static TIniFile FromContent(const QByteArray& content);
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;
    TIniFile(TIniFile&&) = default;
    TIniFile& operator=(TIniFile&&) = default;

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;

    // Decimal, or hexadecimal after a leading "$"; anything else gives defaultValue.
    qint32 ReadInteger(const QString& section, const QString& key, qint32 defaultValue) const;

    bool HasValue(const QString& section, const QString& key) const;

    const QString& Path() const { return path; }

private:
    TIniFile() = default;
    void Parse(const QByteArray& content);
    const QString* Find(const QString& section, const QString& key) const;

    QString path;
    // Case-folded section -> case-folded key -> value.
    std::map<QString, std::map<QString, QString>> values;
};

// The integer rule of the settings file on its own: decimal, or "$" hexadecimal
// (up to eight digits, taken as a 32-bit pattern). Empty when text is no number.
std::optional<qint32> ParseIniInteger(const QString& text);
