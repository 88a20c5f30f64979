// SPDX-License-Identifier: GPL-2.0-or-later
#include "freespace/FreeSpaceSearch.h"
#include "RomBuilder.h"
#include "SorrelTestSupport.h"
#include "freespace/NumberText.h"
#include "rom/Rom.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
constexpr char Used = 0x11; // neither filler value

// Marks length bytes from offset with value. Value defaults to 0xFF, the same filler Query uses by
// default.
struct FreeRun {
    qint32 offset;
    qint32 length;
    char value = char(0xFF);
};

// A ROM image on disk whose bytes are all "used" except for the given runs.
class SearchRom {
public:
    // Starts from size bytes of Used and stamps the game code, then fills each run in list order,
    // so a later run overwrites an earlier one where they overlap.
    SearchRom(qint32 size, const QList<FreeRun>& runs)
    {
        RomBuilder builder(size, Used);
        builder.GameCode("BPRE");
        for (const FreeRun& run : runs)
            builder.Fill(run.offset, run.length, run.value);
        Open(builder);
    }
    explicit SearchRom(const RomBuilder& builder) { Open(builder); }
    // The destructor body runs before any member is destroyed, so the file is closed before dir,
    // declared last and destroyed first, removes it.
    ~SearchRom() { rom.CloseFile(); }

    TRom rom;

private:
    void Open(const RomBuilder& builder)
    {
        rom.FileName = builder.WriteTo(dir.filePath("search.gba"));
        rom.OpenFile();
    }
    QTemporaryDir dir;
};

// Each case is one table row. expected holds the offsets in the order the search reports them, and
// outcome holds why the search stopped.
struct SearchCase {
    const char* name;
    qint32 romSize;
    QList<FreeRun> runs;
    TFreeSpaceQuery query;
    QList<qint32> expected;
    TFreeSpaceOutcome outcome;
};

// gtest prints a failing parameter through this, showing only the case name.
void PrintTo(const SearchCase& c, std::ostream* os)
{
    *os << c.name;
}

// Maps the arguments onto the aggregate order of TFreeSpaceQuery, which is start, fillerByte,
// neededSize, areaEnd. Filler and area end take defaults.
TFreeSpaceQuery Query(
    qint32 start, qint32 size, std::optional<qint32> areaEnd = std::nullopt, quint8 filler = 0xFF)
{
    return TFreeSpaceQuery { start, filler, size, areaEnd };
}

class FreeSpaceSearchCases : public ::testing::TestWithParam<SearchCase> { };

TEST_P(FreeSpaceSearchCases, FindsTheRunsAndTheOutcome)
{
    const SearchCase& c = GetParam();
    SearchRom file(c.romSize, c.runs);
    const TFreeSpaceResult result = FindFreeSpace(file.rom, c.query);
    EXPECT_EQ(result.offsets, c.expected);
    EXPECT_EQ(result.outcome, c.outcome);
}

using enum TFreeSpaceOutcome;

