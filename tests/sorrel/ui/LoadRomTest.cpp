// SPDX-License-Identifier: GPL-2.0-or-later
#include "MainWindowFixture.h"
#include "ui/StartupRomChooser.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSpinBox>

namespace {

using LoadRom = MainWindowTest;

// The exact error text expected when the settings have no MapBankHeader entry for the game.
const QString NoEntryForMapBankHeader = QStringLiteral(
    "Es wurde für diese Spielversion keinen ini Eintrag mit name MapBankHeader in der Brindle.ini gefunden.");

// Holds the enabled state of the two buttons that depend on the ROM's signature. The defaulted ==
// lets EXPECT_EQ compare them.
struct Buttons {
    bool insertRoutine, loadAnimations;
    bool operator==(const Buttons&) const = default;
};
// Lets gtest print a Buttons value when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Buttons& b)
{
    return out << "{InsertRoutine " << b.insertRoutine << ", LoadAnimations " << b.loadAnimations << "}";
}

class LoadRomButtons : public MainWindowTest {
protected:
    Buttons Current() const { return { Enabled("Cmd_InsertRoutine"), Enabled("Cmd_LoadAnimations") }; }
    // Writes a test game with the given signature into the program folder and returns its path.
    QString Game(const char* name, const char* signature)
    {
        return TestGame(signature).WriteTo(programDir.Dir() + QLatin1String(name));
    }
};

TEST_F(LoadRomButtons, SignatureDecidesBetweenInsertRoutineAndLoadAnimations)
{
    const QString installed = Game("installed.gba", InstalledSignature);
    const QString own = Game("own.gba", OwnRoutineSignature);
    // The steps alternate signatures and repeat one of them, showing that every load decides the
    // buttons again instead of keeping earlier state.
    const struct {
        const QString& rom;
        Buttons expected;
    } steps[] = {
        { installed, { false, true } },
        { own, { true, true } },
        { own, { true, true } },
        { installed, { false, true } },
    };
    for (const auto& s : steps) {
        // The bytes are kept so the test can check afterwards that loading left the file
        // unchanged.
        const QByteArray before = ReadWholeFile(s.rom);
        LoadRom(s.rom);
        ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
        EXPECT_TRUE(rom.Opened);
        EXPECT_EQ(rom.FileName, s.rom);
        EXPECT_EQ(Current(), s.expected) << s.rom.toStdString();
        EXPECT_EQ(ReadWholeFile(s.rom), before) << "Load Rom only reads";
    }
    EXPECT_TRUE(messages.Messages.isEmpty());
    EXPECT_EQ(configuration->animate_tiles, AnimateTiles);
    // These configuration values are read from the settings while the ROM loads.
    EXPECT_EQ(configuration->FirstTilesetHeader, MapChainLayout().tilesetTable);
}

TEST_F(LoadRomButtons, ResetsTheTilesetAndAnimationControls)
{
    LoadRom(Game("installed.gba", InstalledSignature));
    // The tileset and animation controls are put into a used state first, so that a reset can be
    // seen.
    window->SetAmountOfAnimations(3);
    Control<QSpinBox>("Spin_TilesetNumber")->setValue(12);

    // Loading the same file again still resets everything.
    LoadRom(rom.FileName);
    ASSERT_TRUE(ErrorBoxes.isEmpty());
    EXPECT_EQ(Control<QSpinBox>("Spin_TilesetNumber")->value(), 0);
    EXPECT_FALSE(Enabled("Cmd_Add"));
    EXPECT_FALSE(Enabled("Cmd_Remove"));
    EXPECT_FALSE(Enabled("Cmd_SaveAnimations"));
    EXPECT_FALSE(Enabled("SBar_AnimStep"));
    EXPECT_TRUE(Control("Grp_AnimPreview")->isHidden());
    EXPECT_FALSE(Control("Lbl_NoAnimations")->isHidden());
    EXPECT_EQ(Control<QSpinBox>("Spin_AnimationNumber")->maximum(), 0);
    EXPECT_EQ(Current(), (Buttons { false, true }));
}

TEST_F(LoadRomButtons, CancelChangesNothing)
{
    // A nullopt answer stands for a cancelled dialog; with no ROM open, both buttons stay
    // disabled.
    LoadRom(std::nullopt);
    EXPECT_FALSE(rom.Opened);
    EXPECT_EQ(Current(), (Buttons { false, false }));

    const QString path = Game("own.gba", OwnRoutineSignature);
    LoadRom(path);
    Control<QSpinBox>("Spin_TilesetNumber")->setValue(7);
    LoadRom(std::nullopt);

    EXPECT_TRUE(ErrorBoxes.isEmpty());
    EXPECT_TRUE(messages.Messages.isEmpty());
    EXPECT_TRUE(rom.Opened) << "the open ROM stays open";
    // The dialog is asked with the last ROM as its start file and with this pipe-separated filter.
    EXPECT_EQ(rom.FileName, path) << "the next dialog starts at the last ROM";
    EXPECT_EQ(chooser.AskedStartFiles.last(), path);
    EXPECT_EQ(chooser.AskedFilters.last(), QStringLiteral("GameBoy Roms (*.gba)|*.gba|All Files (*.*)|*.*"));
    EXPECT_EQ(Control<QSpinBox>("Spin_TilesetNumber")->value(), 7);
    EXPECT_EQ(Current(), (Buttons { true, true }));
}

TEST_F(LoadRomButtons, UnsupportedGameShowsTheErrorBoxAndLeavesNoRomOpen)
{
    LoadRom(Game("installed.gba", InstalledSignature));
    // The same signature with another game code is rejected as an unknown ROM type.
    const QString other = TestGame(InstalledSignature, "AGBE").WriteTo(programDir.Dir() + "other.gba");
    const QByteArray before = ReadWholeFile(other);

    LoadRom(other);
    ASSERT_EQ(ErrorBoxes.size(), 1);
    EXPECT_EQ(ErrorBoxes.first(),
        QStringLiteral("BrindleError(12): Unknown Rom Type! This Rom cannot be edited with Brindle."));
    EXPECT_FALSE(rom.Opened);
    EXPECT_EQ(Current(), (Buttons { false, false }));
    EXPECT_EQ(window->StatusText(), QStringLiteral("No ROM is open: other.gba could not be loaded."));
    // After the failure the title is only the caption, with Qt's "[*]" window-modified
    // placeholder.
    EXPECT_EQ(window->windowTitle(), QLatin1String(TSorrelMainForm::Caption) + QLatin1String("[*]"));
    EXPECT_EQ(ReadWholeFile(other), before);
}

TEST_F(LoadRomButtons, GameWithoutSettingsEntriesStopsAtTheFirstRead)
{
    // The settings only know FireRed; Emerald has no entries.
    LoadRom(Game("own.gba", OwnRoutineSignature));
    const QString emerald = TestGame(InstalledSignature, "BPEE").WriteTo(programDir.Dir() + "emerald.gba");
    const QByteArray before = ReadWholeFile(emerald);
    // The tileset number is set to 4 so the test can show that the failed load stopped before
    // resetting it.
    Control<QSpinBox>("Spin_TilesetNumber")->setValue(4);

    LoadRom(emerald);
    // The missing settings entry is reported first, and the read at position 0 that follows it
    // ends in the error box.
    ASSERT_FALSE(messages.Errors().isEmpty());
    EXPECT_EQ(messages.Errors().first(), NoEntryForMapBankHeader);
    ASSERT_EQ(ErrorBoxes.size(), 1);
    EXPECT_EQ(ErrorBoxes.first(), QStringLiteral("BrindleError(1): Try to read at pos 0!"));
    EXPECT_EQ(Current(), (Buttons { false, false })) << "no ROM is open after the failure";
    EXPECT_FALSE(rom.Opened);
    EXPECT_EQ(Control<QSpinBox>("Spin_TilesetNumber")->value(), 4)
        << "the command stopped before resetting it";
    EXPECT_EQ(ReadWholeFile(emerald), before);
}

// A file that opens but ends before what the settings name: the window then
// says that no ROM is open, in its title, status line and buttons.
TEST_F(LoadRomButtons, AFailedLoadLeavesNoRomOpen)
{
    LoadRom(Game("installed.gba", InstalledSignature));
    ASSERT_EQ(Current(), (Buttons { false, true }));
    ASSERT_TRUE(window->windowTitle().contains(QLatin1String("installed.gba")));
    RomBuilder truncated = TestGame(InstalledSignature);
    truncated.Image().truncate(0x8000); // before the map bank header's site
    const QString path = truncated.WriteTo(programDir.Dir() + QStringLiteral("trunc.gba"));

    LoadRom(path);
    ASSERT_EQ(ErrorBoxes.size(), 1);
    EXPECT_FALSE(rom.Opened);
    EXPECT_EQ(window->windowTitle(), QLatin1String(TSorrelMainForm::Caption) + QLatin1String("[*]"));
    EXPECT_EQ(window->StatusText(), QStringLiteral("No ROM is open: trunc.gba could not be loaded."));
    EXPECT_EQ(Current(), (Buttons { false, false }));
    EXPECT_FALSE(Enabled("Cmd_Add"));
    EXPECT_FALSE(Enabled("Cmd_SaveAnimations"));
    // Actions that need an open ROM are disabled as well.
    EXPECT_FALSE(window->findChild<QAction*>(QStringLiteral("Act_SwitchToExact"))->isEnabled());

    // A good ROM opens as before.
    LoadRom(programDir.Dir() + QStringLiteral("installed.gba"));
    EXPECT_TRUE(rom.Opened);
    EXPECT_EQ(Current(), (Buttons { false, true }));
}

class LoadRomWithEmptySettings : public LoadRomButtons {
protected:
    // Empty settings, so no game has any entries at all.
    IniSections Settings() const override { return {}; }
};

TEST_F(LoadRomWithEmptySettings, ShowsTheMissingEntryThenTheReadError)
{
    LoadRom(Game("installed.gba", InstalledSignature));
    ASSERT_EQ(messages.Errors().size(), 1) << messages.Errors().join('\n').toStdString();
    EXPECT_EQ(messages.Errors().first(), NoEntryForMapBankHeader);
    ASSERT_EQ(ErrorBoxes.size(), 1);
    EXPECT_EQ(ErrorBoxes.first(), QStringLiteral("BrindleError(1): Try to read at pos 0!"));
    EXPECT_EQ(Current(), (Buttons { false, false }));
}

TEST_F(LoadRomButtons, BadRomFilesGiveAClearErrorAndStayUnchanged)
{
    QByteArray random(0x400, '\0');
    // A fixed seed keeps the random bytes the same on every run.
    QRandomGenerator generator(20100214);
    for (char& c : random)
        c = char(generator.bounded(256));
    random.replace(0xAC, 3, "QQQ"); // no supported game, whatever the generator gives

    const struct {
        const char* name;
        QByteArray bytes;
        const char* message; // nullptr: the input/output error, any text
    } cases[] = {
        { "empty.gba", QByteArray(), "BrindleError(2): Cannot read bytes behind end of file!" },
        { "short.gba", QByteArray(0xA0, '\x11'), "BrindleError(2): Cannot read bytes behind end of file!" },
        { "truncated.gba", TestGame(InstalledSignature).Image().left(0xB4), nullptr },
        { "random.gba", random,
            "BrindleError(12): Unknown Rom Type! This Rom cannot be edited with Brindle." },
    };
    LoadRom(Game("installed.gba", InstalledSignature));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ErrorBoxes.clear();
        const QString path = WriteFile(QLatin1String(c.name), c.bytes);
        LoadRom(path);
        ASSERT_EQ(ErrorBoxes.size(), 1);
        if (c.message)
            EXPECT_EQ(ErrorBoxes.first(), QLatin1String(c.message));
        else
            EXPECT_FALSE(ErrorBoxes.first().isEmpty());
        // None of the bad files is changed by the attempt to load it.
        EXPECT_EQ(ReadWholeFile(path), c.bytes);
        EXPECT_EQ(Current(), (Buttons { false, false })) << "no ROM is open";
    }

