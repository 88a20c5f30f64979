// SPDX-License-Identifier: GPL-2.0-or-later
// The first case of the report, on the demo ROM after Insert Routine: a save
// whose search was told fewer bytes than the block needs. The first result
// lies just before the installed header tables; the block would run over
// tileset 0's table.
#include "DemoRom.h"
#include "DialogScript.h"
#include "RomBuilder.h"
#include "ScriptedFreeOffsetAsker.h"
#include "SorrelTestSupport.h"
#include "anim/AnimSaving.h"
#include "anim/RoutineBytes.h"
#include "anim/RoutineInstall.h"
#include "anim/TilesetLoading.h"
#include "config/Configuration.h"
#include "freespace/NumberText.h"
#include "rom/Rom.h"
#include "ui/RepointForm.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

class DemoSavePlacement : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        path = tmp.filePath(QStringLiteral("demo.gba"));
        static const QByteArray demo = MakeDemoRom();
        WriteWholeFile(path, demo);
        rom.FileName = path;
        rom.OpenFile();
        ASSERT_TRUE(rom.Opened);
        config = std::make_unique<TConfiguration>(rom, QStringLiteral(SORREL_PROGRAM_DIR));
        config->LoadConfiguration();
        ScriptedFreeOffsetAsker asker;
        asker.Answers << config->SuchBeginn;
        ASSERT_EQ(TRoutineInstallation(rom, *config, asker).InsertRoutineCommand(*state),
            TInsertRoutineResult::Installed);
        Load();
        ASSERT_EQ(state->Count, 3);
        messages.Messages.clear();
    }
    void Load()
    {
        state->Tileset.Number = -1;
        LoadTileset(*config, 0, state->Tileset, state->Palette);
        state->Count = ReadAnimHeaders(rom, state->Headers, state->Tileset);
        LoadAnimData(rom, *state);
    }
    // One step more for animation i, as Apply makes it.
    void AddStep(int i)
    {
        TAnimHeader& h = state->Headers[i];
        TAnimData& d = state->Anims[i];
        const int steps = h.StepCount() + 1;
        h.Steps = quint16(h.Has(AnimFlag::isModular) ? steps : steps - 1);
        d.FramePtrs.resize(steps);
        d.Frames.append(std::make_shared<QByteArray>(d.FrameSize, '\0'));
        d.StepsChanged = d.HeaderChanged = true;
    }
    template <class W> W* Control(const char* name) const { return form->findChild<W*>(QLatin1String(name)); }

    QTemporaryDir tmp;
    QString path;
    TRom rom;
    MessageRecorder messages;
    std::unique_ptr<TConfiguration> config;
    std::unique_ptr<TTilesetAnimData> state = std::make_unique<TTilesetAnimData>();
    std::unique_ptr<TRepointForm> form;
};

TEST_F(DemoSavePlacement, AFirstResultOfAShortenedSearchCannotOverwriteTheHeaderTables)
{
    const qint32 D = config->SuchBeginn;
    const qint32 tables = TableRoutine::HeaderBlockOffset(D);
    const struct {
        const char* what;
        std::function<void()> change;
        bool refused; // else the user is asked and No holds
    } cases[] = {
        // Headers rewritten in place: tileset 0's table is written by this save.
        { "more steps", [&] { AddStep(0); }, true },
        // The table moves: the old one is not written, but it is the game's data.
        { "an added animation", [&] { ASSERT_TRUE(AddAnimation(*state)); }, false },
    };
    qint32 elsewhere = D + 0x10000; // free space past the installed routine
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load();
        c.change();
        form = std::make_unique<TRepointForm>(rom, *config);
        DialogScript user(*form);
        QString firstResult;
        user.Steps = {
            [&] {
                Control<QLineEdit>("Txt_Size")->setText(QStringLiteral("4"));
                Control<QPushButton>("Cmd_OK")->click();
                firstResult = Control<QListWidget>("Lst_Result")->currentItem()->text();
                Control<QPushButton>("Cmd_Repoint")->click();
            },
            [&] {
                Control<QRadioButton>("Chk_Specify")->click();
                Control<QLineEdit>("Txt_Offset")->setText(OffsetText(elsewhere));
                Control<QPushButton>("Cmd_Repoint")->click();
            },
            [&] {
                Control<QRadioButton>("Chk_Specify")->click();
                Control<QLineEdit>("Txt_Offset")->setText(OffsetText(elsewhere + 0x1000));
                Control<QPushButton>("Cmd_Repoint")->click();
            },
        };
        const QByteArray tablesBefore = ReadWholeFile(path).mid(tables, 0x40);
        ASSERT_EQ(TAnimSaving(rom, *config, *form).SaveAnimations(*state), TSaveResult::Saved);

        EXPECT_EQ(firstResult, OffsetText(tables - 4)) << "the gap between part 2 and the tables";
        if (c.refused) {
            ASSERT_EQ(messages.Errors().size(), 1);
            EXPECT_TRUE(messages.Errors()[0].contains(
                QStringLiteral("it overlaps the animation headers of tileset 0")))
                << messages.Errors()[0].toStdString();
            EXPECT_TRUE(messages.Questions.isEmpty());
        } else {
            EXPECT_TRUE(messages.Errors().isEmpty());
            ASSERT_EQ(messages.Questions.size(), 1);
            EXPECT_FALSE(messages.Questions[0].DefaultYes);
        }
        if (!c.refused) {
            EXPECT_EQ(ReadWholeFile(path).mid(tables, 0x40), tablesBefore) << "the old table stays";
        }
        EXPECT_EQ(messages.Infos().value(messages.Infos().size() - 1),
            QStringLiteral("Changes saved successfull."));

        // Tileset 0 loads again, with what was saved.
        const qint32 savedCount = state->Count;
        EXPECT_NO_THROW(Load());
        EXPECT_EQ(state->Count, savedCount);
        messages.Messages.clear();
        messages.Questions.clear();
        elsewhere += 0x4000;
    }
}

} // namespace