// Worked examples from the table. A start of 0x8001 rounds up to 0x8004, and with no area end the
// search stops at five finds. The run 0x8002–0x8005 with size 2 is found only at 0x8004. In
// 0x300–0x302, 0x303 is Used, so the search restarts at 0x304. With an area, the five-find limit
// is dropped, so 28 free bytes give seven 4-byte finds. The area end is inclusive: 8 bytes at
// 0x1000 fit under 0x1007 but not under 0x1006. Sizes 2 through 200000 are accepted.
INSTANTIATE_TEST_SUITE_P(Walk, FreeSpaceSearchCases,
    ::testing::Values(SearchCase { "UnalignedStartRoundsUp", 0x10000, { { 0x8000, 0x100 } },
                          Query(0x8001, 16), { 0x8004, 0x8014, 0x8024, 0x8034, 0x8044 }, FoundFive },
        SearchCase { "RunMustStartAtMultipleOf4", 0x10000, { { 0x8002, 4 } }, Query(0x8000, 2), { 0x8004 },
            ReachedEndOfFile },
        SearchCase { "FreeRegionGivesConsecutiveCandidates", 0x10000, { { 0x100, 256 } }, Query(0, 16),
            { 0x100, 0x110, 0x120, 0x130, 0x140 }, FoundFive },
        SearchCase {
            "RunsNeverOverlap", 0x10000, { { 0x200, 10 } }, Query(0, 4), { 0x200, 0x204 }, ReachedEndOfFile },
        SearchCase { "MismatchInsideRunRestartsAtNextMultiple", 0x10000, { { 0x300, 3 }, { 0x304, 4 } },
            Query(0x300, 4), { 0x304 }, ReachedEndOfFile },
        SearchCase { "RunEndingAtLastByteIsFound", 0x10000, { { 0xFFF0, 16 } }, Query(0xF000, 16), { 0xFFF0 },
            ReachedEndOfFile },
        SearchCase { "RunNeedingByteBeyondFileIsNotFound", 0x10000, { { 0xFFF0, 16 } }, Query(0xF000, 17), {},
            NothingFound },
        SearchCase { "AreaEndBeyondFileStopsAtEndOfFile", 0x10000, { { 0xFFF0, 16 } },
            Query(0xF000, 16, 0x7FFFFFFF), { 0xFFF0 }, ReachedEndOfFile },
        SearchCase { "AreaListsMoreThanFive", 0x10000, { { 0x1000, 28 } }, Query(0x1000, 4, 0x2000),
            { 0x1000, 0x1004, 0x1008, 0x100C, 0x1010, 0x1014, 0x1018 }, ReachedEndOfArea },
        SearchCase { "AreaEndIsTheLastByteSearched", 0x10000, { { 0x1000, 8 } }, Query(0x1000, 8, 0x1007),
            { 0x1000 }, ReachedEndOfArea },
        SearchCase { "RunPastAreaEndIsNotFound", 0x10000, { { 0x1000, 8 } }, Query(0x1000, 8, 0x1006), {},
            NothingFound },
        SearchCase { "EndBelowStartFindsNothing", 0x10000, { { 0x1000, 64 } }, Query(0x2000, 4, 0x1000), {},
            NothingFound },
        SearchCase { "RunAcrossReadWindows", 0x20000, { { 0x27FC, 0x20 } }, Query(0x10, 0x20), { 0x27FC },
            ReachedEndOfFile },
        SearchCase { "RunLongerThanAWindow", 0x20000, { { 0x4000, 30000 } }, Query(0, 25000), { 0x4000 },
            ReachedEndOfFile },
        SearchCase { "ZeroFiller", 0x10000, { { 0x5000, 8, 0 }, { 0x6000, 8 } },
            Query(0x4000, 8, std::nullopt, 0), { 0x5000 }, ReachedEndOfFile },
        SearchCase {
            "OtherFillerIsNoMatch", 0x10000, { { 0x5000, 8, 0 } }, Query(0x4000, 8), {}, NothingFound },
        SearchCase { "StartBeyondFileFindsNothing", 0x10000, { { 0xFF00, 0x100 } }, Query(0x20000, 4), {},
            NothingFound },
        SearchCase { "NegativeStartBeginsAtFileStart", 0x10000, { { 0, 8 } }, Query(-7, 8, 0x40), { 0 },
            ReachedEndOfArea },
        SearchCase { "SizeOneIsRefused", 0x10000, { { 0x1000, 64 } }, Query(0x1000, 1), {}, SizeOutOfRange },
        SearchCase { "SizeAboveLimitIsRefused", 0x40000, { { 0x1000, 0x38000 } }, Query(0x1000, 200001), {},
            SizeOutOfRange },
        SearchCase { "LargestSizeIsSearched", 0x40000, { { 0x1000, 200000 } }, Query(0x1000, 200000),
            { 0x1000 }, ReachedEndOfFile }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FreeSpaceOutcomeText, ShowsTheClosingMessages)
{
    // The start and filler in the NothingFound text come from the query, but the end comes from
    // result.end. Offsets are padded to six hex digits, so 0x6B0001 shows as $6B0001.
    const TFreeSpaceQuery query = Query(0x6B0001, 16, std::nullopt, 0);
    struct Row {
        TFreeSpaceOutcome outcome;
        qint32 end;
        const char* text;
    };
    const Row rows[] = {
        { FoundFive, 0x800000, "Stop searching after found 5 Offsets." },
        { ReachedEndOfFile, 0x800000, "Stop searching after reach end of file." },
        { ReachedEndOfArea, 0x6C0000, "Stop searching after reach end of search area ($6C0000)." },
        { NothingFound, 0x1000000,
            "No empty place of size 16 found. (Searching: $00, between $6B0001 and $1000000)" },
        { SizeOutOfRange, 0, "Can only search between 2 and 200000 Bytes." },
    };
    // Each row sets outcome and end by hand, so OutcomeText is checked apart from the search
    // itself.
    for (const Row& row : rows) {
        TFreeSpaceResult result;
        result.outcome = row.outcome;
        result.end = row.end;
        EXPECT_EQ(OutcomeText(query, result), QString::fromLatin1(row.text));
    }
}

TEST(FreeSpaceOutcomeText, ReportsFoundAsInfoAndNothingAsError)
{
    SearchRom file(0x10000, { { 0x1000, 8 } });
    MessageRecorder messages;
    const TFreeSpaceQuery found = Query(0x1000, 8);
    // The found query's outcome is reported through the info recorder.
    ReportOutcome(found, FindFreeSpace(file.rom, found));
    // 0x1001 rounds up to 0x1004, where only the four free bytes up to 0x1007 remain, so size 8
    // fails. The error still shows the start as typed and the file length 0x10000 as the end.
    const TFreeSpaceQuery missing = Query(0x1001, 8);
    ReportOutcome(missing, FindFreeSpace(file.rom, missing));
    EXPECT_EQ(messages.Infos(), QStringList { "Stop searching after reach end of file." });
    EXPECT_EQ(messages.Errors(),
        QStringList { "No empty place of size 8 found. (Searching: $FF, between $001001 and $010000)" });
}

// The walk one byte at a time, as the search is described to the user.
QList<qint32> WalkByteByByte(const QByteArray& image, const TFreeSpaceQuery& q)
{
    const qint64 length = image.size();
    // The end is the area end clipped to the file length, or the length when there is no area end.
    // The loop runs while pos <= end, so the end is inclusive. A pos equal to the length fails the
    // bounds test and counts as a mismatch.
    const qint64 end = q.areaEnd ? std::min<qint64>(*q.areaEnd, length) : length;
    QList<qint32> found;
    // Rounds the start up to a multiple of 4 and clamps it at 0. Integer division truncates toward
    // zero, so -7 gives (-4)/4*4 = -4, which the max turns into 0.
    qint64 pos = std::max<qint64>((qint64(q.start) + 3) / 4 * 4, 0);
    qint64 runStart = pos;
    qint64 count = 0;
    while (pos <= end) {
        if (pos < length && quint8(image[pos]) == q.fillerByte) {
            // The count is the number of matching bytes since runStart. When it reaches
            // neededSize, pos is on the run's last byte.
            if (++count < q.neededSize) {
                ++pos;
                continue;
            }
            found.append(qint32(runStart));
            // The five-find stop applies only without an area end, as in AreaListsMoreThanFive.
            if (!q.areaEnd && found.size() == 5)
                break;
        }
        count = 0;
        // After a find or a mismatch, the search restarts at the next multiple of 4 above pos, so
        // runs never overlap. A 4-byte find at 0x200 ends with pos at 0x203 and restarts at 0x204,
        // and a mismatch at 0x303 restarts at 0x304.
        pos = runStart = (pos / 4 + 1) * 4;
    }
    return found;
}

TEST(FreeSpaceSearch, AgreesWithTheByteWalkOnRandomImages)
{
    // A fixed seed gives the same images and probes on every run, so a failure can be repeated.
    QRandomGenerator random(20261215);
    for (int round = 0; round < 40; ++round) {
        const qint32 size = 0x8000 + random.bounded(0x8000);
        RomBuilder builder(size, Used);
        builder.GameCode("BPRE");
        // Runs of either filler are laid down first. Then stray bytes, two thirds of them 0xFF,
        // split runs and join others, so candidates land near run edges.
        for (int runs = random.bounded(10, 200); runs > 0; --runs)
            builder.Fill(random.bounded(0x100, size - 1), random.bounded(1, 300),
                random.bounded(2) ? char(0xFF) : char(0));
        for (int stray = 0; stray < 400; ++stray)
            builder.Byte(random.bounded(0x100, size), random.bounded(3) ? 0xFF : 0x00);
        SearchRom file(builder);
        for (int probe = 0; probe < 10; ++probe) {
            std::optional<qint32> areaEnd;
            // Half of the probes get an area end, up to 0x100 past the file end, to test the
            // clipping. Starts from -8 cover the clamping at 0.
            if (random.bounded(2))
                areaEnd = random.bounded(size + 0x100);
            const TFreeSpaceQuery q = Query(
                random.bounded(-8, size), random.bounded(2, 120), areaEnd, random.bounded(2) ? 0xFF : 0x00);
            // On a mismatch, the round, start and size are printed so the failing probe can be
            // found again.
            ASSERT_EQ(FindFreeSpace(file.rom, q).offsets, WalkByteByByte(builder.Image(), q))
                << "round " << round << " start " << q.start << " size " << q.neededSize;
        }
    }
}

TEST(NumberText, ReadsDecimalAndDollarHexadecimal)
{
    // Plain text is read as decimal, and hex needs a leading $ with digits in either case. A bare
    // hex string, a 0x prefix, trailing characters, a lone $ and an empty string all throw.
    EXPECT_EQ(NumberFromText("7012352"), 0x6B0000);
    EXPECT_EQ(NumberFromText("$6b0001"), 0x6B0001);
    EXPECT_EQ(NumberFromText("-1"), -1);
    for (const char* text : { "", "$", "6B0000", "$6B0000x", "0x10", "abc" })
        EXPECT_THROW(NumberFromText(text), ENumberTextError) << text;
    try {
        NumberFromText("abc");
    } catch (const ENumberTextError& e) {
        EXPECT_EQ(e.Message(), "\"abc\" is an invalid integer");
    }
}

TEST(NumberText, ShowsOffsetsWithDollarAndSixDigits)
{
    // At least six uppercase digits are shown, padded with zeros. Longer values keep all their
    // digits.
    EXPECT_EQ(OffsetText(0x6B0000), "$6B0000");
    EXPECT_EQ(OffsetText(0x1234), "$001234");
    EXPECT_EQ(OffsetText(0x1ABCDEF), "$1ABCDEF");
}
} // namespace
