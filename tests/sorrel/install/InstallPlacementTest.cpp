// SPDX-License-Identifier: GPL-2.0-or-later
// Where Insert Routine may put part 2 and the header tables: off everything
// else it writes, inside what Sorrel writes, and over data only when the user
// says so. A refused or unconfirmed place is asked for again.
#include "InstallFixture.h"
#include "anim/RoutineBytes.h"

namespace {
using namespace InstallLayout;

class InstallPlacement : public InstallFixture {
protected:
    // Gives a FireRed game of five tilesets, with one header for tileset 1 in every install.
    void SetUp() override
    {
        Build("BPRE", 5);
        Open();
    }
    bool Install() { return InsertRoutine({ Anim(0xC000, 4, 15, 0, 1, 3, 4) }, { 0, 1, 0, 0, 0 }); }
    // 16 bytes for the one header plus 332 for part 2, which is the "(348 bytes)" in the messages.
    static constexpr qint32 Needed = 16 + 332;
};

TEST_F(InstallPlacement, PlacesOverWhatTheInstallationWritesAreRefused)
{
    // Each place is refused. Only one answer is queued, so the repeated question gets -1 and the
    // install aborts. For example, 0x2014 + 347 reaches 0x216F, over tileset 1's AnimPtr at
    // 0x2028. RomSize - 300 runs past 0xFFFF.
    const struct {
        const char* what;
        qint32 D;
        const char* reason;
    } cases[] = {
        { "over part 1", 0x4340,
            "it overlaps the routine at animate_tiles ($004300–$004357), which this command writes" },
        { "over a start-up call", 0x4000,
            "it overlaps the primary tileset's start-up call ($004100–$004103), which this command writes" },
        { "over an AnimPtr", 0x2014,
            "it overlaps the animation pointer of tileset 1 ($002028–$00202B), which this command writes" },
        { "in the first kilobyte", 0x400, "Sorrel does not write at or below $000400" },
        { "past the end of the file", RomSize - 300, "it lies outside the file ($000000–$00FFFF)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray before = FileBytes();
        // The per-case resets keep one case's questions and messages out of the next case's
        // checks.
        asker.Asked.clear();
        asker.Answers = { c.D };
        messages.Messages.clear();
        EXPECT_FALSE(Install());
        EXPECT_EQ(asker.Asked,
            (QList<QPair<qint32, QString>> { { Needed, "Change Routine" }, { Needed, "Change Routine" } }));
        ASSERT_EQ(messages.Errors().size(), 1);
        EXPECT_TRUE(messages.Errors()[0].contains(QString::fromUtf8(c.reason)))
            << messages.Errors()[0].toStdString();
        EXPECT_EQ(messages.Infos(), QStringList { "Inserting Routine aborted." });
        EXPECT_TRUE(FileBytes() == before);
    }
}

TEST_F(InstallPlacement, AskedAgainAfterARefusalTheNextPlaceIsUsed)
{
    // The first place is refused because 0x4300 + 347 = 0x445B covers the routine at
    // animate_tiles. The second place is then used.
    asker.Answers = { entries.animateTiles, FreeSpace };
    ASSERT_TRUE(Install());
    EXPECT_EQ(asker.Asked.size(), 2);
    EXPECT_EQ(messages.Errors(),
        QStringList {
            QString::fromUtf8("Cannot put \"Change Routine\" (348 bytes) at $004300–$00445B: it overlaps "
                              "the routine at animate_tiles ($004300–$004357), which this command "
                              "writes. Choose another place.") });
    EXPECT_EQ(rom.ReadHexString(entries.animateTiles + 16, 6), QStringLiteral("000001210902"));
    EXPECT_EQ(rom.ReadWord(AnimPtrAt(1)), 0x08000000u + quint32(TableRoutine::HeaderBlockOffset(FreeSpace)));
}

// Part 2 running into the fixtures' frames at FrameData: No (the default)
// asks again, Yes takes the place.
TEST_F(InstallPlacement, DataIsOverwrittenOnlyWhenConfirmed)
{
    // D is 0xBF00, so the 348 bytes reach 0xC05B and cover the first 0x5C bytes of the frames at
    // FrameData. That raises a yes/no question.
    const qint32 D = FrameData - 0x100;
    const QByteArray before = FileBytes();
    asker.Answers = { D, FreeSpace };
    messages.YesNoAnswers = { false };
    // The No answer leads to a second question for a place, which then gets FreeSpace, so the
    // frames are kept.
    ASSERT_TRUE(Install());
    ASSERT_EQ(messages.Questions.size(), 1);
    EXPECT_FALSE(messages.Questions[0].DefaultYes);
    EXPECT_TRUE(messages.Questions[0].Text.startsWith(
        QString::fromUtf8("\"Change Routine\" (348 bytes) at $00BF00–$00C05B: ")));
    const QByteArray after = FileBytes();
    EXPECT_EQ(after.mid(FrameData, 0x100), before.mid(FrameData, 0x100));
    EXPECT_TRUE(messages.Errors().isEmpty());

    // The first installation left the frames alone; a second one takes them.
    asker.Asked.clear();
    asker.Answers = { D };
    messages.Questions.clear();
    messages.YesNoAnswers = { true };
    ASSERT_TRUE(Install());
    EXPECT_EQ(asker.Asked.size(), 1);
    EXPECT_EQ(messages.Questions.size(), 1);
    // With Yes the overlapping place is used, and part 2's word at +0x138 holds AddAnimStack's
    // THUMB address.
    EXPECT_EQ(rom.ReadWord(D + 0x138), 0x08000001u + quint32(entries.addAnimStack));
}

} // namespace
