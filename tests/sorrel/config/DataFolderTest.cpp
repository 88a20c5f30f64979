// SPDX-License-Identifier: GPL-2.0-or-later
#include "config/ProgramFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A prefix with bin/ for the program, share/sorrel/ for its installed data
// and two platform data places; the platform's data places point only here.
class DataFolders : public testing::Test {
protected:
    // Points XDG_DATA_HOME and XDG_DATA_DIRS at folders under the temporary root, so platform
    // lookups see only these places; the old values are kept for TearDown.
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        savedHome = qgetenv("XDG_DATA_HOME");
        savedDirs = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_HOME", Path("home").toUtf8());
        qputenv("XDG_DATA_DIRS", (Path("system1") + ':' + Path("system2")).toUtf8());
        // Only the program's bin folder is created; each test adds the data folders it needs.
        QDir().mkpath(Path("prefix/bin"));
    }
    void TearDown() override
    {
        qputenv("XDG_DATA_HOME", savedHome);
        qputenv("XDG_DATA_DIRS", savedDirs);
    }
    QString Path(const QString& relative) const { return root.path() + '/' + relative; }
    QString ProgramDir() const { return Path("prefix/bin/"); }
    // Writes a Sorrel.ini with one version section into folder/iniFolder; the settings file, not
    // the folder alone, is what makes a data folder count.
    void PutSettings(const QString& folder, const QString& iniFolder = QStringLiteral("Ini"))
    {
        ASSERT_TRUE(QDir().mkpath(Path(folder) + '/' + iniFolder));
        QFile file(Path(folder) + '/' + iniFolder + "/Sorrel.ini");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Version:BPR]\n");
    }

    QTemporaryDir root;
    QByteArray savedHome;
    QByteArray savedDirs;
};

TEST_F(DataFolders, ProgramFolderFirstThenInstalledThenPlatformPlaces)
{
    // Order: the program folder, then share/sorrel under its parent, then the home data place and
    // each system place in the listed order, each with sorrel/ and a trailing slash.
    const QStringList expected { ProgramDir(), Path("prefix/share/sorrel/"), Path("home/sorrel/"),
        Path("system1/sorrel/"), Path("system2/sorrel/") };
    EXPECT_EQ(DataFolderCandidates(ProgramDir()), expected);
}

TEST_F(DataFolders, TheFirstFolderThatHoldsTheSettingsWins)
{
    struct Case {
        QStringList withSettings;
        QString found;
    };
    const QList<Case> cases {
        { {}, "prefix/bin/" },
        { { "system2/sorrel" }, "system2/sorrel/" },
        { { "system1/sorrel", "system2/sorrel" }, "system1/sorrel/" },
        { { "home/sorrel", "system1/sorrel" }, "home/sorrel/" },
        { { "prefix/share/sorrel", "home/sorrel" }, "prefix/share/sorrel/" },
        { { "prefix/bin", "prefix/share/sorrel" }, "prefix/bin/" },
    };
    for (const Case& c : cases) {
        // The whole root is cleared and the program folder made again, so each case sees only its
        // own settings files.
        QDir(Path("")).removeRecursively();
        QDir().mkpath(ProgramDir());
        for (const QString& folder : c.withSettings)
            PutSettings(folder);
        // With settings nowhere the program folder is returned; otherwise the earliest candidate
        // that holds Sorrel.ini wins.
        EXPECT_EQ(FindDataFolder(ProgramDir()), Path(c.found)) << c.withSettings.join(", ").toStdString();
    }
}

TEST_F(DataFolders, InstalledFolderFoundWhateverTheCaseOfIniAndWithoutTrailingSlash)
{
    PutSettings("prefix/share/sorrel", "ini");
    const QString programDirWithoutSlash = Path("prefix/bin");
    // The result gets a trailing slash although the program folder was given without one, and a
    // lowercase ini folder still counts.
    EXPECT_EQ(FindDataFolder(programDirWithoutSlash), Path("prefix/share/sorrel/"));
    EXPECT_TRUE(QFile::exists(SettingsFilePath(FindDataFolder(programDirWithoutSlash))));
}

TEST_F(DataFolders, AFolderWithoutTheSettingsFileDoesNotCount)
{
    ASSERT_TRUE(QDir().mkpath(ProgramDir() + "Ini/Sprachen"));
    PutSettings("prefix/share/sorrel");
    EXPECT_EQ(FindDataFolder(ProgramDir()), Path("prefix/share/sorrel/"));
}

} // namespace