    ErrorBoxes.clear();
    // A folder whose name ends in .gba cannot be read as a file, and the error names it.
    const QString folder = programDir.Dir() + QStringLiteral("folder.gba");
    ASSERT_TRUE(QDir().mkpath(folder));
    LoadRom(folder);
    ASSERT_EQ(ErrorBoxes.size(), 1);
    EXPECT_TRUE(ErrorBoxes.first().contains(QLatin1String("folder.gba"))) << ErrorBoxes.first().toStdString();
    EXPECT_FALSE(rom.Opened);
    EXPECT_EQ(Current(), (Buttons { false, false }));
}

TEST_F(LoadRomButtons, ReadOnlyRomGivesTheInputOutputError)
{
    LoadRom(Game("installed.gba", InstalledSignature));
    const QString path = Game("readonly.gba", OwnRoutineSignature);
    const QByteArray before = ReadWholeFile(path);
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser));
    // When the file can still be opened for writing, the read-only case cannot be checked, so the
    // test is skipped.
    QFile probe(path);
    if (probe.open(QIODevice::ReadWrite))
        GTEST_SKIP() << "this user may write read-only files";

    LoadRom(path);
    ASSERT_EQ(ErrorBoxes.size(), 1);
    EXPECT_TRUE(ErrorBoxes.first().contains(QLatin1String("readonly.gba")))
        << ErrorBoxes.first().toStdString();
    EXPECT_FALSE(rom.Opened);
    // Here the buttons keep the state left by the ROM loaded before, unlike the other failures.
    EXPECT_EQ(Current(), (Buttons { false, true }));
    EXPECT_EQ(ReadWholeFile(path), before);
}

