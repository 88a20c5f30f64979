// SPDX-License-Identifier: GPL-2.0-or-later
#include "CliRunner.h"

#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>

CliRun RunCli(const QStringList& arguments, const QString& configHome)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both variables point at configHome, so settings the CLI reads or writes land under that
    // folder and not in the real user's home.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    env.insert(QStringLiteral("HOME"), configHome);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(SORREL_CLI), arguments);
    CliRun run;
    // Waits up to 120000 ms; a run still going then is killed and returned with Status -1 and
    // empty output.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // A crash gives -1 whatever exitCode reports.
    run.Status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = process.readAllStandardOutput();
    run.Err = QString::fromUtf8(process.readAllStandardError());
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(run.Out, &error);
    // Only an object counts: a JSON array or a parse error leaves IsJson false and Json empty.
    run.IsJson = error.error == QJsonParseError::NoError && doc.isObject();
    if (run.IsJson)
        run.Json = doc.object();
    return run;
}
