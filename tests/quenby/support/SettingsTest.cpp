// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/Settings.h"
#include "QuenbyTestSupport.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

namespace {
// The test reads the three keys from a file that does not exist. Afterwards the file holds exactly
// one group, "Settings", with those three keys, each "0".
TEST(SettingsFile, FirstStartCreatesTheThreeKeysAsZero)
{
    TemporarySettingsFile settings;
    // The file must be missing here so that the reads go through the first-start creation.
    ASSERT_FALSE(QFile::exists(settings.Path()));
    for (const char* key : { PaletteKey, EditorModeKey, GridlinesKey })
        EXPECT_EQ(ReadSetting(key), "0") << key;

    ASSERT_TRUE(QFile::exists(settings.Path()));
    QSettings written(settings.Path(), QSettings::IniFormat);
    EXPECT_EQ(written.childGroups(), QStringList { "Settings" });
    written.beginGroup("Settings");
    EXPECT_EQ(written.childKeys().size(), 3);
    for (const char* key : { PaletteKey, EditorModeKey, GridlinesKey })
        EXPECT_EQ(written.value(key).toString(), "0") << key;
    EXPECT_TRUE(settings.Contents().contains("[Settings]"));
    EXPECT_TRUE(settings.Contents().contains("EditorMode=0"));
}

// An empty value counts as missing: it reads as "0" and "0" is written back. Other keys, such as
// Palette=7, keep their stored text.
TEST(SettingsFile, EmptyValueReadsAsTheDefaultAndIsWrittenBack)
{
    TemporarySettingsFile settings;
    {
        QFile file(settings.Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Settings]\nPalette=7\nEditorMode=\n");
    }
    EXPECT_EQ(ReadSetting(EditorModeKey), "0");
    EXPECT_EQ(ReadSetting(PaletteKey), "7");
    EXPECT_EQ(QSettings(settings.Path(), QSettings::IniFormat).value("Settings/EditorMode").toString(), "0");
    EXPECT_TRUE(settings.Contents().contains("Palette=7"));
}

// WriteSetting reaches the file at once: a separate QSettings opened on the same path sees the
// value without any sync.
TEST(SettingsFile, WrittenValuesAreInTheFileAtOnce)
{
    TemporarySettingsFile settings;
    WriteSetting(PaletteKey, "13");
    EXPECT_EQ(QSettings(settings.Path(), QSettings::IniFormat).value("Settings/Palette").toString(), "13");
    WriteSetting(GridlinesKey, "1");
    EXPECT_EQ(ReadSetting(GridlinesKey), "1");
    EXPECT_EQ(ReadSetting(PaletteKey), "13");
}

// With an empty default, a missing key reads as "" and no key is added to the file.
TEST(SettingsFile, ReadIniWithoutDefaultWritesNothing)
{
    TemporarySettingsFile settings;
    EXPECT_EQ(ReadIni("Settings", "Missing", "", settings.Path()), "");
    EXPECT_FALSE(QSettings(settings.Path(), QSettings::IniFormat).contains("Settings/Missing"));
}

// QSettings in IniFormat can read a comma-separated value as a list. ReadSetting must still return
// the raw text "1,2".
TEST(SettingsFile, ValuesWithCommasKeepTheirText)
{
    TemporarySettingsFile settings;
    {
        QFile file(settings.Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Settings]\nPalette=1,2\n");
    }
    EXPECT_EQ(ReadSetting(PaletteKey), "1,2");
}

// Settings.ini goes in the program folder when that folder can be written to, and otherwise in the
// config folder. A program folder that does not exist counts as not writable.
TEST(SettingsLocation, BesideTheProgramWhenWritableElseConfigFolder)
{
    QTemporaryDir program;
    QTemporaryDir config;
    EXPECT_EQ(
        ChooseSettingsFilePath(program.path(), config.path()), QDir(program.path()).filePath("Settings.ini"));
    ASSERT_TRUE(QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::ExeOwner));
    const bool stillWritable = QFileInfo(program.path()).isWritable(); // true when running as root
    EXPECT_EQ(ChooseSettingsFilePath(program.path(), config.path()),
        QDir(stillWritable ? program.path() : config.path()).filePath("Settings.ini"));
    // Write permission is given back so that QTemporaryDir can delete the folder.
    QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(ChooseSettingsFilePath(program.filePath("missing"), config.path()),
        QDir(config.path()).filePath("Settings.ini"));
}

// While a TemporarySettingsFile exists, SettingsFilePath returns its path. Once it is destroyed,
// the path is worked out again and still ends in "/Settings.ini".
TEST(SettingsLocation, InjectedPathWinsUntilCleared)
{
    QString injected;
    {
        TemporarySettingsFile settings;
        injected = settings.Path();
        EXPECT_EQ(SettingsFilePath(), injected);
    }
    EXPECT_NE(SettingsFilePath(), injected);
    EXPECT_TRUE(SettingsFilePath().endsWith("/Settings.ini"));
}
}

namespace {
// A folder counts as installed only when "share/quenby" exists next to it under the same parent.
// An empty path is never installed.
TEST(SettingsLocation, AnInstalledProgramFolderIsOneWithQuenbysDataFolderBesideIt)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(QDir().mkpath(prefix.filePath("bin")));
    EXPECT_FALSE(IsInstalledProgramFolder(prefix.filePath("bin")));
    ASSERT_TRUE(QDir().mkpath(prefix.filePath("share/quenby")));
    EXPECT_TRUE(IsInstalledProgramFolder(prefix.filePath("bin")));
    EXPECT_FALSE(IsInstalledProgramFolder(QString()));
}
}