TEST_F(LoadRomButtons, ArchiveIsRefused)
{
    // Valid game bytes with a .zip name are still refused.
    const QString zip = TestGame(InstalledSignature).WriteTo(programDir.Dir() + "game.zip");
    LoadRom(zip);
    ASSERT_EQ(ErrorBoxes.size(), 1);
    EXPECT_TRUE(ErrorBoxes.first().startsWith(QLatin1String("BrindleError(9):")));
    EXPECT_FALSE(rom.Opened);
    EXPECT_EQ(Current(), (Buttons { false, false }));
}

TEST_F(LoadRomButtons, CommandLineRomOpensAsIfChosenThenTheDialogTakesOver)
{
    const QString path = Game("own.gba", OwnRoutineSignature);
    // The startup chooser is given a pending path before it hands over to the test chooser.
    StartupRomChooser startup(&chooser);
    {
        // A path relative to the folder the program was started in.
        const QString started = QDir::currentPath();
        // The relative path is set while the current folder is the program folder and is checked
        // later as an absolute path, so it is resolved when it is set.
        QDir::setCurrent(programDir.Dir());
        startup.SetPendingPath(QStringLiteral("own.gba"));
        QDir::setCurrent(started);
    }
    TSorrelMainForm startWindow(rom, *configuration, *state, startup);

    // The first load uses the pending path without asking the dialog.
    startWindow.Cmd_LoadRomClick();
    EXPECT_TRUE(rom.Opened);
    EXPECT_EQ(QFileInfo(rom.FileName).canonicalFilePath(), QFileInfo(path).canonicalFilePath());
    EXPECT_TRUE(QFileInfo(rom.FileName).isAbsolute());
    EXPECT_TRUE(startWindow.findChild<QWidget*>("Cmd_InsertRoutine")->isEnabled());
    EXPECT_TRUE(startWindow.findChild<QWidget*>("Cmd_LoadAnimations")->isEnabled());
    EXPECT_TRUE(chooser.AskedFilters.isEmpty()) << "no dialog for the command-line ROM";

    // The queued cancel answer is what the dialog returns on the second click.
    chooser.Answers << std::nullopt;
    startWindow.Cmd_LoadRomClick();
    EXPECT_EQ(chooser.AskedFilters.size(), 1) << "later Load Roms ask the dialog";
    EXPECT_TRUE(rom.Opened) << "cancelled, the ROM stays open";
}

} // namespace
