// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Runs quenby-cli as a process on ROM images of the window fixture, with a
// settings folder of the test's own.

#include "QuenbyWindowFixture.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace quenby_test {

struct CliRun {
    int Status = -1;
    QByteArray Out;
    QByteArray Err;

    // The --json result on standard output; fails the test when it is no JSON object.
    QJsonObject Json() const
    {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(Out, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << Out.toStdString();
        EXPECT_TRUE(document.isObject()) << Out.toStdString();
        return document.object();
    }
};

// program: quenby-cli, or a program that starts it (its path then among the arguments).
inline CliRun RunCliProcess(const QStringList& arguments, const QString& program = QStringLiteral(QUENBY_CLI))
{
    QProcess process;
    process.start(program, arguments);
    CliRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "quenby-cli did not end normally: " << arguments.join(' ').toStdString();
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.Status = process.exitCode();
    run.Out = process.readAllStandardOutput();
    run.Err = process.readAllStandardError();
    return run;
}

class QuenbyCliTest : public QuenbyWindowTest {
protected:
    QTemporaryDir cliSettings; // empty: every setting at its default

    // Runs quenby-cli with the test's settings folder.
    CliRun Cli(QStringList arguments) const
    {
        arguments << QStringLiteral("--settings") << cliSettings.path();
        return RunCliProcess(arguments);
    }

    void WriteCliSettings(const QByteArray& text) const
    {
        WriteWholeFile(QDir(cliSettings.path()).filePath(QStringLiteral("Settings.ini")), text);
    }

    QString Path(const QString& name) const { return dir.filePath(name); }
    QStringList Backups() const
    {
        return QDir(dir.filePath(QStringLiteral("backups"))).entryList(QDir::Files);
    }
};

} // namespace quenby_test
