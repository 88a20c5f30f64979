// SPDX-License-Identifier: GPL-2.0-or-later
#include "ConfigFixtures.h"
#include "RomBuilder.h"
#include "config/IniFile.h"
#include "config/ProgramFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(IniInteger, DecimalOrDollarHex)
{
    const struct {
        const char* text;
        std::optional<qint32> value;
    } cases[] = {
        {"57", 57}, {"-1", -1}, {" 16 ", 16}, {"0", 0},
        {"$6B0000", 0x6B0000}, {"$ff", 0xFF}, {"$FFFFFFFF", -1}, {"$80000000", qint32(0x80000000u)},
        {"", std::nullopt}, {"$", std::nullopt}, {"6B0000", std::nullopt}, {"0x10", std::nullopt},
        {"$100000000", std::nullopt}, {"$-1", std::nullopt}, {"$0x10", std::nullopt}, {"$ 10", std::nullopt}, {"12abc", std::nullopt}, {"2147483648", std::nullopt},
    };
    // Decimal text may have spaces around it and a sign. A leading $ means hex of up to 32 bits
    // stored as qint32, so $FFFFFFFF is -1 and $80000000 is the lowest qint32. Hex without $, 0x,
    // a sign or a space after $, trailing junk, more than 32 bits and decimal above 2147483647 all
    // give no value.
    for (const auto& c : cases)
        EXPECT_EQ(ParseIniInteger(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(IniFile, ReadsValuesWithoutRegardToCase)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    WriteWholeFile(path, "; comment\n[MapBankHeader]\nspiele = BPR,BPG,BPE\nNach=00040904034A800B\nempty=\n"
                         "[Version:BPR]\nSuchBeginn=$72C000\n");
    // Section and key names match in any case. An empty value is returned as empty, not as the
    // default, while a missing key or section gives the default; ReadInteger falls back when the
    // text is no number.
    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("mapbankheader", "SPIELE", "x"), QStringLiteral("BPR,BPG,BPE"));
    EXPECT_EQ(ini.ReadString("MapBankHeader", "nach", "x"), QStringLiteral("00040904034A800B"));
    EXPECT_EQ(ini.ReadString("MapBankHeader", "empty", "x"), QString());
    EXPECT_EQ(ini.ReadString("MapBankHeader", "missing", "x"), QStringLiteral("x"));
    EXPECT_EQ(ini.ReadString("Other", "spiele", "x"), QStringLiteral("x"));
    EXPECT_EQ(ini.ReadInteger("VERSION:bpr", "suchbeginn", 1), 0x72C000);
    EXPECT_EQ(ini.ReadInteger("Version:BPR", "SuchByte", 255), 255);
    EXPECT_EQ(ini.ReadInteger("MapBankHeader", "spiele", 7), 7);
}

TEST(IniFile, MissingOrGarbledFilesReadAsEmpty)
{
    QTemporaryDir dir;
    const TIniFile missing(dir.filePath("none.ini"));
    EXPECT_EQ(missing.ReadString("A", "b", "d"), QStringLiteral("d"));
    // A path to a folder reads like a missing file.
    const TIniFile folder(dir.path()); // a directory, not a file
    EXPECT_EQ(folder.ReadInteger("A", "b", 3), 3);

    const QString garbled = dir.filePath("garbled.ini");
    // The explicit length keeps the bytes after the leading NUL. Unreadable bytes and lines
    // without = or a closing bracket are passed over, and the [A] section after them is still
    // read.
    WriteWholeFile(garbled, QByteArray("\x00\xFF\x10[broken\nno equals sign\n[A]\nb=5\n", 33));
    const TIniFile g(garbled);
    EXPECT_EQ(g.ReadInteger("A", "b", 0), 5);
}

TEST(IniFile, LinesAsWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("l.ini");
    const QByteArray longPattern = QByteArray("$6B0000") + QByteArray(300, 'F');
    // Begins with a UTF-8 byte order mark and mixes CRLF and LF line ends; the nach value is over
    // 300 characters long.
    WriteWholeFile(path, "\xEF\xBB\xBF[A]\r\nnach=" + longPattern + "\r\nb=1\nb=2\nc=x ; y\n#d=3\n=4\n"
                         "[ B ]\ne = \"q\" \n[A]\nb=5\nf=6\n");
    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("A", "nach", QString()), QString::fromLatin1(longPattern)) << "no line length limit";
    EXPECT_EQ(ini.ReadInteger("A", "b", 0), 1) << "the first of equal keys counts";
    EXPECT_EQ(ini.ReadString("A", "c", QString()), QStringLiteral("x ; y")) << "no comments after a value";
    // A line starting with # adds no key, whether asked for with or without the #.
    EXPECT_FALSE(ini.HasValue("A", "#d"));
    EXPECT_FALSE(ini.HasValue("A", "d"));
    // Spaces inside the brackets and around the value are trimmed, but the quotes stay part of the
    // value.
    EXPECT_EQ(ini.ReadString("B", "e", QString()), QStringLiteral("\"q\""));
    EXPECT_EQ(ini.ReadInteger("A", "f", 0), 6) << "a section may continue further down";
}

