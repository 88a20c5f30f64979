// SPDX-License-Identifier: GPL-2.0-or-later
// The messages kept in German come from the language file: the shipped
// English file gives English, no file the German texts as they always were.
#include "ComfortFixture.h"
#include "anim/AnimPictures.h"
#include "config/IniFile.h"

#include <QDir>
#include <QFile>

namespace {

// SORREL_DATA_DIR is a string literal joined to the relative path, so the path is fixed when the
// test is built.
const QString ShippedEnglish = QStringLiteral(SORREL_DATA_DIR "Ini/Sprachen/English.ini");

// Reads the shipped English file whole. A failed open is recorded as a test failure, and readAll
// then gives an empty array.
QByteArray EnglishFile()
{
    QFile f(ShippedEnglish);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << ShippedEnglish.toStdString();
    return f.readAll();
}

// Takes the sections by value and returns a copy without any section of that name, so
// FireRedSettings' result is never changed for other cases.
IniSections Without(IniSections sections, const QString& name)
{
    sections.removeIf([&](const IniSection& s) { return s.name == name; });
    return sections;
}

TEST(LanguageTexts, OffsetEntryMessagesWithAndWithoutTheEnglishFile)
{
    // AddAnimStack is replaced with a pattern entry whose search fails, so the message says the
    // position could not be found.
    IniSections notFound = Without(FireRedSettings(), QStringLiteral("AddAnimStack"));
    notFound << IniSection { "AddAnimStack", { { "spiele", "BPR" }, { "nach", "DEADBEEF1234" } } };
    // MapBankHeader becomes an offset entry at AnimateTiles plus 16, a place the expected message
    // reports as not a pointer.
    IniSections notAPointer = Without(FireRedSettings(), QStringLiteral("MapBankHeader"));
    notAPointer << OffsetEntry("MapBankHeader", AnimateTiles + 16, false);
    const struct {
        const char* name;
        IniSections settings;
        const char* german;
        const char* english;
    } cases[] = {
        { "no entry", Without(FireRedSettings(), QStringLiteral("MOD_R0_R1")),
            "Es wurde für diese Spielversion keinen ini Eintrag mit name MOD_R0_R1 in der Brindle.ini "
            "gefunden.",
            "There is no entry named MOD_R0_R1 for this game version in the settings file." },
        { "pattern not found", notFound, "Die Position AddAnimStack konnte nicht gefunden werden!",
            "The position AddAnimStack could not be found!" },
        { "not a pointer", notAPointer, "Die gefundene Position MapBankHeader ($009110) ist kein Pointer!",
            "The position found for MapBankHeader ($009110) is not a pointer!" },
    };
    // Each case runs twice, once with no language text and once with the shipped English file, so
    // every fault is checked in both languages.
    for (const auto& c : cases) {
        for (const bool english : { false, true }) {
            SCOPED_TRACE(std::string(c.name) + (english ? " in English" : " without a language file"));
            TRom rom;
            // Each run opens its own ROM in memory, so no run sees state left by another.
            rom.OpenInMemory(TestGame(InstalledSignature).Image());
            TConfiguration config(
                rom, TSettingsTexts { IniText(c.settings).toUtf8(), english ? EnglishFile() : QByteArray() });
            MessageRecorder messages;
            try {
                config.LoadConfiguration();
            } catch (const std::exception&) {
                // An unusable MapBankHeader ends Load Rom after its message.
            }
            // Only the first recorded error is compared, so further messages from the same load do
            // not matter.
            ASSERT_FALSE(messages.Errors().isEmpty());
            EXPECT_EQ(messages.Errors().first(), QString::fromUtf8(english ? c.english : c.german));
        }
    }
}

// Every key the program asks for is in the shipped file, with its placeholders.
TEST(LanguageTexts, TheEnglishFileHasEveryKey)
{
    const TIniFile file(ShippedEnglish);
    const struct {
        const char* key;
        int placeholders;
    } keys[] = { { TOffsetEntries::NoEntryKey, 1 }, { TOffsetEntries::NotFoundKey, 1 },
        { TOffsetEntries::NotAPointerKey, 2 }, { DuplicateColorKey, 0 },
        { TSorrelMainForm::AllFilesKey, 0 } };
    // For each key the text must exist, and %1 and %2 must appear just as far as the placeholder
    // count says. With 1, %1 is there but not %2. With 0, neither is.
    for (const auto& k : keys) {
        const QString text = file.ReadString(QStringLiteral("Allgemein"), QLatin1String(k.key), QString());
        EXPECT_FALSE(text.isEmpty()) << k.key;
        // "%%1" with arg(n) becomes "%n", the placeholder looked for.
        for (int n = 1; n <= 2; ++n)
            EXPECT_EQ(text.contains(QStringLiteral("%%1").arg(n)), n <= k.placeholders) << k.key << " %" << n;
    }
    // The all-files filter text is also checked word for word, as the image dialogs below compare
    // it exactly.
    EXPECT_EQ(
        file.ReadString(QStringLiteral("Allgemein"), QLatin1String(TSorrelMainForm::AllFilesKey), QString()),
        QStringLiteral("All files (*.*)"));
}

// Parameter true runs the window with the English file copied into the program folder, false with
// no language file.
class WindowLanguage : public ComfortWindow, public ::testing::WithParamInterface<bool> { };

TEST_P(WindowLanguage, ImageDialogsAndTheDuplicateColourMessage)
{
    const bool english = GetParam();
    if (english) {
        // The file is written under Ini/Sprachen in the program folder before the ROM is opened
        // again.
        QDir().mkpath(programDir.Dir() + QStringLiteral("Ini/Sprachen"));
        WriteWholeFile(programDir.Dir() + QStringLiteral("Ini/Sprachen/English.ini"), EnglishFile());
        Open(Animated); // the language file is read at Load Rom
    }
    Load(Game::ThreeAnimations);
    const QString allFiles
        = english ? QStringLiteral("All files (*.*)") : QStringLiteral("Alle Dateien (*.*)");
    // Two empty answers cancel both dialogs, and only their requests are kept.
    chooser.FilterAnswers << std::nullopt << std::nullopt;
    Click("Cmd_SaveImage");
    Click("Cmd_LoadImage");
    ASSERT_EQ(chooser.FilterQuestions.size(), 2);
    for (const auto& q : chooser.FilterQuestions) {
        // The filter is a |-separated list of description and pattern pairs. Twelve items are six
        // pairs, with the all-files pair fifth, at items 8 and 9.
        const QStringList items = q.Request.Filter.split(QLatin1Char('|'));
        ASSERT_EQ(items.size(), 12);
        EXPECT_EQ(items[8], allFiles);
        EXPECT_EQ(items[9], QStringLiteral("*.*"));
    }

    // Copying colour 14 into slot 9 of every palette makes each palette hold one colour twice,
    // which the export must refuse.
    for (auto& palette : state->Palette.Colors)
        palette[9] = palette[14];
    // The save dialog answers with frame.bmp and filter 1, so the export reaches the palette
    // check.
    chooser.FilterAnswers << TFileChoice { programDir.Dir() + QStringLiteral("frame.bmp"), 1 };
    Click("Cmd_SaveImage");
    EXPECT_EQ(messages.Errors(),
        QStringList { english
                ? QStringLiteral(
                    "Export with this palette is not possible: the palette holds the same colour twice.")
                : QStringLiteral(
                    "Export mit dieser Palette nicht möglich, doppelte Farbe in der Palette.") });
    // The refused export wrote no file.
    EXPECT_FALSE(QFileInfo::exists(programDir.Dir() + QStringLiteral("frame.bmp")));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutTheEnglishFile, WindowLanguage, ::testing::Bool());

} // namespace
