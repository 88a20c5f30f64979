// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "ConfigFixtures.h"
#include "RomBuilder.h"
#include "ScriptedFreeOffsetAsker.h"
#include "SorrelTestSupport.h"
#include "anim/AnimModel.h"
#include "config/Configuration.h"
#include "rom/Rom.h"
#include "ui/CommandGuard.h"
#include "rom/Messages.h"
#include "ui/Questions.h"
#include "ui/SorrelMainForm.h"

#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

// Where the test game keeps what Load Rom reads.
constexpr qint32 MapBankHeaderSite = 0x9000;
constexpr qint32 AnimateTiles = 0x9100;
constexpr const char* InstalledSignature = "000001210902";
constexpr const char* OwnRoutineSignature = "0004000C0988";

// A small game with the map chain and the six signature bytes at animate_tiles + 16.
inline RomBuilder TestGame(const QByteArray& signatureHex, const QByteArray& gameCode = "BPRE")
{
    RomBuilder rom(0xA000);
    rom.GameCode(gameCode);
    BuildMapChain(rom);
    rom.Pointer(MapBankHeaderSite, MapChainLayout().mapBankTable);
    rom.Bytes(AnimateTiles + 16, QByteArray::fromHex(signatureHex));
    return rom;
}

inline IniSection OffsetEntry(const char* name, qint32 position, bool isOffset)
{
    IniSection s { QLatin1String(name),
        { { "spiele", "BPR" }, { "position", "$" + QString::number(position, 16) } } };
    if (isOffset)
        s.keys.append(qMakePair(QStringLiteral("art"), QStringLiteral("offset")));
    return s;
}

// Settings with every entry Load Rom resolves, for FireRed only.
inline IniSections FireRedSettings()
{
    return {
        OffsetEntry("MapBankHeader", MapBankHeaderSite, false),
        OffsetEntry("AddAnimStack", 0x9200, true),
        OffsetEntry("AnimationsRoutine_Tileset_Part1", 0x9300, true),
        OffsetEntry("AnimationsRoutine_Tileset_Part2", 0x9400, true),
        OffsetEntry("animate_tiles", AnimateTiles, true),
        OffsetEntry("MOD_R0_R1", 0x9500, true),
        OffsetEntry("MapHeaderRAM", 0x9600, true),
    };
}

// The real window over a real ROM image and configuration; the open dialog
// answers from chooser.Answers, the free space question from asker.Answers, the
// error box and the message boxes record. The question about unsaved edits
// answers from UnsavedAnswers (Discard when empty), yes/no questions from
// YesNoAnswers (No when empty); both record what was asked.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousErrorBox = SetErrorBoxHandler([this](QWidget*, const QString& m) { ErrorBoxes << m; });
        previousUnsaved = SetUnsavedEditsHandler([this](QWidget*, const QString& q) {
            UnsavedQuestions << q;
            return UnsavedAnswers.isEmpty() ? TUnsavedAnswer::Discard : UnsavedAnswers.takeFirst();
        });
        previousYesNo = SetQuestionSink([this](const QString& q, bool) {
            YesNoQuestions << q;
            return !YesNoAnswers.isEmpty() && YesNoAnswers.takeFirst();
        });
        programDir.WriteSettings(Settings());
        configuration = std::make_unique<TConfiguration>(rom, programDir.Dir());
        window = std::make_unique<TSorrelMainForm>(rom, *configuration, *state, chooser);
        window->SetFreeOffsetAsker(asker);
    }
    void TearDown() override
    {
        window.reset();
        SetErrorBoxHandler(previousErrorBox);
        SetUnsavedEditsHandler(previousUnsaved);
        SetQuestionSink(previousYesNo);
    }
    virtual IniSections Settings() const { return FireRedSettings(); }

    template <class W = QWidget> W* Control(const char* name) const
    {
        W* w = window->findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString WriteFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = programDir.Dir() + name;
        WriteWholeFile(path, bytes);
        return path;
    }
    // Presses Load Rom; the dialog answers path, or cancels with std::nullopt.
    void LoadRom(const std::optional<QString>& answer)
    {
        chooser.Answers << answer;
        Control<QPushButton>("Cmd_LoadRom")->click();
    }
    bool Enabled(const char* name) const { return Control(name)->isEnabled(); }

    TestProgramDir programDir;
    MessageRecorder messages;
    TRom rom;
    std::unique_ptr<TConfiguration> configuration;
    ScriptedChooser chooser;
    ScriptedFreeOffsetAsker asker;
    std::unique_ptr<TTilesetAnimData> state = std::make_unique<TTilesetAnimData>();
    std::unique_ptr<TSorrelMainForm> window;
    QStringList ErrorBoxes;
    QList<TUnsavedAnswer> UnsavedAnswers;
    QStringList UnsavedQuestions;
    QList<bool> YesNoAnswers;
    QStringList YesNoQuestions;

private:
    ErrorBoxHandler previousErrorBox;
    UnsavedEditsHandler previousUnsaved;
    QuestionSink previousYesNo;
};
