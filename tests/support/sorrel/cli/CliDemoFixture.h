// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "CliRunner.h"
#include "DemoRom.h"
#include "RomBuilder.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A folder with a copy of the demo ROM; sorrel-cli runs with the settings
// as they ship.
class CliDemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        rom = Copy(QStringLiteral("demo-firered.gba"));
    }
    static const QByteArray& Demo()
    {
        static const QByteArray demo = MakeDemoRom();
        return demo;
    }
    QString Copy(const QString& name, const QByteArray& bytes = Demo()) const
    {
        const QString path = tmp.filePath(name);
        WriteWholeFile(path, bytes);
        return path;
    }
    CliRun Run(const QStringList& arguments) const
    {
        return RunCli(arguments, tmp.filePath(QStringLiteral("config")));
    }
    // Insert Routine without a backup; the demo then has animations to list.
    void Install(const QString& path) const
    {
        const CliRun run = Run(
            { QStringLiteral("install"), path, QStringLiteral("--auto"), QStringLiteral("--no-backup") });
        ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    }
    QString Path(const QString& name) const { return tmp.filePath(name); }
    bool HasBackups() const { return QFileInfo::exists(tmp.filePath(QStringLiteral("backups"))); }

    QTemporaryDir tmp;
    QString rom;
};
