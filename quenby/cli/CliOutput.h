// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// What one run prints. Results go to standard output: as text lines, or with
// --json as one JSON object printed at the end. Messages (backups made,
// warnings, errors) always go to standard error.
class CliOutput {
public:
    explicit CliOutput(bool json)
        : json(json)
    {
    }

    bool IsJson() const { return json; }
    // A line of the text result (not shown with --json).
    void Line(const QString& text) { lines << text; }
    // A field of the JSON result (not shown as text).
    void Set(const QString& key, const QJsonValue& value) { result.insert(key, value); }
    // A message on standard error, at once.
    void Message(const QString& text) const;

    // Prints the result.
    void Finish() const;
    // Prints why the command failed on standard error, and with --json
    // {"error": why} on standard output.
    void Fail(const QString& why) const;

private:
    bool json;
    QStringList lines;
    QJsonObject result;
};

// "0x3B0000": offsets as the messages show them.
QString HexOffset(qint64 offset);
