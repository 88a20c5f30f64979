// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// One run of the built sorrel-cli.
struct CliRun {
    int Status = -1; // the exit status; -1 when it did not end normally
    QByteArray Out;
    QString Err;
    QJsonObject Json; // standard output parsed, when it is a JSON object
    bool IsJson = false;
};

// Runs sorrel-cli with arguments; the user's settings (the backup choice)
// live under configHome, never in the real user's folder.
CliRun RunCli(const QStringList& arguments, const QString& configHome);