// Tests and fuzz targets read settings without a file.
TEST(IniFile, ContentInMemoryReadsLikeTheFile)
{
    const QByteArray contents[] = {
        "; comment\n[MapBankHeader]\nspiele = BPR,BPG,BPE\nNach=00040904034A800B\n[Version:BPR]\nSuchBeginn=$72C000\n",
        QByteArray("\xEF\xBB\xBF[A]\r\nb=1\nb=2\n\x00[B]\nc=Gr\xFC\xDF\n", 27),
        QByteArray(),
    };
    const struct {
        const char* section;
        const char* key;
    } keys[] = { { "mapbankheader", "SPIELE" }, { "MapBankHeader", "nach" }, { "Version:BPR", "SuchBeginn" },
        { "A", "b" }, { "B", "c" }, { "A", "missing" } };
    QTemporaryDir dir;
    // Each content is written to a file and also parsed from memory. Every key must read the same
    // both ways, including defaults for missing keys, the byte order mark, the NUL byte, Latin-1
    // letters and empty content.
    for (const QByteArray& content : contents) {
        const QString path = dir.filePath("same.ini");
        WriteWholeFile(path, content);
        const TIniFile file(path);
        const TIniFile memory = TIniFile::FromContent(content);
        EXPECT_TRUE(memory.Path().isEmpty());
        for (const auto& k : keys)
            EXPECT_EQ(memory.ReadString(k.section, k.key, "default").toStdString(),
                file.ReadString(k.section, k.key, "default").toStdString())
                << content.toStdString() << " " << k.section << "/" << k.key;
    }
    EXPECT_EQ(TIniFile::FromContent(contents[0]).ReadInteger("Version:BPR", "SuchBeginn", 0), 0x72C000);
}

TEST(IniFile, Latin1Values)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("l.ini");
    WriteWholeFile(path, "[Allgemein]\n102=Format nicht unterst\xFCtzt.\n");
    // The byte 0xFC is read as the Latin-1 letter ü.
    EXPECT_EQ(TIniFile(path).ReadString("Allgemein", "102", QString()), QStringLiteral("Format nicht unterstützt."));
}

TEST(ProgramFiles, FindsTheFolderInAnyCase)
{
    QTemporaryDir dir;
    const QString programDir = dir.path() + "/";
    // Nothing there yet: the names as the program writes them.
    EXPECT_EQ(SettingsFilePath(programDir), programDir + "Ini/Sorrel.ini");
    EXPECT_EQ(LanguageFilePath(programDir, "English"), programDir + "ini/Sprachen/English.ini");

    QDir().mkpath(programDir + "INI/sprachen");
    WriteWholeFile(programDir + "INI/sorrel.INI", "");
    WriteWholeFile(programDir + "INI/sprachen/english.ini", "");
    // Once files exist under other spellings, the existing paths are returned exactly as they are
    // spelled on disk.
    EXPECT_EQ(SettingsFilePath(programDir), programDir + "INI/sorrel.INI");
    EXPECT_EQ(LanguageFilePath(programDir, "English"), programDir + "INI/sprachen/english.ini");
}

} // namespace
