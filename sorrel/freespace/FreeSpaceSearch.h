// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <optional>

class TRom;

// What the user asked for: runs of fillerByte at least neededSize long,
// starting at multiples of 4 from start on. Without an area end the search
// runs to the end of the file and stops after five runs.
struct TFreeSpaceQuery {
    qint32 start = 0;
    quint8 fillerByte = 0xFF;
    qint32 neededSize = 0;
    std::optional<qint32> areaEnd;
};

enum class TFreeSpaceOutcome {
    SizeOutOfRange,
    NothingFound,
    FoundFive,
    ReachedEndOfFile,
    ReachedEndOfArea,
};

struct TFreeSpaceResult {
    TFreeSpaceOutcome outcome = TFreeSpaceOutcome::NothingFound;
    QList<qint32> offsets;
    // The last offset searched: the area end, at most the file length.
    qint32 end = 0;
};

constexpr qint32 MinSearchSize = 2;
constexpr qint32 MaxSearchSize = 200000;
constexpr qint32 MaxResultsWithoutArea = 5;

bool IsSearchableSize(qint32 neededSize);
QString SearchSizeErrorText();

// Scans the ROM image in memory; found runs never overlap. Only reads
// inside the file: offsets before 0 and from the file length on never match.
TFreeSpaceResult FindFreeSpace(TRom& rom, const TFreeSpaceQuery& query);

// The closing message of a search: Info when runs were found, else Error.
bool OutcomeIsError(TFreeSpaceOutcome outcome);
QString OutcomeText(const TFreeSpaceQuery& query, const TFreeSpaceResult& result);
void ReportOutcome(const TFreeSpaceQuery& query, const TFreeSpaceResult& result);
